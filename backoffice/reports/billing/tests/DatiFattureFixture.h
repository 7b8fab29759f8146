/*
 * Fills a database with four sales, the badge and voucher payments on them and their cover lines,
 * and gives the tests a compact text form of the rows read back. seed builds the data through sale
 * and line, which both write part 1, so a sale and its lines match on number and part. may gives
 * the selection that takes in three of the four sales, and listed turns the result into strings to
 * compare. The figures the tests expect are worked out from these amounts and dates.
 */
#pragma once

#include "Database.h"
#include "InvoicingFixture.h"
#include "TDmRpDatiFatture.h"

// Badge and voucher sales of May and June 2026 with their cover-charge lines.
class DatiFatture : public InvoicingTest {
protected:
    void seed() override
    {
        db->exec(QStringLiteral("UPDATE Tab_cli SET RAGIONESOCIALE = DESCRIZIONE"));
        // Has to follow the update of the whole table above, which would otherwise overwrite this
        // name.
        db->exec(QStringLiteral(
            "UPDATE Tab_cli SET RAGIONESOCIALE = 'Rossi; \"Figli\" S.r.l.' WHERE ID = 7"));
        db->exec(QStringLiteral("UPDATE Cliente SET CODICECOPERTO = 900 WHERE ID = 1"));
        db->exec(QStringLiteral("INSERT INTO Badge (BADGE, CLIENTE, NOME) VALUES (1001, 5, "
                                "'Anna Bianchi'), (1002, 6, 'Luca Neri')"));
        // Sale 101 is paid half by a badge of 5 and half by vouchers of 7, the last minute
        // of May; sale 102 the first minute of June.
        sale(101, QDateTime(QDate(2026, 5, 31), QTime(23, 59)), 5, 1001, 6, 7, 4);
        sale(102, QDateTime(QDate(2026, 6, 1), QTime(0, 0)), 5, 1001, 9, 0, 0);
        // Sale 104 gets no cover line, so it is listed with 0 covers.
        sale(103, QDateTime(QDate(2026, 5, 1), QTime(12, 0)), 6, 1002, 8.5, 0, 0);
        sale(104, QDateTime(QDate(2026, 5, 10), QTime(13, 0)), 5, 1001, 7, 7, 3);
        // Article 900 is the cover article set above: sale 101 has 2 + 1 = 3 covers over two
        // lines, and the 5 of article 55 must stay out of the sum.
        line(101, 1, 900, 2);
        line(101, 2, 900, 1);
        line(101, 3, 55, 5);
        line(102, 1, 900, 4);
    }

    void sale(int prog, const QDateTime &at, int badgeCustomer, int badge, double badgeAmount,
        int voucherCustomer, double voucherAmount)
    {
        // A voucher customer of 0 is stored as NULL. The receipt number is the sale number less
        // 100, so sale 101 has receipt 1.
        db->exec(QStringLiteral(
                     "INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, DATAINSERIMENTO, "
                     "NUMERORICEVUTA, CLIENTEBADGE, NUMEROBADGE, IMPBADGE, CLIENTEBUONO, IMPBUONO) "
                     "VALUES (:P, 1, :AT, :RIC, :CB, :B, :IB, :CV, :IV)"),
            {{QStringLiteral("P"), prog}, {QStringLiteral("AT"), at},
                {QStringLiteral("RIC"), prog - 100}, {QStringLiteral("CB"), badgeCustomer},
                {QStringLiteral("B"), badge}, {QStringLiteral("IB"), badgeAmount},
                {QStringLiteral("CV"), voucherCustomer ? QVariant(voucherCustomer) : QVariant()},
                {QStringLiteral("IV"), voucherAmount}});
    }
    void line(int prog, int riga, int article, double qty)
    {
        db->exec(QStringLiteral("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, "
                                "ARTICOLO, QTAORDINATA) VALUES (:P, 1, :R, :A, :Q)"),
            {{QStringLiteral("P"), prog}, {QStringLiteral("R"), riga},
                {QStringLiteral("A"), article}, {QStringLiteral("Q"), qty}});
    }

    static TDatiStampaFattBadgeBuoni may(int customer = 0)
    {
        return {QDate(2026, 5, 1), QDate(2026, 5, 31), customer, {}};
    }
    // Keeps the order of the rows, so a comparison checks the sorting too; sale 101 reads
    // 5/1001/101/6.00/3 in the badge list.
    QStringList listed(TDmRpDatiFatture &dm)
    {
        QStringList out;
        for (const DatiFattureRow &r : dm.rows())
            out << QStringLiteral("%1/%2/%3/%4/%5")
                       .arg(r.customer)
                       .arg(r.badge)
                       .arg(r.progressivo)
                       .arg(r.amount, 0, 'f', 2)
                       .arg(r.covers);
        return out;
    }
};
