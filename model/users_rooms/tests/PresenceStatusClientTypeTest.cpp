/*
 * Checks how presence statuses and client types are made from integers, named, translated and
 * classified. Unknown numbers are the main concern: fromInt() must fall back to a default value,
 * while the name methods must return the number as text, and both must log a critical message.
 * LogCapture collects those messages, and clearing it between steps keeps the counts separate.
 */
#include "foundation/internationalization/src/Tr.h"
#include "model/users_rooms/src/ClientType.h"
#include "model/users_rooms/src/PresenceStatus.h"
#include "serialization/src/FlatSet.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

TEST(PresenceStatusTest, FromInt)
{
    test_support::LogCapture log;
    EXPECT_EQ(PresenceStatus::fromInt(7), PresenceStatus(PresenceStatus::BusyMeeting));
    EXPECT_EQ(PresenceStatus::fromInt(5), PresenceStatus(PresenceStatus::BusyWorking));
    EXPECT_EQ(log.texts().size(), 0);
    // 4 is a gap in the numbering, and -1 and 8 lie just outside it. The log is cleared in each
    // round, so exactly one message per bad number is expected.
    for (int bad : { 4, -1, 8 }) {
        log.clear();
        EXPECT_EQ(PresenceStatus::fromInt(bad), PresenceStatus(PresenceStatus::Undefined));
        EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue: %1").arg(bad)), 1);
        EXPECT_EQ(log.texts().size(), 1);
    }
}

TEST(PresenceStatusTest, NameAndDisplayNameOfUnknownNumber)
{
    test_support::LogCapture log;
    // Made by a cast, because fromInt() would have replaced 4 with Undefined and the fallback of
    // name() could not be reached.
    const PresenceStatus four(static_cast<PresenceStatus::Value>(4));
    EXPECT_EQ(four.name(), QStringLiteral("4"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unhandled case: 4")), 1);
    log.clear();
    EXPECT_EQ(four.displayName(), QStringLiteral("4"));
    // displayName() logs the unknown number twice, where name() logs it once.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unhandled case: 4")), 2);
    log.clear();
    // The negative number is printed with its sign, not as an unsigned byte.
    EXPECT_EQ(PresenceStatus(static_cast<PresenceStatus::Value>(-2)).name(), QStringLiteral("-2"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unhandled case: -2")), 1);
    EXPECT_EQ(PresenceStatus(PresenceStatus::BusyWorking).name(), QStringLiteral("BusyWorking"));
}

TEST(PresenceStatusTest, DisplayNameFollowsDisplayLanguage)
{
    EXPECT_EQ(PresenceStatus(PresenceStatus::Away).displayName(), QStringLiteral("Away"));
    EXPECT_EQ(
        PresenceStatus(PresenceStatus::BusyMeeting).displayName(), QStringLiteral("Busy Meeting"));
    // The display language is shared by the whole process, so it is saved here and restored at the
    // end; otherwise later tests would see Chinese names. The checks between are EXPECTs, which do
    // not leave the function on failure, so the restoring line is still reached.
    const Tr::LanguageId previous = Tr::displayLanguage();
    Tr::setDisplayLanguage(Tr::Turkish);
    EXPECT_EQ(PresenceStatus(PresenceStatus::Away).displayName(), QStringLiteral("Uzak"));
    Tr::setDisplayLanguage(Tr::German);
    EXPECT_EQ(PresenceStatus(PresenceStatus::BusyMeeting).displayName(),
        QStringLiteral("Im Meeting beschäftigt"));
    Tr::setDisplayLanguage(Tr::Chinese);
    EXPECT_EQ(PresenceStatus(PresenceStatus::Sleeping).displayName(), QStringLiteral("睡觉中"));
    Tr::setDisplayLanguage(previous);
}

TEST(PresenceStatusTest, IsLoggedInAndAll)
{
    const FlatSet<PresenceStatus>& all = PresenceStatus::all();
    // Equal addresses show that one shared set is returned on each call.
    EXPECT_EQ(&all, &PresenceStatus::all());
    ASSERT_EQ(all.size(), 7);
    EXPECT_EQ(all.list(),
        (QList<PresenceStatus> { PresenceStatus::Undefined, PresenceStatus::Offline,
            PresenceStatus::Available, PresenceStatus::Away, PresenceStatus::BusyWorking,
            PresenceStatus::Sleeping, PresenceStatus::BusyMeeting }));
    // Statuses numbered above Offline count as logged in; the name is printed to tell which one
    // failed.
    for (const PresenceStatus& status : all.list()) {
        EXPECT_EQ(status.isLoggedIn(), status.value() > PresenceStatus::Offline)
            << status.name().toStdString();
    }
    // Read as an unsigned byte, negative numbers are above 1.
    EXPECT_TRUE(PresenceStatus(static_cast<PresenceStatus::Value>(-1)).isLoggedIn());
}

TEST(ClientTypeTest, FromIntNameIsMobile)
{
    test_support::LogCapture log;
    EXPECT_EQ(ClientType::fromInt(5), ClientType(ClientType::iOS));
    EXPECT_EQ(ClientType::fromInt(6).name(), QStringLiteral("Web"));
    EXPECT_EQ(log.texts().size(), 0);
    // 6 is the highest known number, so 7 is the first one past the end; like -1 it becomes
    // Unknown and is logged.
    EXPECT_EQ(ClientType::fromInt(7), ClientType(ClientType::Unknown));
    EXPECT_EQ(ClientType::fromInt(-1), ClientType(ClientType::Unknown));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue: 7")), 1);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue: -1")), 1);

    log.clear();
    // The cast keeps the 9, which fromInt() would have turned into Unknown. The message speaks of
    // m_value here, not of intValue, so the two sources can be told apart in a log.
    EXPECT_EQ(ClientType(static_cast<ClientType::Value>(9)).name(), QStringLiteral("9"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected m_value: 9")), 1);

    const QList<std::pair<ClientType::Value, const char*>> names {
        { ClientType::Unknown, "Unknown" }, { ClientType::Windows, "Windows" },
        { ClientType::MacOS, "MacOS" }, { ClientType::LinuxDesktop, "LinuxDesktop" },
        { ClientType::Android, "Android" }, { ClientType::iOS, "iOS" }, { ClientType::Web, "Web" }
    };
    // Runs through the named types, so both mobile ones, Android and iOS, and the five others are
    // checked.
    for (const auto& [value, name] : names) {
        EXPECT_EQ(ClientType(value).name(), QString::fromLatin1(name));
        EXPECT_EQ(
            ClientType(value).isMobile(), value == ClientType::Android || value == ClientType::iOS);
    }
    // Holds only when the tests are built for desktop Linux; on another platform this line has to
    // be adapted.
    EXPECT_EQ(ClientType::currentType(), ClientType(ClientType::LinuxDesktop));
}
