/*
 * Builds a database with one venue, two customers, a bank, articles and variants, then adds
 * complete sales to it on request. The constructor writes the rows that the sales point to by id,
 * so customers and articles are in place before a sale is added. The add methods each write a
 * header row and then share one set of lines. Header amounts are literals worked out from those
 * lines, so a new price or quantity has to be carried into both headers and into the texts the
 * tests expect.
 */
#include "SaleReportTestDb.h"

#include <QDateTime>
#include <QLocale>

SaleReportTestDb::SaleReportTestDb()
{
    // The default locale belongs to the whole process and outlives this object; QLocale objects
    // default-constructed from here on use the decimal comma.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));

    insert(QStringLiteral("Cliente"),
        {{"ID", 1}, {"RAGIONESOCIALE", "Trattoria da Gino di Gino Fabbri"},
            {"VIA", "Via del Pratello 42"}, {"COMUNE", "Bologna"}, {"PROVINCIA", "BO"},
            {"CAP", "40122"}, {"PIVA", "04567890371"}, {"TELEFONO", "051 123456"},
            {"DD_RIGA_AGGIUNTIVA", "Chiuso il lunedì"}, {"CONVLIREEURO", 1936.27},
            {"FL_STAMPA_VARIANTI", "S"}, {"FL_STAMPA_ELEM_NO_PREZ", "N"}});
    insert(QStringLiteral("Tab_mpag"), {{"ID", "R"}, {"DESCRIZIONE", "Ricevuta bancaria"}});
    insert(QStringLiteral("Tab_Banca"),
        {{"ID", 7}, {"DESCRIZIONE", "Banca del Reno"}, {"CD_IBAN", "IT60X0542811101000000123456"}});
    insert(QStringLiteral("Tab_cli"),
        {{"ID", 3}, {"RAGIONESOCIALE", "Studio Marchetti"}, {"VIA", "Via Santo Stefano 5"},
            {"COMUNE", "Bologna"}, {"PROVINCIA", "BO"}, {"CAP", 40125}, {"PIVA", "09876540372"},
            {"MODOPAGAMENTO", "R"}, {"CT_BANCAAPPOGGIO", 7},
            {"DD_NOTE_CLIENTE", "Consegna fattura via PEC"}, {"FL_STAMPA_NOTE", "S"}});
    // Has a fiscal code but no VAT number, province, payment method or bank, which gives the tests
    // the other form of the tax line.
    insert(QStringLiteral("Tab_cli"),
        {{"ID", 4}, {"RAGIONESOCIALE", "Laura Bianchi"}, {"VIA", "Strada Maggiore 9"},
            {"COMUNE", "Bologna"}, {"CAP", 40125}, {"CD_CODICE_FISCALE", "BNCLRA80A41A944X"}});
    // The long and short texts differ, so a test can tell which of the two was printed.
    const struct {
        int id;
        const char *description;
        const char *shortText;
    } articles[] = {
        {20, "Tagliatelle al ragù", "Tagliatelle ragù"},
        {50, "Pizza Margherita", "Margherita"},
        {70, "Acqua minerale naturale", "Acqua naturale"},
        {75, "Caffè espresso", "Caffè"},
    };
    for (const auto &a : articles) {
        insert(QStringLiteral("Tab_arti"),
            {{"ID", a.id}, {"DESCRIZIONE", QString::fromUtf8(a.description)},
                {"DESCRIZIONEBREVE", QString::fromUtf8(a.shortText)}, {"FL_MODIFICABILE", "N"},
                {"FL_TRONCA_DESC", "S"}});
    }
    insert(QStringLiteral("T_varianti"),
        {{"ID", 1}, {"DESCRIZIONE", "Con mozzarella di bufala"}, {"PREZZO", 2.0}});
    insert(QStringLiteral("T_varianti"),
        {{"ID", 2}, {"DESCRIZIONE", "Doppia porzione"}, {"PREZZO", 0.0}, {"NR_FATT_MOLT", 2.0}});
}

void SaleReportTestDb::update(const QString &sql, const QVariantMap &params)
{
    db().exec(sql, params);
}

void SaleReportTestDb::insertDemoLines(int sale)
{
    // The lines add up to the gross of both headers: 18,00 + 7,00 + 2,00 + 2,00 + 4,00 + 2,40 =
    // 35,40.
    insertLine(sale, 1, 20, 2, 9.00, QStringLiteral("Tagliatelle al ragù"));
    insertLine(sale, 2, 50, 1, 7.00, QStringLiteral("Pizza Margherita"));
    insertVariant(sale, 2, 1, QStringLiteral("Con mozzarella di bufala"), 2.00);
    insertLine(sale, 3, 70, 1, 2.00, QStringLiteral("Acqua minerale naturale"));
    insertLine(sale, 4, 70, 2, 2.00, QStringLiteral("Acqua minerale naturale"));
    insertLine(sale, 5, 75, 2, 1.20, QStringLiteral("Caffè espresso"));
}

void SaleReportTestDb::addDemoInvoice()
{
    insertSale(1001,
        {{"TIPODOCUMENTO", "FA"}, {"NUMEROFATTURA", 15},
            {"DATAEMISSIONEDOC", QDateTime(QDate(2024, 3, 14), QTime(21, 30))}, {"NTAVOLO", 12},
            {"OPERATORE", 3}, {"CLIENTEINTESTA", 3}, {"IMPORTO", 35.40}, {"IMPORTOSCONTATO", 0.40},
            {"IMPORTONETTO", 35.00}, {"IMPCONTANTI", 35.00}, {"IVA", 10.0}});
    insertDemoLines(1001);
}

void SaleReportTestDb::addDemoReceipt()
{
    // The discount is 10 % of 35,40, and cash and tickets make up the net: 21,86 + 10,00 = 31,86.
    // The receipt reports the ticket part as not paid.
    insertSale(1003,
        {{"TIPODOCUMENTO", "RI"}, {"NUMERORICEVUTA", 42},
            {"DATAEMISSIONEDOC", QDateTime(QDate(2024, 3, 14), QTime(13, 5))}, {"NTAVOLO", 7},
            {"OPERATORE", 2}, {"CLIENTEINTESTA", 4}, {"IMPORTO", 35.40}, {"SCONTO", 10.0},
            {"IMPORTOSCONTATO", 3.54}, {"IMPORTONETTO", 31.86}, {"IMPCONTANTI", 21.86},
            {"IMPTICKET", 10.0}, {"IVA", 10.0}});
    insertDemoLines(1003);
}
