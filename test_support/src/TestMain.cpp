#include "test_support/src/EscapedExceptions.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <exception>

namespace {

/// Catches what leaves an event handler on the main thread, as the server's application does,
/// instead of letting it cross the event loop.
class TestApplication : public QCoreApplication
{
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QCoreApplication::notify(receiver, event);
        } catch (const std::exception& exception) {
            // Another thread ends its loop its own way, as the server's threads do.
            if (QThread::currentThread() != thread())
                throw;
            test_support::EscapedExceptions::onEscaped(exception.what());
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
