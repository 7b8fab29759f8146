/*
 * Checks which peer addresses the allow list admits, first with its built-in default and then with
 * a list parsed from a setting. Entries that cannot be parsed are reported apart and do not spoil
 * the valid ones.
 */
#include "AddressAllowList.h"

#include <gtest/gtest.h>

TEST(AddressAllowList, DefaultAllowsLoopbackAndPrivateRangesOnly)
{
    const AddressAllowList list;
    struct Case {
        const char *address;
        bool allowed;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"127.8.9.10", true},
        {"::1", true},
        {"::ffff:127.0.0.1", true},
        {"10.20.30.40", true},
        {"172.16.0.1", true},
        {"172.31.255.254", true},
        {"172.32.0.1", false},
        {"192.168.1.20", true},
        {"::ffff:192.168.1.20", true},
        {"192.169.0.1", false},
        {"8.8.8.8", false},
        {"::ffff:8.8.8.8", false},
        {"fd12:3456::1", true},
        {"2001:db8::1", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(list.allows(QHostAddress(QString::fromLatin1(c.address))), c.allowed)
            << c.address;
    EXPECT_TRUE(list.invalidEntries().isEmpty());
}

TEST(AddressAllowList, AddressesAndNetworksOfTheSetting)
{
    // Mixes comma, semicolon and blanks as separators, and a prefix length with a dotted mask.
    const AddressAllowList list(
        QStringLiteral("127.0.0.1, 192.168.5.0/24;10.0.0.0/255.0.0.0  bogus 300.1.1.1/8"));
    EXPECT_TRUE(list.allows(QHostAddress(QStringLiteral("127.0.0.1"))));
    EXPECT_FALSE(list.allows(QHostAddress(QStringLiteral("127.0.0.2"))));
    EXPECT_TRUE(list.allows(QHostAddress(QStringLiteral("192.168.5.77"))));
    EXPECT_FALSE(list.allows(QHostAddress(QStringLiteral("192.168.6.1"))));
    EXPECT_TRUE(list.allows(QHostAddress(QStringLiteral("10.200.1.1"))));
    EXPECT_EQ(list.invalidEntries(), QStringList({"bogus", "300.1.1.1/8"}));
    // An empty setting lets nobody in.
    EXPECT_FALSE(AddressAllowList(QString()).allows(QHostAddress(QStringLiteral("127.0.0.1"))));
}
