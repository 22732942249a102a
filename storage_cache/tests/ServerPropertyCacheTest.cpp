/*
 * Checks a ServerPropertyCache that remembers one answer per property type, including the answer
 * that no row exists. The tests write to table() directly to make cache and table differ, so the
 * value a read returns shows whether it came from memory. A successful write through the cache
 * empties all that was remembered, as clear() does, while a refused write leaves it in place and a
 * failed read adds nothing. The entry count in toString() makes that state visible.
 */
#include "storage_cache/src/impl/ServerPropertyCache.h"

#include "foundation/misc/src/DataLayerException.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/ServerPropertyType.h"
#include "storage/src/ServerPropertyDao.h"
#include "storage_cache/tests/CacheTestStorage.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

const ServerPropertyType serverIdType = ServerPropertyType::ServerId;
const ServerPropertyType permissionsType = ServerPropertyType::BasicGlobalPermissions;
const ServerPropertyType smtpType = ServerPropertyType::SmtpServerOptions;

class ServerPropertyCacheTest : public ::testing::Test
{
protected:
    ServerPropertyCacheTest()
        : m_cache(table())
    { }

    ServerPropertyDao* table() const { return m_storage.storage()->serverPropertyDao(); }

    storage_cache_test::CacheTestStorage m_storage;
    // Its initializer calls table(), which reads m_storage, so m_storage has to stay declared
    // before it.
    storage_cache_impl::ServerPropertyCache m_cache;
};

TEST_F(ServerPropertyCacheTest, RemembersThatATypeHasNoRow)
{
    EXPECT_TRUE(m_cache.findServerPropertyByServerPropertyType(serverIdType).isNull());
    // Stored behind the cache's back: the remembered null answer still stands.
    table()->insertOrReplaceServerProperty(ServerProperty::fromServerId("id-1"));
    EXPECT_TRUE(m_cache.findServerPropertyByServerPropertyType(serverIdType).isNull());
    // The one entry is the null answer itself; the row stored since then is not counted.
    EXPECT_EQ(m_cache.toString(), QStringLiteral("ServerPropertyCache[m_hash.size()=1]"));

    m_cache.clear();
    EXPECT_EQ(m_cache.findServerPropertyByServerPropertyType(serverIdType),
        ServerProperty::fromServerId("id-1"));
}

TEST_F(ServerPropertyCacheTest, AWriteOfOneTypeForgetsEveryType)
{
    table()->insertOrReplaceServerProperty(ServerProperty::fromServerId("old"));
    EXPECT_EQ(m_cache.findServerPropertyByServerPropertyType(serverIdType).data(),
        ServerProperty::fromServerId("old").data());
    // Adds a second entry, so that the count of 0 below shows both types forgotten and not just
    // one.
    EXPECT_TRUE(m_cache.findServerPropertyByServerPropertyType(smtpType).isNull());
    table()->insertOrReplaceServerProperty(ServerProperty::fromServerId("new"));

    m_cache.insertOrReplaceServerProperty(
        ServerProperty::fromBasicGlobalPermissions(GlobalPermissions()));
    // Zero also means that the written property is not put into the hash: its next read goes to
    // the table.
    EXPECT_EQ(m_cache.toString(), QStringLiteral("ServerPropertyCache[m_hash.size()=0]"));
    // Every other type is read again, so what changed behind the cache's back shows now.
    EXPECT_EQ(m_cache.findServerPropertyByServerPropertyType(serverIdType),
        ServerProperty::fromServerId("new"));
}

TEST_F(ServerPropertyCacheTest, AWrittenPropertyIsReadBackFromTheTable)
{
    const ServerProperty written = ServerProperty::fromBasicGlobalPermissions(GlobalPermissions());
    m_cache.insertOrReplaceServerProperty(written);

    const ServerProperty found = m_cache.findServerPropertyByServerPropertyType(permissionsType);
    // Two null properties could compare equal below, so the test first makes sure that a row was
    // found.
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(found, written);
    EXPECT_EQ(found, table()->findServerPropertyByServerPropertyType(permissionsType));
}

TEST_F(ServerPropertyCacheTest, CountsTheRememberedTypes)
{
    EXPECT_EQ(m_cache.toString(), QStringLiteral("ServerPropertyCache[m_hash.size()=0]"));
    // smtpType is asked for twice: four lookups leave three entries.
    for (const ServerPropertyType& type : { serverIdType, permissionsType, smtpType, smtpType }) {
        m_cache.findServerPropertyByServerPropertyType(type);
    }
    EXPECT_EQ(m_cache.toString(), QStringLiteral("ServerPropertyCache[m_hash.size()=3]"));
    m_cache.clear();
    EXPECT_EQ(m_cache.toString(), QStringLiteral("ServerPropertyCache[m_hash.size()=0]"));
}

TEST_F(ServerPropertyCacheTest, ARefusedWriteKeepsWhatWasRemembered)
{
    table()->insertOrReplaceServerProperty(ServerProperty::fromServerId("kept"));
    m_cache.findServerPropertyByServerPropertyType(serverIdType);
    m_cache.findServerPropertyByServerPropertyType(smtpType);
    m_storage.blockWrites(QStringLiteral("SERVER_PROPERTY"));

    EXPECT_THROW(m_cache.insertOrReplaceServerProperty(ServerProperty::fromServerId("other")),
        DataLayerException);
    // The two entries are the stored server id and the null answer for smtpType. A cache that
    // forgot its entries before the table had accepted the write would print 0 here.
    EXPECT_EQ(m_cache.toString(), QStringLiteral("ServerPropertyCache[m_hash.size()=2]"));
    EXPECT_EQ(m_cache.findServerPropertyByServerPropertyType(serverIdType),
        ServerProperty::fromServerId("kept"));
}

TEST_F(ServerPropertyCacheTest, AFailedReadRemembersNothing)
{
    m_storage.hideTable(QStringLiteral("SERVER_PROPERTY"));
    EXPECT_THROW(m_cache.findServerPropertyByServerPropertyType(serverIdType), DataLayerException);
    // This count is what tells a failed read from a remembered null: the table is empty once
    // restored, so the read below gives null in either case.
    EXPECT_EQ(m_cache.toString(), QStringLiteral("ServerPropertyCache[m_hash.size()=0]"));
    m_storage.restoreTable(QStringLiteral("SERVER_PROPERTY"));
    EXPECT_TRUE(m_cache.findServerPropertyByServerPropertyType(serverIdType).isNull());
}

} // namespace
