/*
 * Checks that AttachmentFileStorage::instance gives each server a single storage of its own, with
 * the server as its QObject parent, working in the attachments directory named by the server's
 * configuration.
 */
#include "attachment_file_storage/src/AttachmentFileStorage.h"
#include "engine/tests/EngineTestStack.h"
#include "foundation/misc/src/HostPort.h"
#include "server/src/OrlimoServer.h"
#include "server/src/OrlimoServerConfig.h"
#include "server/src/SslArgs.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(AttachmentFileStorageInstanceTest, IsOnePerServerAndUsesItsAttachmentsDirectory)
{
    engine_test::EngineTestStack stack;
    test_support::TempDir dir;
    const OrlimoServerConfig config(HostPort(QStringLiteral("127.0.0.1"), 0), SslArgs(), false,
        dir.filePath(QStringLiteral("attachments")), 1800, 604800);
    // Declared after the stack, so it is destroyed before the engine it uses.
    OrlimoServer server(config, stack.engine(), nullptr);
    AttachmentFileStorage* first = AttachmentFileStorage::instance(&server);
    EXPECT_EQ(AttachmentFileStorage::instance(&server), first);
    EXPECT_EQ(first->parent(), &server);
    EXPECT_EQ(first->objectName(),
        QStringLiteral("attachment_file_storage_impl::AttachmentFileStorageImpl"));
    EXPECT_EQ(first->attachmentFilePathName(1),
        dir.filePath(QStringLiteral("attachments/3d/a8/9ee273be13437e7ecf760f3fbd4dc0e8d1fe")));

    // Both servers share one config and thus one attachments directory, yet get different
    // storages: an instance belongs to its server, not to the directory.
    OrlimoServer other(config, stack.engine(), nullptr);
    AttachmentFileStorage* second = AttachmentFileStorage::instance(&other);
    EXPECT_NE(second, first);
    EXPECT_EQ(AttachmentFileStorage::instance(&other), second);
}

} // namespace
