#include "engine/src/Engine.h"

#include "engine/src/PasswordWorkPool.h"

#include <QCoreApplication>

Engine::Engine(QObject* parent)
    : QObject(parent)
    , m_passwordWorkPool(std::make_unique<PasswordWorkPool>())
{ }

Engine::~Engine() = default;

bool Engine::isServerSide() { return !isClientSide(); }

bool Engine::isClientSide()
{
    // By name: the engine must not pull in the GUI module to find out that it is not in one.
    const QCoreApplication* application = QCoreApplication::instance();
    return application && application->inherits("QGuiApplication");
}
