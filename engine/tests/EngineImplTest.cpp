/*
 * Runs an engine on top of a test storage stack and checks what holds for the engine as a whole,
 * not for one sub-engine. Object ownership comes first: the storage and twelve sub-engines are
 * children of the engine, and their order decides the order of destruction. Next come the events,
 * which pass from a sub-engine's signal through the engine to the listeners before the triggering
 * call returns. The remaining tests cover a rejected update, the database path, clearing the
 * storage cache, and the server or client role of the process.
 */
#include "engine/tests/EngineTestStack.h"

#include "engine/src/AttachmentDownloadTaskEngine.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/AttachmentUploadTaskEngine.h"
#include "engine/src/LocalDataItemEngine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/RoomPictureEngine.h"
#include "engine/src/ServerPropertyChangedEngineEvent.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserPictureEngine.h"
#include "engine/src/UserSessionSnapshotEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "engine/src/impl/AttachmentDownloadTaskEngineImpl.h"
#include "engine/src/impl/AttachmentEngineImpl.h"
#include "engine/src/impl/AttachmentUploadTaskEngineImpl.h"
#include "engine/src/impl/LocalDataItemEngineImpl.h"
#include "engine/src/impl/RoomEngineImpl.h"
#include "engine/src/impl/RoomPictureEngineImpl.h"
#include "engine/src/impl/ServerPropertyEngineImpl.h"
#include "engine/src/impl/TextMessageEngineImpl.h"
#include "engine/src/impl/UserEngineImpl.h"
#include "engine/src/impl/UserPictureEngineImpl.h"
#include "engine/src/impl/UserSessionSnapshotEngineImpl.h"
#include "engine/src/impl/UserToRoomRelationEngineImpl.h"
#include "model/permissions_options/src/ServerProperty.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "model/permissions_options/src/WebClientOptions.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/ServerPropertyDao.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine_test::EngineEventRecorder;
using engine_test::EngineTestStack;

// The sub-engines in the order in which the engine creates (and adopts) them.
QList<QObject*> subEnginesInCreationOrder(const Engine* engine)
{
    // The order is part of the result: callers match it by index with the engine's children and
    // with a list of class names. A new sub-engine must be added at its place of creation, and the
    // counts of 12 and 13 in the tests must grow with it.
    return {
        engine->userEngine(),
        engine->userPictureEngine(),
        engine->roomEngine(),
        engine->roomPictureEngine(),
        engine->userToRoomRelationEngine(),
        engine->textMessageEngine(),
        engine->attachmentEngine(),
        engine->attachmentUploadTaskEngine(),
        engine->attachmentDownloadTaskEngine(),
        engine->localDataItemEngine(),
        engine->serverPropertyEngine(),
        engine->userSessionSnapshotEngine(),
    };
}

// Only the host varies, so two results differ exactly when their hosts do, and tests can use the
// host to tell which write they are reading.
SmtpServerOptions smtpOptions(const QString& host)
{
    return SmtpServerOptions(host, 2525, QStringLiteral("mailer"), QStringLiteral("pw"),
        QStringLiteral("noreply@example.test"), QStringLiteral("Server"), false, false);
}

TEST(EngineImplTest, AdoptsTheStorageFirstThenTheSubEnginesInTableOrder)
{
    EngineTestStack stack;
    Engine* engine = stack.engine();
    const QObjectList children = engine->children();
    // One storage plus twelve sub-engines. It is an ASSERT because the loop below reads
    // children.at(i + 1), up to index 12.
    ASSERT_EQ(children.size(), 13);
    EXPECT_EQ(children.at(0), stack.storage());
    EXPECT_EQ(stack.storage()->parent(), engine);

    const QList<QObject*> subEngines = subEnginesInCreationOrder(engine);
    const QStringList classNames { QStringLiteral("engine_impl::UserEngineImpl"),
        QStringLiteral("engine_impl::UserPictureEngineImpl"),
        QStringLiteral("engine_impl::RoomEngineImpl"),
        QStringLiteral("engine_impl::RoomPictureEngineImpl"),
        QStringLiteral("engine_impl::UserToRoomRelationEngineImpl"),
        QStringLiteral("engine_impl::TextMessageEngineImpl"),
        QStringLiteral("engine_impl::AttachmentEngineImpl"),
        QStringLiteral("engine_impl::AttachmentUploadTaskEngineImpl"),
        QStringLiteral("engine_impl::AttachmentDownloadTaskEngineImpl"),
        QStringLiteral("engine_impl::LocalDataItemEngineImpl"),
        QStringLiteral("engine_impl::ServerPropertyEngineImpl"),
        QStringLiteral("engine_impl::UserSessionSnapshotEngineImpl") };
    for (qsizetype i = 0; i < subEngines.size(); ++i) {
        ASSERT_NE(subEngines.at(i), nullptr) << i;
        EXPECT_EQ(children.at(i + 1), subEngines.at(i)) << i;
        EXPECT_EQ(subEngines.at(i)->parent(), engine) << i;
        // Reads the runtime class, not the interface type that the accessor returns. The name
        // includes the namespace, and each class needs its own Q_OBJECT macro, or the name of a
        // base class would show up here.
        EXPECT_EQ(
            QString::fromLatin1(subEngines.at(i)->metaObject()->className()), classNames.at(i));
    }
}

TEST(EngineImplTest, AccessorsHandOutTheSameSubEnginesEveryTime)
{
    EngineTestStack stack;
    const QList<QObject*> first = subEnginesInCreationOrder(stack.engine());
    // A write between the two rounds of accessor calls shows that using a sub-engine doesn't make
    // the engine replace it.
    stack.engine()->serverPropertyEngine()->setWebClientOptions(WebClientOptions::defaultValue());
    EXPECT_EQ(subEnginesInCreationOrder(stack.engine()), first);
    // Putting the pointers in a set removes duplicates, so a size of 12 means that no two
    // accessors return the same object.
    EXPECT_EQ(QSet<QObject*>(first.cbegin(), first.cend()).size(), 12);
}

TEST(EngineImplTest, DestroysTheStorageBeforeTheSubEngines)
{
    // Kept in a unique_ptr so that the test can destroy the stack itself and look at the recorded
    // order afterwards.
    auto stack = std::make_unique<EngineTestStack>();
    QStringList destroyed;
    QObject* storage = stack->storage();
    QObject::connect(storage, &QObject::destroyed,
        [&destroyed] { destroyed.append(QStringLiteral("storage")); });
    for (QObject* subEngine : subEnginesInCreationOrder(stack->engine())) {
        // The name must be read now. While destroyed() is emitted the object is already in the
        // QObject destructor, where its meta-object is plain QObject and the class name is lost.
        const QString name = QString::fromLatin1(subEngine->metaObject()->className());
        QObject::connect(
            subEngine, &QObject::destroyed, [&destroyed, name] { destroyed.append(name); });
    }
    // Must happen before the test ends: the connected lambdas write to the local list by
    // reference, and that list would go out of scope before the stack does.
    stack.reset();
    ASSERT_EQ(destroyed.size(), 13);
    EXPECT_EQ(destroyed.first(), QStringLiteral("storage"));
    // QObject deletes its children in the order of its child list, so the order checked in the
    // ownership test returns here: storage first, then the sub-engines from first to last. Those
    // in between are covered by the count of 13 alone.
    EXPECT_EQ(destroyed.at(1), QStringLiteral("engine_impl::UserEngineImpl"));
    EXPECT_EQ(destroyed.last(), QStringLiteral("engine_impl::UserSessionSnapshotEngineImpl"));
}

TEST(EngineImplTest, EveryEventReachesEachListenerOnceInConnectOrderBeforeTheCallReturns)
{
    EngineTestStack stack;
    Engine* engine = stack.engine();
    QStringList calls;
    QString hostSeenByListener;
    QObject::connect(engine, &Engine::engineEvent, [&](const EngineEvent& event) {
        // A connection to a lambda without a context object is direct, so this runs inside the
        // emission, and the calls list has its entries without an event loop.
        calls.append(QStringLiteral("first:") + event.type().name());
        // The write is visible to a listener inside the emission.
        hostSeenByListener = engine->serverPropertyEngine()->smtpServerOptions().smtpServerHost();
    });
    QObject::connect(engine, &Engine::engineEvent, [&](const EngineEvent& event) {
        calls.append(QStringLiteral("second:") + event.type().name());
    });

    engine->serverPropertyEngine()->setSmtpServerOptions(smtpOptions(QStringLiteral("a.test")));
    EXPECT_EQ(calls,
        (QStringList { QStringLiteral("first:ServerPropertyChangedEngineEvent"),
            QStringLiteral("second:ServerPropertyChangedEngineEvent") }));
    EXPECT_EQ(hostSeenByListener, QStringLiteral("a.test"));

    // Several events of one call: each one goes to all listeners before the next is built.
    calls.clear();
    QList<qint64> ids;
    for (qint64 id = 1; id <= 150; ++id)
        ids.append(id);
    // The 150 ids of this one call lead to two created events, so two listeners give four entries.
    // Their order must be first, second, first, second; delivering both events to one listener
    // before the other would give first, first, second, second.
    engine->localDataItemEngine()->scheduleSendingTextMessagesReadTimestampsToServer(
        FlatSet<qint64>(ids), 1000);
    EXPECT_EQ(calls,
        (QStringList { QStringLiteral("first:LocalDataItemCreatedEngineEvent"),
            QStringLiteral("second:LocalDataItemCreatedEngineEvent"),
            QStringLiteral("first:LocalDataItemCreatedEngineEvent"),
            QStringLiteral("second:LocalDataItemCreatedEngineEvent") }));
}

TEST(EngineImplTest, ListenersGetTheEmittedEventItself)
{
    EngineTestStack stack;
    Engine* engine = stack.engine();
    QByteArray newId;
    bool oldWasNull = false;
    QObject::connect(engine, &Engine::engineEvent, [&](const EngineEvent& event) {
        // Guards the static_cast below, which is valid only for this event class. Inside a lambda
        // a failed ASSERT leaves just the lambda, but the test would still fail, since the
        // variables outside keep their initial values.
        ASSERT_EQ(event.type(), EngineEventType(EngineEventType::ServerPropertyChanged));
        const auto& changed = static_cast<const ServerPropertyChangedEngineEvent&>(event);
        // The needed values are copied out, because the event is handed over by reference and need
        // not exist once the emission is over.
        newId = changed.m_serverProperty.toServerId();
        oldWasNull = changed.m_oldServerProperty.isNull();
    });
    engine->serverPropertyEngine()->setServerId(QByteArray("abc"));
    EXPECT_EQ(newId, QByteArray("abc"));
    EXPECT_TRUE(oldWasNull);
}

TEST(EngineImplTest, EachSubEngineSignalIsRelayedExactlyOnce)
{
    EngineTestStack stack;
    Engine* engine = stack.engine();
    EngineEventRecorder recorder(engine);
    // A bare base event will do, since the relay should pass on whatever it is given without
    // looking at the concrete class.
    const EngineEvent probe(EngineEventType::LocalDataItemUpdated);
    // Generic because each implementation class has its own engineEvent signal. The recorder is
    // cleared before each emission, so a count of 0 means that the engine isn't connected to this
    // sub-engine and 2 means that it is connected twice.
    const auto relay = [&](auto* subEngineImpl) {
        recorder.clear();
        emit subEngineImpl->engineEvent(probe);
        EXPECT_EQ(recorder.count(), 1) << subEngineImpl->metaObject()->className();
    };
    // The accessors return interface types, so the casts go down to the implementation classes
    // that have the signal. They rely on the engine creating exactly these classes, which the
    // ownership test checks by name.
    relay(static_cast<engine_impl::UserEngineImpl*>(engine->userEngine()));
    relay(static_cast<engine_impl::UserPictureEngineImpl*>(engine->userPictureEngine()));
    relay(static_cast<engine_impl::RoomEngineImpl*>(engine->roomEngine()));
    relay(static_cast<engine_impl::RoomPictureEngineImpl*>(engine->roomPictureEngine()));
    relay(static_cast<engine_impl::UserToRoomRelationEngineImpl*>(
        engine->userToRoomRelationEngine()));
    relay(static_cast<engine_impl::TextMessageEngineImpl*>(engine->textMessageEngine()));
    relay(static_cast<engine_impl::AttachmentEngineImpl*>(engine->attachmentEngine()));
    relay(static_cast<engine_impl::AttachmentUploadTaskEngineImpl*>(
        engine->attachmentUploadTaskEngine()));
    relay(static_cast<engine_impl::AttachmentDownloadTaskEngineImpl*>(
        engine->attachmentDownloadTaskEngine()));
    relay(static_cast<engine_impl::LocalDataItemEngineImpl*>(engine->localDataItemEngine()));
    relay(static_cast<engine_impl::ServerPropertyEngineImpl*>(engine->serverPropertyEngine()));
    relay(static_cast<engine_impl::UserSessionSnapshotEngineImpl*>(
        engine->userSessionSnapshotEngine()));
}

TEST(EngineImplTest, AFailedCheckLogsOneCriticalLineAndChangesNothing)
{
    EngineTestStack stack;
    Engine* engine = stack.engine();
    EngineEventRecorder recorder(engine);
    test_support::LogCapture capture;
    // User 77 was never added, so the update has nothing to change. It must not insert the user
    // instead, must emit no event, and must log exactly one critical line.
    engine->userEngine()->updateUser(User(77, QStringLiteral("ghost"), QString(),
        UserStatus(UserStatus::Active), false, UserProperties(), 1, 2));
    EXPECT_EQ(recorder.count(), 0);
    // The error text is streamed as one string, so the log shows it quoted.
    EXPECT_EQ(capture.texts(QtCriticalMsg),
        QStringList { QStringLiteral("\"User not found by userId=77.\"") });
    EXPECT_TRUE(engine->userEngine()->findUserByUserId(77).isNull());
}

TEST(EngineImplTest, DatabaseFilePathNameIsTheFileUnderTheStorageStack)
{
    EngineTestStack stack;
    // The path known to the stack must come back by each route: from the engine, from the database
    // storage at the bottom, and from the storage that the engine owns.
    EXPECT_EQ(stack.engine()->databaseFilePathName(), stack.databaseFilePathName());
    EXPECT_EQ(
        stack.engine()->databaseFilePathName(), stack.databaseStorage()->databaseFilePathName());
    EXPECT_EQ(stack.storage()->databaseFilePathName(), stack.databaseFilePathName());
}

TEST(EngineImplTest, ClearStorageCacheKeepsDataAndRereadsIt)
{
    EngineTestStack stack;
    ServerPropertyEngine* properties = stack.engine()->serverPropertyEngine();
    properties->setSmtpServerOptions(smtpOptions(QStringLiteral("kept.test")));
    stack.engine()->clearStorageCache();
    // Clearing drops cached copies, not stored data. This read also brings the options back into
    // the cache, which the next step depends on.
    EXPECT_EQ(properties->smtpServerOptions(), smtpOptions(QStringLiteral("kept.test")));

    // Makes sense only when the engine runs over a cache; without one, the write below would be
    // visible at once and the first check would fail. The host read through the engine goes from
    // "kept.test" before the second clear to "under.test" after it.
    if constexpr (engine_test::kEngineOverStorageCache) {
        // Changed underneath the cache: only a cleared cache reads the file again.
        stack.databaseStorage()->serverPropertyDao()->insertOrReplaceServerProperty(
            ServerProperty::fromSmtpServerOptions(smtpOptions(QStringLiteral("under.test"))));
        EXPECT_EQ(properties->smtpServerOptions().smtpServerHost(), QStringLiteral("kept.test"));
        stack.engine()->clearStorageCache();
        EXPECT_EQ(properties->smtpServerOptions().smtpServerHost(), QStringLiteral("under.test"));
    }
}

TEST(EngineImplTest, ACoreApplicationIsTheServerSide)
{
    // The test needs an application object created before it runs, normally by the test program's
    // main, so it stops here if there is none.
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_TRUE(Engine::isServerSide());
    EXPECT_FALSE(Engine::isClientSide());
}

} // namespace
