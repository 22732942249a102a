/*
 * Drives LdapClient through connecting, binding, requests and disconnecting, against two kinds of
 * server. The slapd tests share one directory server and check the client's work by querying that
 * server independently. The other tests mostly use a loopback peer whose answers are written by
 * hand, for timeouts, odd frames and broken connections. States change while Qt events are
 * processed, so a test calls, waits for the state and then checks. Message ids count up from 1
 * with the first bind, and the hand-written answers depend on that.
 */
#include "ldap/src/LdapClient.h"
#include "ldap/src/LdapSearchEqualityMatchFilter.h"
#include "ldap/src/LdapSearchPresentFilter.h"
#include "ldap/src/impl/LDAPClientImpl.h"
#include "ldap/src/impl/LDAPMessage.h"
#include "ldap/src/impl/LDAPSearchResultsImpl.h"

#include "test_support/src/Hex.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/SlapdFixture.h"
#include "test_support/src/WaitUntil.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using test_support::hex;
using test_support::LogCapture;
using test_support::SlapdFixture;
using test_support::waitUntil;

namespace {

// The longest a wait may take, in milliseconds, before it counts as failed.
constexpr int waitMs = 20000;

// An envelope of 12 octets: message id 1 (02 01 01), then a BindResponse (61 07) with result code
// 0 and empty matched DN and message. It fits just the first bind of a client, because the id has
// to match the request.
const QByteArray bindSuccessFrame = hex("30 0C 02 01 01 61 07 0A 01 00 04 00 04 00");

// The instance is created without a parent, so the returned pointer is its sole owner.
std::unique_ptr<LdapClient> newClient()
{
    return std::unique_ptr<LdapClient>(LdapClient::createInstance(nullptr));
}

bool waitForState(LdapClient* client, LdapClient::State state)
{
    return waitUntil([&] { return client->state() == state; }, waitMs);
}

/// Connects and binds; the state the client ended in.
LdapClient::State connectAndBind(LdapClient* client, const QString& host, quint16 port, bool ssl,
    const QString& dn, const QString& password)
{
    client->connect(host, port, ssl);
    // Leaving Disconnected can mean Connected or Error. Anything but Connected is returned at
    // once, so a caller that expects Bound sees the state where the attempt stopped. This works
    // for a client that starts out Disconnected.
    if (!waitUntil([&] { return client->state() != LdapClient::Disconnected; }, waitMs)
        || client->state() != LdapClient::Connected) {
        return client->state();
    }
    client->bind(dn, password);
    // The wait's own result is dropped on purpose: after a timeout the state is still Connected,
    // and returning that tells the caller enough.
    waitUntil([&] { return client->state() != LdapClient::Connected; }, waitMs);
    return client->state();
}

// Works for search and operation results, which both have a Pending state. A null result, meaning
// that the client refused the request, counts as no answer, so a call's return value can be passed
// in unchecked. True means no longer pending and includes Failed, so the state still has to be
// checked.
template <typename Result> bool waitForAnswer(Result* result)
{
    return result != nullptr
        && waitUntil([&] { return result->state() != Result::Pending; }, waitMs);
}

QSharedPointer<LdapSearchFilter> present(const QString& attribute)
{
    return QSharedPointer<LdapSearchFilter>(new LdapSearchPresentFilter(attribute));
}

QSharedPointer<LdapSearchFilter> equals(const QString& attribute, const QString& value)
{
    return QSharedPointer<LdapSearchFilter>(
        new LdapSearchEqualityMatchFilter(attribute, LdapAttributeValue(value)));
}

// An empty value list is allowed here; the tests for refused add and modify requests rely on it.
LdapAttribute attribute(const QString& name, const QList<QString>& values)
{
    return LdapAttribute(name, LdapAttributeValueList::createFrom(values));
}

/// A loopback peer that speaks whatever a test makes it write: for the exchanges that a real
/// directory server cannot be made to produce (silence, odd frames, oversized envelopes).
class ScriptedPeer
{
public:
    // Listening on port 0 lets the system choose a free port, which tests read through port(). The
    // handlers run while events are processed, so a connection or its data shows up during a wait.
    ScriptedPeer()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // A later connection would replace this socket, and the received octets would run on
            // in the same buffer. Use one peer per connection.
            m_socket = m_server.nextPendingConnection();
            QObject::connect(
                m_socket, &QTcpSocket::readyRead, [this] { m_received += m_socket->readAll(); });
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    // The client can report Connected before this side has accepted the connection, so wait here
    // as well before sending.
    bool waitForConnection()
    {
        return waitUntil([this] { return !m_socket.isNull(); }, waitMs);
    }
    // TCP may deliver a request in pieces, so this waits for at least the given number of octets.
    // A size of 1 just means that something has arrived.
    bool waitForReceived(qsizetype size)
    {
        return waitUntil([&] { return m_received.size() >= size; }, waitMs);
    }
    const QByteArray& received() const { return m_received; }
    void send(const QByteArray& bytes)
    {
        // There is no null check: waitForConnection must have succeeded first. The flush hands the
        // octets to the system now instead of at a later turn of the event loop.
        m_socket->write(bytes);
        m_socket->flush();
    }
    void close() { m_socket->close(); }

private:
    QTcpServer m_server;
    // Becomes null if the socket is deleted; until the first connection it is null as well, which
    // is what waitForConnection tests.
    QPointer<QTcpSocket> m_socket;
    QByteArray m_received;
};

/// A client bound through a scripted peer that answered its bind (message id 1) with success.
struct BoundThroughPeer
{
    // Declared before the client, so the client is destroyed first, while its peer still exists.
    ScriptedPeer peer;
    std::unique_ptr<LdapClient> client = newClient();

    // Call this once per object, since the prepared answer carries id 1. Afterwards the next
    // request has id 2, the number used in the hand-written frames of the tests.
    bool bind()
    {
        client->connect(QStringLiteral("127.0.0.1"), peer.port(), false);
        if (!waitForState(client.get(), LdapClient::Connected) || !peer.waitForConnection()) {
            return false;
        }
        client->bind(QStringLiteral("cn=admin"), QStringLiteral("secret"));
        // The answer does not depend on the request's contents, so the first octet to arrive is
        // enough to reply.
        if (!peer.waitForReceived(1)) {
            return false;
        }
        peer.send(bindSuccessFrame);
        return waitForState(client.get(), LdapClient::Bound);
    }
};

// One slapd serves the whole suite because starting it for every test would be slow, and so its
// entries are shared. Tests that add entries here delete them again.
class LdapClientSlapdTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_slapd = new SlapdFixture;
        // A failed start is not reported here. The fixture object is kept, and SetUp then fails
        // each test with its error text.
        if (!s_slapd->start()) {
            return;
        }
        s_slapd->trustCaCertificate();
        QMap<QString, QList<QByteArray>> ann;
        ann[QStringLiteral("mail")] = { "ann@example.org" };
        ann[QStringLiteral("telephoneNumber")] = { "+1 555 0100", "+1 555 0101" };
        QMap<QString, QList<QByteArray>> bob;
        bob[QStringLiteral("mail")] = { "bob@example.org" };
        s_slapd->addUsers({ { QStringLiteral("ann"), QStringLiteral("ann-secret"), ann },
            { QStringLiteral("bob"), QStringLiteral("bob-secret"), bob } });
    }
    static void TearDownTestSuite()
    {
        delete s_slapd;
        s_slapd = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running against a server that is not
    // there.
    void SetUp() override { ASSERT_TRUE(s_slapd->isRunning()) << s_slapd->error().toStdString(); }

    LdapClient::State bindAs(LdapClient* client, const QString& dn, const QString& password)
    {
        return connectAndBind(client, s_slapd->host(), s_slapd->port(), false, dn, password);
    }

    static SlapdFixture* s_slapd;
};

SlapdFixture* LdapClientSlapdTest::s_slapd = nullptr;

} // namespace

TEST_F(LdapClientSlapdTest, BindsAndSearchesWithIncreasingMessageIds)
{
    const std::unique_ptr<LdapClient> client = newClient();
    // A client that is not bound refuses a search by returning null instead of a result that would
    // fail later.
    EXPECT_EQ(client->search(LdapSearchConfig(s_slapd->baseDn(), present(QStringLiteral("uid")))),
        nullptr);
    ASSERT_EQ(
        bindAs(client.get(), s_slapd->adminDn(), s_slapd->adminPassword()), LdapClient::Bound);

    // Refused before an id is taken: the search after it still carries id 2.
    LogCapture log;
    // One attribute without values is enough to refuse the whole add, although cn is complete; the
    // message names the offending attribute.
    EXPECT_EQ(client->add(s_slapd->userDn(QStringLiteral("x")),
                  { attribute(QStringLiteral("cn"), { QStringLiteral("x") }),
                      attribute(QStringLiteral("sn"), {}) }),
        nullptr);
    EXPECT_EQ(
        log.criticalCount(QStringLiteral(
            "Can't do LDAP Add operation with empty LdapAttribute values, LdapAttribute name: sn")),
        1);
    EXPECT_EQ(
        client->modify(s_slapd->userDn(QStringLiteral("ann")),
            { LdapModifyOption(LdapModifyOption::Replace, attribute(QStringLiteral("mail"), {})) }),
        nullptr);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Can't do LDAP MODIFY operation with empty "
                                               "LdapAttribute values, LdapAttribute name: mail")),
        1);

    LdapSearchResults* results
        = client->search(LdapSearchConfig(s_slapd->peopleDn(), LdapSearchConfig::WholeSubtree,
            LdapSearchConfig::DerefAlways, 0, 30, false, present(QStringLiteral("uid")),
            { QStringLiteral("uid"), QStringLiteral("mail"), QStringLiteral("telephoneNumber") }));
    ASSERT_NE(results, nullptr);
    // The id is not part of the public interface, hence the cast. The bind took 1, so 2 shows that
    // the early search, the add and the modify used none.
    EXPECT_EQ(static_cast<ldap_impl::LDAPSearchResultsImpl*>(results)->messageId(), 2);
    EXPECT_EQ(results->client(), client.get());
    EXPECT_EQ(results->state(), LdapSearchResults::Pending);
    EXPECT_TRUE(results->result().isNull());
    // No events have been processed since the request was made, so the spy is attached before the
    // result can change.
    QSignalSpy finished(results, &LdapSearchResults::stateChanged);
    ASSERT_TRUE(waitForAnswer(results));
    EXPECT_EQ(results->state(), LdapSearchResults::Finished);
    // One change of state for the whole search, not one per entry.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(results->result().isSuccess()) << results->result().toString().toStdString();

    // What the client decoded is what ldapsearch sees.
    const auto expected = s_slapd->searchEntries(
        QStringLiteral("(uid=*)"), { QStringLiteral("mail"), QStringLiteral("telephoneNumber") });
    ASSERT_EQ(results->results().size(), expected.size());
    for (const LdapSearchResultEntry& entry : results->results()) {
        // Entries are matched by DN, so the order in which the server returns them does not
        // matter.
        ASSERT_TRUE(expected.contains(entry.dn())) << entry.dn().toStdString();
        for (const LdapAttribute& attribute : entry.attributes()) {
            // uid was not among the attributes requested for the comparison, so there is no
            // expected value for it.
            if (attribute.name() != QLatin1String("uid")) {
                EXPECT_EQ(attribute.values().toByteArrayList(),
                    expected.value(entry.dn()).value(attribute.name()))
                    << attribute.name().toStdString();
            }
        }
    }

    // A missing base ends the search Finished, its code telling why.
    LdapSearchResults* missing = client->search(LdapSearchConfig(
        QStringLiteral("ou=nowhere,") + s_slapd->baseDn(), present(QStringLiteral("uid"))));
    ASSERT_TRUE(waitForAnswer(missing));
    // Finished means that the server answered, whatever its code; Failed is for a request that got
    // no answer. Callers therefore need both the state and the code.
    EXPECT_EQ(missing->state(), LdapSearchResults::Finished);
    EXPECT_TRUE(missing->results().isEmpty());
    EXPECT_EQ(missing->result().code(), LdapResultCode::NoSuchObject);

    // Finished stays Finished when the client later leaves Bound.
    QSignalSpy later(missing, &LdapSearchResults::stateChanged);
    // Unbinding takes two steps: the state is Connected as soon as the call returns, and
    // Disconnected follows once events are processed.
    client->unbind();
    EXPECT_EQ(client->state(), LdapClient::Connected);
    EXPECT_TRUE(waitForState(client.get(), LdapClient::Disconnected));
    EXPECT_EQ(missing->state(), LdapSearchResults::Finished);
    EXPECT_EQ(later.count(), 0);
}

// Follows one entry through its life, so each step needs the one before it. After a successful
// change the directory is queried through the fixture and not through the client; a mistake made
// equally in the client's encoding and decoding could not hide that way.
TEST_F(LdapClientSlapdTest, AddModifyCompareRenameAndDeleteReachTheDirectory)
{
    const std::unique_ptr<LdapClient> client = newClient();
    ASSERT_EQ(bindAs(client.get(), s_slapd->rootDn(), s_slapd->rootPassword()), LdapClient::Bound);
    const QString dn = s_slapd->userDn(QStringLiteral("carol"));

    // The values cover non-ASCII text, several values for one attribute, and binary data with a
    // zero octet. The text must arrive as UTF-8, with the capital letter as C3 89.
    LdapOperationResult* added = client->add(dn,
        { attribute(QStringLiteral("objectClass"), { QStringLiteral("inetOrgPerson") }),
            attribute(QStringLiteral("uid"), { QStringLiteral("carol") }),
            attribute(QStringLiteral("cn"), { QStringLiteral("Carol \u00c9lise") }),
            attribute(QStringLiteral("sn"), { QStringLiteral("\u00c9lise") }),
            attribute(QStringLiteral("description"),
                { QStringLiteral("new"), QStringLiteral("temporary") }),
            LdapAttribute(QStringLiteral("jpegPhoto"),
                LdapAttributeValueList({ LdapAttributeValue(hex("FF D8 FF 00 01 02")) })) });
    ASSERT_TRUE(waitForAnswer(added));
    EXPECT_EQ(added->state(), LdapOperationResult::Finished);
    EXPECT_TRUE(added->result().isSuccess()) << added->result().toString().toStdString();
    auto entries = s_slapd->searchEntries(QStringLiteral("(uid=carol)"));
    ASSERT_TRUE(entries.contains(dn));
    EXPECT_EQ(
        entries[dn][QStringLiteral("cn")], QList<QByteArray> { QByteArray("Carol \xc3\x89lise") });
    EXPECT_EQ(
        entries[dn][QStringLiteral("jpegPhoto")], QList<QByteArray> { hex("FF D8 FF 00 01 02") });

    // The DN already exists. The refusal is the server's answer, so the result is Finished with a
    // code and not Failed.
    LdapOperationResult* again = client->add(dn,
        { attribute(QStringLiteral("objectClass"), { QStringLiteral("inetOrgPerson") }),
            attribute(QStringLiteral("cn"), { QStringLiteral("c") }),
            attribute(QStringLiteral("sn"), { QStringLiteral("c") }) });
    ASSERT_TRUE(waitForAnswer(again));
    EXPECT_EQ(again->state(), LdapOperationResult::Finished);
    EXPECT_EQ(again->result().code(), LdapResultCode::EntryAlreadyExists);

    // Three changes in one request. Replace also works for mail, which the entry does not have
    // yet. Delete names one value, so of "new" and "temporary" the first must remain.
    LdapOperationResult* modified = client->modify(dn,
        { LdapModifyOption(LdapModifyOption::Replace,
              attribute(QStringLiteral("mail"), { QStringLiteral("carol@example.org") })),
            LdapModifyOption(LdapModifyOption::Add,
                attribute(QStringLiteral("telephoneNumber"),
                    { QStringLiteral("1"), QStringLiteral("2") })),
            LdapModifyOption(LdapModifyOption::Delete,
                attribute(QStringLiteral("description"), { QStringLiteral("temporary") })) });
    ASSERT_TRUE(waitForAnswer(modified));
    EXPECT_TRUE(modified->result().isSuccess()) << modified->result().toString().toStdString();
    entries = s_slapd->searchEntries(QStringLiteral("(uid=carol)"));
    EXPECT_EQ(entries[dn][QStringLiteral("mail")], QList<QByteArray> { "carol@example.org" });
    EXPECT_EQ(entries[dn][QStringLiteral("telephoneNumber")], (QList<QByteArray> { "1", "2" }));
    EXPECT_EQ(entries[dn][QStringLiteral("description")], QList<QByteArray> { "new" });

    const struct
    {
        const char* value;
        LdapResultCode::Value code;
    } comparisons[] = { { "carol@example.org", LdapResultCode::CompareTrue },
        { "someone@example.org", LdapResultCode::CompareFalse } };
    // A compare reports its outcome through two codes of its own, so the code is checked here and
    // not isSuccess().
    for (const auto& c : comparisons) {
        LdapOperationResult* compared = client->compare(
            dn, QStringLiteral("mail"), LdapAttributeValue(QString::fromLatin1(c.value)));
        ASSERT_TRUE(waitForAnswer(compared));
        EXPECT_EQ(compared->state(), LdapOperationResult::Finished);
        EXPECT_EQ(compared->result().code(), c.code) << c.value;
    }

    const QString renamed = s_slapd->userDn(QStringLiteral("caroline"));
    // This overload renames the entry. With true the old name's value goes as well: uid holds just
    // "caroline" afterwards. The empty last argument leaves the entry under its present parent, as
    // the new DN confirms.
    LdapOperationResult* moved
        = client->modify(dn, QStringLiteral("uid=caroline"), true, QString());
    ASSERT_TRUE(waitForAnswer(moved));
    EXPECT_TRUE(moved->result().isSuccess()) << moved->result().toString().toStdString();
    // Searching by mail finds the entry whatever its name, so a copy left under the old DN would
    // show up in the keys.
    entries = s_slapd->searchEntries(QStringLiteral("(mail=carol@example.org)"));
    EXPECT_EQ(entries.keys(), QStringList { renamed });
    EXPECT_EQ(entries[renamed][QStringLiteral("uid")], QList<QByteArray> { "caroline" });

    LdapOperationResult* removed = client->remove(renamed);
    ASSERT_TRUE(waitForAnswer(removed));
    EXPECT_TRUE(removed->result().isSuccess()) << removed->result().toString().toStdString();
    EXPECT_TRUE(s_slapd->searchEntries(QStringLiteral("(mail=carol@example.org)")).isEmpty());

    // Deleting the same entry again shows the server's refusal: an answered request with the code
    // NoSuchObject.
    LdapOperationResult* gone = client->remove(renamed);
    ASSERT_TRUE(waitForAnswer(gone));
    EXPECT_EQ(gone->result().code(), LdapResultCode::NoSuchObject);
}

TEST_F(LdapClientSlapdTest, BindOutcomes)
{
    {
        LogCapture log;
        const std::unique_ptr<LdapClient> client = newClient();
        EXPECT_EQ(
            bindAs(client.get(), s_slapd->userDn(QStringLiteral("ann")), QStringLiteral("wrong")),
            LdapClient::BindFailed);
        // A rejected bind is logged at debug level with the server's result, and the password that
        // was tried must not appear in the log.
        EXPECT_EQ(log.count(QtDebugMsg,
                      QStringLiteral("LDAP bind error, result: m_code=InvalidCredentials (49)")),
            1);
        EXPECT_FALSE(log.contains(QStringLiteral("wrong")));
        // BindFailed is not Bound, so requests are refused here as they are before connecting.
        EXPECT_EQ(
            client->search(LdapSearchConfig(s_slapd->baseDn(), present(QStringLiteral("uid")))),
            nullptr);
    }
    const std::unique_ptr<LdapClient> user = newClient();
    EXPECT_EQ(
        bindAs(user.get(), s_slapd->userDn(QStringLiteral("ann")), QStringLiteral("ann-secret")),
        LdapClient::Bound);
    // The anonymous bind, both empty, stays possible.
    const std::unique_ptr<LdapClient> anonymous = newClient();
    EXPECT_EQ(bindAs(anonymous.get(), QString(), QString()), LdapClient::Bound);
}

TEST_F(LdapClientSlapdTest, TlsConnectionVerifiesTheServer)
{
    const std::unique_ptr<LdapClient> client = newClient();
    EXPECT_EQ(connectAndBind(client.get(), s_slapd->host(), s_slapd->tlsPort(), true,
                  s_slapd->userDn(QStringLiteral("bob")), QStringLiteral("bob-secret")),
        LdapClient::Bound);
    LdapSearchResults* results = client->search(LdapSearchConfig(
        s_slapd->peopleDn(), equals(QStringLiteral("uid"), QStringLiteral("bob"))));
    ASSERT_TRUE(waitForAnswer(results));
    ASSERT_EQ(results->results().size(), 1);
    EXPECT_EQ(results->results().first().dn(), s_slapd->userDn(QStringLiteral("bob")));

    SlapdFixture wrongName;
    SlapdFixture::Options options;
    options.wrongNameCertificate = true;
    ASSERT_TRUE(wrongName.start(options)) << wrongName.error().toStdString();
    // This server's CA is made trusted too, which leaves the name in the certificate as the reason
    // for the refusal.
    wrongName.trustCaCertificate();
    LogCapture log;
    const std::unique_ptr<LdapClient> refused = newClient();
    refused->connect(wrongName.host(), wrongName.tlsPort(), true);
    EXPECT_TRUE(waitForState(refused.get(), LdapClient::Error));
    // The refusal must be logged once, even if a failed handshake makes the socket report more
    // than one problem.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Error ")), 1);
    // A second connect does not take the client out of Error: the state read right after the call
    // is unchanged.
    refused->connect(wrongName.host(), wrongName.tlsPort(), true);
    EXPECT_EQ(refused->state(), LdapClient::Error);
}

TEST_F(LdapClientSlapdTest, SizeLimitedSearchEndsFinishedWithItsCode)
{
    // A server of its own, because the size limit set below would otherwise affect the tests on
    // the shared one.
    SlapdFixture limited;
    SlapdFixture::Options options;
    options.tls = false;
    ASSERT_TRUE(limited.start(options)) << limited.error().toStdString();
    QList<SlapdFixture::User> users;
    for (const char* uid : { "u1", "u2", "u3", "u4" }) {
        users.append({ QString::fromLatin1(uid), QStringLiteral("pw"), {} });
    }
    ASSERT_TRUE(limited.addUsers(users)) << limited.error().toStdString();

    // The order matters: the row without a limit has to come first, since the limit stays on the
    // server once it is set.
    const struct
    {
        int sizeLimit;
        qsizetype entries;
        LdapResultCode::Value code;
    } cases[] = { { 0, 4, LdapResultCode::Success }, { 2, 2, LdapResultCode::SizeLimitExceeded } };
    for (const auto& c : cases) {
        if (c.sizeLimit > 0) {
            ASSERT_TRUE(limited.setSizeLimit(c.sizeLimit)) << limited.error().toStdString();
        }
        const std::unique_ptr<LdapClient> client = newClient();
        ASSERT_EQ(connectAndBind(client.get(), limited.host(), limited.port(), false,
                      limited.adminDn(), limited.adminPassword()),
            LdapClient::Bound);
        LdapSearchResults* results
            = client->search(LdapSearchConfig(limited.peopleDn(), present(QStringLiteral("uid"))));
        ASSERT_TRUE(waitForAnswer(results));
        // Reaching the limit does not discard what came before: with a limit of 2, two of the four
        // entries are kept and the code explains why there are no more.
        EXPECT_EQ(results->state(), LdapSearchResults::Finished);
        EXPECT_EQ(results->results().size(), c.entries) << c.sizeLimit;
        EXPECT_EQ(results->result().code(), c.code) << c.sizeLimit;
    }
}

TEST_F(LdapClientSlapdTest, LargeSearchArrivesWhole)
{
    // Entries with a photo of a few kilobytes make envelopes straddle the socket's reads.
    QList<SlapdFixture::User> users;
    QByteArray photo(3000, '\0');
    for (qsizetype i = 0; i < photo.size(); ++i) {
        // The step 7 is odd, so the values 3, 10, 17 and so on pass through all 256 octets before
        // repeating. The photo thus contains zeros and high octets that text handling would
        // damage.
        photo[i] = char(i * 7 + 3);
    }
    for (int i = 0; i < 800; ++i) {
        QMap<QString, QList<QByteArray>> attributes;
        // The number at the end makes every photo different, so contents that end up in the wrong
        // entry are noticed.
        attributes[QStringLiteral("thumbnailPhoto")] = { photo + QByteArray::number(i) };
        users.append({ QStringLiteral("bulk%1").arg(i), QString(), attributes });
    }
    ASSERT_TRUE(s_slapd->addUsers(users)) << s_slapd->error().toStdString();

    const std::unique_ptr<LdapClient> client = newClient();
    ASSERT_EQ(bindAs(client.get(), s_slapd->rootDn(), s_slapd->rootPassword()), LdapClient::Bound);
    QElapsedTimer elapsed;
    elapsed.start();
    LdapSearchResults* results
        = client->search(LdapSearchConfig(s_slapd->peopleDn(), LdapSearchConfig::WholeSubtree,
            LdapSearchConfig::DerefAlways, 0, 30, false, present(QStringLiteral("uid")),
            { QStringLiteral("uid"),
                SlapdFixture::schemaAttributeName(QStringLiteral("thumbnailPhoto")) }));
    ASSERT_TRUE(waitForAnswer(results));
    // The time is printed for information; no limit is checked, as it depends on the machine.
    qInfo() << "800 entries of ~3 KB in" << elapsed.elapsed() << "ms";
    EXPECT_TRUE(results->result().isSuccess());
    qsizetype bulk = 0;
    for (const LdapSearchResultEntry& entry : results->results()) {
        // The shared directory holds other people too, such as ann and bob, who have no place in
        // this count.
        if (!entry.dn().startsWith(QLatin1String("uid=bulk"))) {
            continue;
        }
        ++bulk;
        // For "uid=bulk17,..." the first section is "uid=bulk17", and dropping its eight leading
        // characters leaves "17", the suffix this entry's photo must have.
        const QString number = entry.dn().section(QLatin1Char(','), 0, 0).mid(8);
        ASSERT_EQ(entry.attributes().size(), 2) << entry.dn().toStdString();
        // Index 1 is the photo: this relies on uid coming back first.
        EXPECT_EQ(entry.attributes().at(1).values().toByteArrayList(),
            QList<QByteArray> { photo + number.toLatin1() })
            << entry.dn().toStdString();
    }
    EXPECT_EQ(bulk, 800);
    QStringList dns;
    for (int i = 0; i < 800; ++i) {
        dns.append(s_slapd->userDn(QStringLiteral("bulk%1").arg(i)));
    }
    // Restores the shared directory for the other tests of the suite.
    EXPECT_TRUE(s_slapd->deleteEntries(dns)) << s_slapd->error().toStdString();
}

TEST(LdapClient, EmptyPasswordWithNameIsRefusedBeforeSending)
{
    ScriptedPeer peer;
    const std::unique_ptr<LdapClient> client = newClient();
    client->connect(QStringLiteral("127.0.0.1"), peer.port(), false);
    ASSERT_TRUE(waitForState(client.get(), LdapClient::Connected));
    ASSERT_TRUE(peer.waitForConnection());
    // Attached after Connected was reached, so the single change counted below is the failed bind.
    QSignalSpy changes(client.get(), &LdapClient::stateChanged);
    client->bind(QStringLiteral("uid=ann,ou=people,dc=example,dc=org"), QString());
    // The refusal is not reported from inside bind(): the state is still Connected when the call
    // returns and changes once events are processed. A caller may therefore connect its handlers
    // after calling.
    EXPECT_EQ(client->state(), LdapClient::Connected);
    EXPECT_TRUE(waitForState(client.get(), LdapClient::BindFailed));
    EXPECT_EQ(changes.count(), 1);
    // Whatever was written would have arrived by now: the bind after it does arrive.
    ScriptedPeer other;
    const std::unique_ptr<LdapClient> anonymous = newClient();
    anonymous->connect(QStringLiteral("127.0.0.1"), other.port(), false);
    ASSERT_TRUE(waitForState(anonymous.get(), LdapClient::Connected));
    anonymous->bind(QString(), QString());
    // The complete anonymous bind is 14 octets: a two-octet header and the 12 it announces.
    ASSERT_TRUE(other.waitForReceived(14));
    // Message id 1, then a BindRequest (60 07) with version 3, an empty name (04 00) and an empty
    // simple password (80 00).
    EXPECT_EQ(other.received(), hex("30 0C 02 01 01 60 07 02 01 03 04 00 80 00"));
    EXPECT_TRUE(peer.received().isEmpty());
}

// One timeout has to cover each stage at which a peer can fall silent: the TLS handshake, the
// bind's answer, and a connection on which no bind is ever made. Requests on a bound client have a
// timeout of their own, checked in the second half.
TEST(LdapClient, NoExchangeWaitsForEver)
{
    const struct
    {
        const char* name;
        bool ssl;
        bool bind;
    } silentPeers[] = { { "silent TLS handshake", true, false }, { "unanswered bind", false, true },
        { "no bind at all", false, false } };
    for (const auto& c : silentPeers) {
        LogCapture log;
        ScriptedPeer peer;
        const std::unique_ptr<LdapClient> client = newClient();
        client->setConnectTimeout(1000);
        client->connect(QStringLiteral("127.0.0.1"), peer.port(), c.ssl);
        ASSERT_TRUE(peer.waitForConnection()) << c.name;
        // Just the unanswered bind needs to get past Disconnected first; a bind sent earlier would
        // be in the wrong state.
        if (c.bind) {
            ASSERT_TRUE(waitUntil([&] { return client->state() != LdapClient::Disconnected; }))
                << c.name;
            client->bind(QStringLiteral("cn=admin"), QStringLiteral("secret"));
        }
        EXPECT_TRUE(waitForState(client.get(), LdapClient::Error)) << c.name;
        EXPECT_EQ(log.criticalCount(QStringLiteral("Error The socket operation timed out.")), 1)
            << c.name << " " << log.texts().join(QLatin1Char('|')).toStdString();
        // The log of a timed-out bind must not reveal its password.
        EXPECT_FALSE(log.contains(QStringLiteral("secret"))) << c.name;
    }

    BoundThroughPeer bound;
    bound.client->setOperationTimeout(200);
    ASSERT_TRUE(bound.bind());
    LdapSearchResults* search = bound.client->search(
        LdapSearchConfig(QStringLiteral("o=x"), LdapSearchConfig::WholeSubtree,
            LdapSearchConfig::DerefAlways, 0, 0, false, present(QStringLiteral("uid")), {}));
    // Sent while the search is still pending, so two requests are open at once and each has to
    // expire.
    LdapOperationResult* removal = bound.client->remove(QStringLiteral("o=x"));
    ASSERT_TRUE(waitForAnswer(search));
    ASSERT_TRUE(waitForAnswer(removal));
    EXPECT_EQ(search->state(), LdapSearchResults::Failed);
    EXPECT_EQ(removal->state(), LdapOperationResult::Failed);
    // Still bound: a late answer is simply not matched any more.
    EXPECT_EQ(bound.client->state(), LdapClient::Bound);
}

TEST(LdapClient, DispatchesOneFrameATurnAndSkipsWhatItDoesNotHandle)
{
    BoundThroughPeer bound;
    ASSERT_TRUE(bound.bind());
    // The signal watched below belongs to the implementation class, not to the public interface.
    auto* impl = static_cast<ldap_impl::LDAPClientImpl*>(bound.client.get());

    LdapSearchResults* search = bound.client->search(
        LdapSearchConfig(QStringLiteral("o=x"), present(QStringLiteral("uid"))));
    ASSERT_NE(search, nullptr);
    bool turnPassed = true;
    QList<bool> turnPassedBefore;
    // Ends the markers' timers and the connection before the flags they write go away.
    QObject watcher;
    // For each message this records whether a zero timer has fired since the previous one, then
    // lowers the flag and starts the next timer. Two messages handled in the same turn of the
    // event loop would leave false for the second.
    QObject::connect(impl, &ldap_impl::LDAPClientImpl::newLDAPMessage, &watcher, [&](const auto&) {
        turnPassedBefore.append(turnPassed);
        turnPassed = false;
        QTimer::singleShot(0, &watcher, [&] { turnPassed = true; });
    });

    LogCapture log;
    // Search id 2: an entry, another search's entry, a reference, then the final answer, all in
    // one write.
    bound.peer.send(hex("30 15 02 01 02 64 10 04 03 6F 3D 61 30 09 30 07 04 01 61 31 02 04 00")
        + hex("30 15 02 01 09 64 10 04 03 6F 3D 62 30 09 30 07 04 01 61 31 02 04 00")
        + hex("30 0A 02 01 02 73 05 04 03 6C 3D 78")
        + hex("30 0C 02 01 02 65 07 0A 01 00 04 00 04 00"));
    ASSERT_TRUE(waitForAnswer(search));
    EXPECT_EQ(search->state(), LdapSearchResults::Finished);
    // The entry o=b carries id 9, which belongs to no request, so it must not appear in this
    // search's results.
    ASSERT_EQ(search->results().size(), 1);
    EXPECT_EQ(search->results().first().dn(), QStringLiteral("o=a"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unhandled LDAPMessage: ")), 1);
    // Four frames went out, yet the signal fired three times; the remaining one was logged as
    // unhandled.
    EXPECT_EQ(turnPassedBefore, (QList<bool> { true, true, true }));
}

TEST(LdapClient, ConnectionEndsFailPendingResults)
{
    {
        // Nothing listens on a port just given back.
        quint16 closedPort = 0;
        {
            // The server lives in an inner block, so its port is closed again before the client
            // tries it.
            QTcpServer server;
            ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
            closedPort = server.serverPort();
        }
        LogCapture log;
        const std::unique_ptr<LdapClient> client = newClient();
        client->connect(QStringLiteral("127.0.0.1"), closedPort, false);
        EXPECT_TRUE(waitForState(client.get(), LdapClient::Error));
        EXPECT_EQ(log.criticalCount(QStringLiteral("Error ")), 1);
    }
    {
        // An envelope larger than the limit ends the connection as an error.
        BoundThroughPeer bound;
        ASSERT_TRUE(bound.bind());
        LdapOperationResult* pending = bound.client->remove(QStringLiteral("o=x"));
        LogCapture log;
        // The header announces 01 00 00 00, that is 16777216 octets, and hardly any follow. The
        // client must give up on the header alone instead of waiting for the rest.
        bound.peer.send(hex("30 84 01 00 00 00 02 01 02"));
        ASSERT_TRUE(waitForAnswer(pending));
        EXPECT_EQ(pending->state(), LdapOperationResult::Failed);
        EXPECT_EQ(bound.client->state(), LdapClient::Error);
        EXPECT_EQ(log.criticalCount(QStringLiteral("LDAP envelope too large")), 1);
    }
    {
        // So does a length this client can never read.
        BoundThroughPeer bound;
        ASSERT_TRUE(bound.bind());
        LdapSearchResults* pending = bound.client->search(
            LdapSearchConfig(QStringLiteral("o=x"), present(QStringLiteral("uid"))));
        LogCapture log;
        // 80 is the indefinite form, a length octet that announces no further ones, and Asn1Length
        // refuses it. Waiting for more data could not help, so the connection ends.
        bound.peer.send(hex("30 80 02 01 02 00 00"));
        ASSERT_TRUE(waitForAnswer(pending));
        EXPECT_EQ(pending->state(), LdapSearchResults::Failed);
        EXPECT_EQ(bound.client->state(), LdapClient::Error);
    }
    {
        // A server that closes leaves the client Disconnected, and it may connect again.
        BoundThroughPeer bound;
        ASSERT_TRUE(bound.bind());
        LdapOperationResult* pending = bound.client->remove(QStringLiteral("o=x"));
        QSignalSpy failed(pending, &LdapOperationResult::stateChanged);
        // Announces 12 octets but sends three, so the client is left holding part of an envelope
        // when the connection closes.
        bound.peer.send(hex("30 0C 02 01 02"));
        bound.peer.close();
        ASSERT_TRUE(waitForAnswer(pending));
        EXPECT_EQ(pending->state(), LdapOperationResult::Failed);
        // The closing connection may fail a pending result just once.
        EXPECT_EQ(failed.count(), 1);
        // An orderly close by the server is not an error, and unlike Error this state allows
        // another connect.
        EXPECT_EQ(bound.client->state(), LdapClient::Disconnected);

        // The half envelope of the old connection does not prefix the new stream.
        ScriptedPeer next;
        bound.client->connect(QStringLiteral("127.0.0.1"), next.port(), false);
        ASSERT_TRUE(waitForState(bound.client.get(), LdapClient::Connected));
        ASSERT_TRUE(next.waitForConnection());
        bound.client->bind(QStringLiteral("cn=admin"), QStringLiteral("secret"));
        ASSERT_TRUE(next.waitForReceived(1));
        // Ids keep counting across connections: the first bind was 1 and the remove 2, so this
        // bind is 3. The prepared frame with id 1 would not match.
        next.send(hex("30 0C 02 01 03 61 07 0A 01 00 04 00 04 00"));
        EXPECT_TRUE(waitForState(bound.client.get(), LdapClient::Bound));
    }
}

TEST(LdapClient, WarnsOfUnusualPortsAndIgnoresCallsInTheWrongState)
{
    LogCapture log;
    const std::unique_ptr<LdapClient> tls = newClient();
    // The warnings come from the call itself, before any network event, so nothing is awaited and
    // it does not matter whether something listens on these ports.
    tls->connect(QStringLiteral("127.0.0.1"), 389, true);
    EXPECT_EQ(log.count(QtWarningMsg,
                  QStringLiteral("You set LDAP port 389 AND using SSL, double check that you NEED "
                                 "SSL for this port.")),
        1);
    const std::unique_ptr<LdapClient> plain = newClient();
    plain->connect(QStringLiteral("127.0.0.1"), 636, false);
    EXPECT_EQ(log.count(QtWarningMsg,
                  QStringLiteral("You set LDAP port 636 AND NOT using SSL, double check that you "
                                 "DON'T NEED SSL for this port.")),
        1);

    BoundThroughPeer bound;
    ASSERT_TRUE(bound.bind());
    // Marks the end of the first bind's octets, so that anything written later can be looked at by
    // itself.
    const qsizetype sent = bound.peer.received().size();
    // Neither call fits the Bound state; both must be ignored without changing the state or
    // writing to the connection.
    bound.client->connect(QStringLiteral("127.0.0.1"), bound.peer.port(), false);
    bound.client->bind(QStringLiteral("cn=admin"), QStringLiteral("secret"));
    EXPECT_EQ(bound.client->state(), LdapClient::Bound);
    bound.client->unbind();
    EXPECT_EQ(bound.client->state(), LdapClient::Connected);
    // The unbind ended the bound state at once, so a request is already refused although the
    // connection is still closing.
    EXPECT_EQ(bound.client->remove(QStringLiteral("o=x")), nullptr);
    // A repeated unbind must not send a second frame.
    bound.client->unbind();
    // Seven octets are one unbind frame: a two-octet header, three for the id and two for the
    // empty request (42 00). The exact comparison afterwards also shows that the ignored calls
    // took no id.
    ASSERT_TRUE(bound.peer.waitForReceived(sent + 7));
    // Only the unbind (id 2) went out.
    EXPECT_EQ(bound.peer.received().mid(sent), hex("30 05 02 01 02 42 00"));
}
