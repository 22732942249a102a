#include "test_support/src/EscapedExceptions.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <exception>

namespace {

/// While a test collects them (test_support::EscapedExceptions), catches what leaves an event
/// handler on the main thread, as the server's application does, instead of letting it cross the
/// event loop. Otherwise it goes on as it would without this class: to a test that waits for it
/// (test_support::waitUntilCatching); another thread ends its loop its own way, as the server's
/// threads do.
class TestApplication : public QCoreApplication
{
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QCoreApplication::notify(receiver, event);
        } catch (const std::exception& exception) {
            if (QThread::currentThread() != thread()
                || !test_support::EscapedExceptions::collect(exception.what()))
                throw;
            return false;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
