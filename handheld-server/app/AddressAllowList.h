#pragma once

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The addresses a handheld may connect from: Gorvik.ini [Palmare]
// IndirizziConsentiti, a list of addresses ("192.168.1.20") and networks
// ("192.168.1.0/24", "10.0.0.0/255.0.0.0") separated by ";", "," or blanks.
// Without the key the loopback and the private network ranges are allowed, so a
// venue on its own LAN works unchanged. An IPv4 address seen through an IPv6
// socket (::ffff:a.b.c.d) counts as the IPv4 address.
class ProgramIni;

class AddressAllowList {
public:
    static QString defaultSetting();

    explicit AddressAllowList(const QString &setting = defaultSetting());

    bool allows(const QHostAddress &address) const;
    // Entries that are neither an address nor a network (they allow nothing).
    QStringList invalidEntries() const { return m_invalid; }

private:
    QList<QPair<QHostAddress, int>> m_networks;
    QStringList m_invalid;
};

// The setting as read now from Gorvik.ini (the default when the key is missing).
QString GetIndirizziConsentiti(ProgramIni &ini);

// The address as the monitor shows and compares it: plain IPv4 text for an
// IPv4-mapped address.
QString PeerAddressText(const QHostAddress &address);
