#include "test_support/src/EscapedExceptions.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <exception>

namespace {

/// Catches what leaves an event handler, as the server's application does, instead of letting
/// it cross the event loop.
class TestApplication : public QCoreApplication
{
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QCoreApplication::notify(receiver, event);
        } catch (const std::exception& exception) {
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
