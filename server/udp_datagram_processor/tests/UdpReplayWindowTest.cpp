/*
 * Feeds numbered 16-byte vectors to a fresh window per test, to check that it accepts a vector
 * once, refuses it while remembered, and drops vectors in insertion order once full.
 */
#include "server/udp_datagram_processor/src/impl/UdpReplayWindow.h"

#include <QtEndian>

#include <gtest/gtest.h>

using udp_datagram_processor_impl::UdpReplayWindow;

namespace {

// Only the last eight bytes vary, so distinct numbers give distinct vectors of the accepted size.
QByteArray iv(quint64 n)
{
    QByteArray bytes(16, '\x5a');
    qToBigEndian(n, bytes.data() + 8);
    return bytes;
}

TEST(UdpReplayWindowTest, RefusesRecentVectorsAndForgetsTheOldestBeyondItsCapacity)
{
    UdpReplayWindow window;
    EXPECT_TRUE(window.insertIfUnseen(iv(0)));
    EXPECT_FALSE(window.insertIfUnseen(iv(0)));
    for (quint64 n = 1; n < UdpReplayWindow::Capacity; ++n) {
        ASSERT_TRUE(window.insertIfUnseen(iv(n)));
    }
    EXPECT_EQ(window.size(), UdpReplayWindow::Capacity);
    EXPECT_FALSE(window.insertIfUnseen(iv(0)));
    EXPECT_FALSE(window.insertIfUnseen(iv(UdpReplayWindow::Capacity - 1)));

    // One more pushes out the oldest, and only that one; the size stays bounded.
    EXPECT_TRUE(window.insertIfUnseen(iv(UdpReplayWindow::Capacity)));
    EXPECT_EQ(window.size(), UdpReplayWindow::Capacity);
    EXPECT_FALSE(window.insertIfUnseen(iv(1)));
    // A refusal does not renew a vector's age: 1 was just refused, yet inserting 0 evicts it, and
    // inserting 1 then evicts 2, leaving 3 as the oldest.
    EXPECT_TRUE(window.insertIfUnseen(iv(0)));
    EXPECT_TRUE(window.insertIfUnseen(iv(1)));
    EXPECT_FALSE(window.insertIfUnseen(iv(3)));

    window.clear();
    EXPECT_EQ(window.size(), 0);
    EXPECT_TRUE(window.insertIfUnseen(iv(1)));
}

TEST(UdpReplayWindowTest, RefusesVectorsOfTheWrongSize)
{
    UdpReplayWindow window;
    EXPECT_FALSE(window.insertIfUnseen(QByteArray(15, 'x')));
    EXPECT_FALSE(window.insertIfUnseen(QByteArray()));
    EXPECT_EQ(window.size(), 0);
}

} // namespace
