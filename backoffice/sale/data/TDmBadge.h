#pragma once

#include "OperationError.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class Database;
class Dataset;
class IniFile;

// A badge number whose prefix is not the venue's.
class EBadgeNonRiconosciuto : public RefusedError {
public:
    using RefusedError::RefusedError;
};

// A badge number that is not on the badge list.
class EBadgeNonPresente : public RefusedError {
public:
    using RefusedError::RefusedError;
};

// The badges of the counter sale: the number a reader or the operator typed, and what a
// badge writes into the sale's header (badge, customer, expiry, document discount and the
// amount the badge pays).
class TDmBadge {
public:
    // [Badge] of the back-office INI.
    struct Lettore {
        QString startCharControl = QStringLiteral(";");
        QString endCharControl = QStringLiteral("?");
        int numeroChar = -1;
        static Lettore FromIni(const IniFile *ini);
    };

    explicit TDmBadge(Database &db);

    // The badge number a typed text stands for: the reader's sentinels and the venue's
    // prefix (Cliente.CODICEBADGE) removed; 0 when the rest is not a number. A text that
    // was not typed (the header's own number) is converted as it is. Throws
    // EBadgeNonRiconosciuto when the prefix is not the venue's.
    int GetNumeroBadge(const QString &testo, bool digitato, const Lettore &lettore) const;

    // The customer of a badge (Badge.CLIENTE); 0 when there is no such badge.
    int GetClienteBadge(int numero) const;

    // The venue's badge prefix (Cliente.CODICEBADGE), as text.
    QString CodiceBadge() const;

    // The badge written into the header (put into edit, not posted). Returns the
    // information for the operator when the customer's availability does not cover the
    // amount due (empty otherwise). Throws EBadgeNonPresente for a number other than 0
    // without a badge; the number 0 writes nothing.
    QString ApplicaBadge(Dataset &testata, int numero) const;

    // The amount a prepaid customer's badge pays of the amount due: all of it when the
    // availability (LIQUIDITA + FIDO) covers it, else the availability, never below 0.
    static double ImportoDisponibile(double dovuto, double disponibilita);

    // The holder and company of a badge whose company allows one use a day
    // (Tab_cli.FT_STRISCIATAGG "S") and that was last swiped on oggi; none otherwise.
    struct Titolare {
        QString nome, ditta;
    };
    std::optional<Titolare> UsatoOggi(int numero, const QDate &oggi) const;

    // The badge list the badge search reads: number, name, and the name in upper case it is
    // searched by.
    static QString ElencoRicerca();

    // The meal-ticket companies (Tab_tick) in ID order: ID and DESCRIZIONE.
    QList<QPair<int, QString>> DitteTicket() const;

private:
    Database &m_db;
};
