/*
 * Parses a text list of addresses and subnets once, at construction, and checks peers against the
 * resulting networks. Entries that cannot be parsed are kept apart in m_invalid and match nothing,
 * so a list without one usable entry admits nobody.
 */
#include "AddressAllowList.h"

#include "IniFile.h"
#include "UApplication.h"

#include <QRegularExpression>

namespace {
QHostAddress plain(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}
} // namespace

QString AddressAllowList::defaultSetting()
{
    return QStringLiteral("127.0.0.0/8;::1;10.0.0.0/8;172.16.0.0/12;192.168.0.0/16;fc00::/7");
}

AddressAllowList::AddressAllowList(const QString &setting)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    for (const QString &entry : setting.split(separators, Qt::SkipEmptyParts)) {
        if (entry.contains(QLatin1Char('/'))) {
            const auto subnet = QHostAddress::parseSubnet(entry);
            if (subnet.second < 0 || subnet.first.isNull())
                m_invalid << entry;
            else
                m_networks.append({plain(subnet.first), subnet.second});
            continue;
        }
        const QHostAddress address(entry);
        if (address.isNull()) {
            m_invalid << entry;
            continue;
        }
        const QHostAddress p = plain(address);
        // A single address is stored as a network of full prefix length, so allows() needs only
        // one kind of test.
        m_networks.append({p, p.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128});
    }
}

bool AddressAllowList::allows(const QHostAddress &address) const
{
    const QHostAddress p = plain(address);
    for (const auto &net : m_networks) {
        // Both sides must be of the same protocol before the prefix is compared.
        if (p.protocol() == net.first.protocol() && p.isInSubnet(net.first, net.second))
            return true;
    }
    return false;
}

QString GetIndirizziConsentiti(ProgramIni &ini)
{
    return ini.GetServerIni()->readString(QStringLiteral("Palmare"),
        QStringLiteral("IndirizziConsentiti"), AddressAllowList::defaultSetting());
}

QString PeerAddressText(const QHostAddress &address)
{
    return plain(address).toString();
}
