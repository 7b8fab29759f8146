/*
 * Seeds a test database with one venue and three sales, then prints their documents without
 * waiting on a timer. The constructor inserts the rows and builds the data module and, on top of
 * it, the printer. A caller first loads a layout, which writes an ini file and reads the printer
 * settings from it, and then calls printByTicks. That sets the document type, opens the sale
 * through the module and pushes the lines out one call at a time. All documents share the one
 * module, so opening a sale replaces the one opened before.
 */
#include "DemoSaleDocs.h"

#include "IniFile.h"
#include "OperationError.h"
#include "Query.h"
#include "SerialPort.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QTimer>
#include <stdexcept>

namespace {

// Starts from common settings and appends the layout's own keys. They carry no section header, so
// they must directly follow the first section's text; the bill section and the closing sections
// come after them. An unknown name gives the common settings alone.
QByteArray layoutIni(const QString &layout)
{
    QByteArray doc
        = "[Stampe documenti vendita]\r\nCodStampante=1\r\nPortaStampante=COM1\r\nMargineAlto=2\r\n"
          "MargineSinistro=2\r\nNumeroRigheTesto=40\r\nNumeroRighePP=6\r\nDistIntesta=24\r\n"
          "DistIntestaPrimo=24\r\nDistIntestaSecondo=38\r\nDistTotale=26\r\nStampaImportoProcapite="
          "1\r\n";
    // Stays empty except for "foglio", so the other layouts have no bill section at all.
    QByteArray cp;
    if (layout == QLatin1String("foglio")) {
        // Bills on a printer of their own, without unit prices and time.
        cp = "[Stampe vendita "
             "CP]\r\nCodStampante=1\r\nPortaStampante=COM2\r\nMargineAlto=1\r\nMargineSinistro="
             "0\r\n"
             "NumeroRigheTesto=60\r\nStampaPrezziUnitari=0\r\nStampaOraDoc=0\r\nStampaProgressivo="
             "0\r\n";
    } else if (layout == QLatin1String("preintesta")) {
        doc += "Personalizzazione=PREINTESTA\r\nStampaIntestaCliente="
               "0\r\nStampaDescriRicevutaInDoc=0\r\n"
               "DistValPrezzo=32\r\nDistValImporto=38\r\n";
    } else if (layout == QLatin1String("continuo")) {
        doc += "ModuloContinuo=1\r\nStampaMancia=0\r\nStampaCameriereTav=0\r\n";
    } else if (layout == QLatin1String("custom")) {
        doc += "ModuloContinuo=1\r\nPersonalizzazione=CUSTOM\r\nNumeroRigheTesto=60\r\n";
    } else if (layout == QLatin1String("larova")) {
        doc += "ModuloContinuo=1\r\nPersonalizzazione=LA ROVA\r\nStampaIntesta=0\r\n";
    }
    return doc + cp + "[Vendita]\r\nAliquotaUnica=0\r\n[Personalizzazioni]\r\nClienteBuono=0\r\n";
}

} // namespace

// The printer holds on to the module it is given, so the module is created first. Amounts, article
// numbers and VAT rates in the rows depend on each other: changing one line means recomputing its
// sale's totals.
DemoSaleDocs::DemoSaleDocs()
    : m_timer(std::make_unique<QTimer>())
    , m_booking(std::make_unique<Query>())
{
    SaleDocsTestDb &t = m_db;
    // ID 1 is the row TtCliente stands on. With these values variants print, priceless lines are
    // dropped and HasServiceCharge is true.
    t.insert(QStringLiteral("Cliente"),
        {{"ID", 1}, {"RAGIONESOCIALE", "Trattoria da Gino"}, {"VIA", "Via del Pratello 42"},
            {"CAP", "40122"}, {"COMUNE", "Bologna"}, {"PROVINCIA", "BO"},
            {"TELEFONO", "051 123456"}, {"PIVA", "04567890371"},
            {"CD_CODICE_FISCALE", "FBBGNI60A01A944K"}, {"CODICECOPERTO", 1},
            {"CONVLIREEURO", 1936.27}, {"RAPPCONVENZIONATO", "C"}, {"FL_STAMPA_VARIANTI", "S"},
            {"FL_STAMPA_ELEM_NO_PREZ", "N"}, {"PC_MAGG_SERVIZIO", 10.0},
            {"DD_ULTIMA_RIGA_DOC", "Grazie e arrivederci!"}, {"FL_STAMPA_ANNO_FATTURA", "S"},
            {"FL_NUM_FATT_UNICO", "N"}});
    // ID 1 is the number CodStampante gives in both printer sections of the ini text.
    t.insert(QStringLiteral("Stampanti"),
        {{"ID", 1}, {"DESCRIZIONE", "Stampante documenti ESC/POS"}, {"PRIMARIGA", "027064"},
            {"SESPANSO", "027033032"}, {"NESPANSO", "027033000"}, {"SCOMPRESSO", "027033001"},
            {"SGRASSETTO", "027069001"}, {"SPAGINA", "012"}, {"SCARRELLO", "013"},
            {"SREVERSE", "027101"}, {"STAGLIO", "029086066000"}, {"SAVANZA", "027100003"},
            {"SCASSETTO", "027112000025250"}, {"NR_INTERVALLO_TIMER", 150}});
    // The defaults describe an article with a fixed description that is cut when too long;
    // DESCRIZIONE and DESCRIZIONEBREVE get the same text.
    const auto article = [&t](int id, const char *brief, double vat, const char *editable = "N",
                             const char *cut = "S", int sector = 1) {
        t.insert(QStringLiteral("Tab_arti"),
            {{"ID", id}, {"DESCRIZIONE", brief}, {"DESCRIZIONEBREVE", brief}, {"IVA", vat},
                {"FL_MODIFICABILE", editable}, {"FL_TRONCA_DESC", cut}, {"SETTORESTAMPA", sector}});
    };
    article(1, "Coperto", 10, "N", "S", 0);
    article(20, "Tagliatelle ragù", 10);
    article(50, "Pizza margherita", 10, "N", "S", 3);
    article(72, "Birra media", 10, "N", "S", 2);
    article(80, "Olio da asporto", 22, "N", "S", 0);
    article(85, "Quotidiano", 4, "N", "S", 0);
    article(86, "Marca da bollo", 0, "N", "S", 0);
    article(90, "Piatto del giorno", 10, "S", "N");
    t.insert(QStringLiteral("T_varianti"),
        {{"ID", 1}, {"DESCRIZIONE", "Con mozzarella di bufala"}, {"PREZZO", 2.0}});
    t.insert(QStringLiteral("T_varianti"),
        {{"ID", 2}, {"DESCRIZIONE", "Senza cipolla"}, {"PREZZO", 0.0}});
    // The one variant with NR_FATT_MOLT set, hence the one for which IsMultiplyingVariant holds.
    t.insert(QStringLiteral("T_varianti"),
        {{"ID", 6}, {"DESCRIZIONE", "Porzione doppia"}, {"PREZZO", 0.0}, {"NR_FATT_MOLT", 2.0}});
    t.insert(QStringLiteral("T_tavolo"),
        {{"ID", 5}, {"DESCRIZIONE", "Tavolo "}, {"ID_ALTERNATIVO", "5B"}});
    t.insert(QStringLiteral("T_tavolo"),
        {{"ID", 1000}, {"DESCRIZIONE", "Sala convegni "}, {"FL_ARRIVO_PARTENZA", "S"}});
    t.insert(QStringLiteral("Tab_cli"),
        {{"ID", 2}, {"RAGIONESOCIALE", "Officine Ferretti S.r.l."},
            {"VIA", "Via dell'Industria 12"}, {"COMUNE", "Bologna"}, {"PROVINCIA", "BO"},
            {"CAP", 40138}, {"PIVA", "01234560377"}, {"RAPPORTO", "C"}, {"RAPP_PUNTI_EURO", 1.0},
            {"LIQUIDITA", 120.0}});
    t.insert(QStringLiteral("Tab_cli"),
        {{"ID", 3}, {"RAGIONESOCIALE", "Studio Marchetti"}, {"VIA", "Via Santo Stefano 5"},
            {"COMUNE", "Bologna"}, {"PROVINCIA", "BO"}, {"CAP", 40125}, {"PIVA", "09876540372"},
            {"CD_CODICE_FISCALE", "MRCLSN70B12A944Z"}, {"RAPPORTO", "N"}});
    // Badge 1001 belongs to customer 2 and is used by sale 1003; that it equals a sale number has
    // no meaning.
    t.insert(
        QStringLiteral("Badge"), {{"BADGE", 1001}, {"CLIENTE", 2}, {"NOME", "Paolo Ferretti"}});
    t.insert(QStringLiteral("M_Prenotazioni_T"),
        {{"ID", 7}, {"DD_NOME", "Convegno soci"}, {"CD_CDC", "CDC12"}, {"NR_TICKET", "P-0042"},
            {"NR_TAVOLO", 1000}});

    const QDateTime evening(QDate(2024, 3, 15), QTime(20, 45));
    // 1001: lines add up to 83.00 (55.00 at 10%, 24.00 at 22%, 1.50 at 4%, 2.50 at 0%);
    // 10% off gives 74.70.
    t.insertSale(1001,
        {{"NTAVOLO", 5}, {"OPERATORE", 2}, {"DATAEMISSIONEDOC", evening}, {"NUMERORICEVUTA", 17},
            {"NUMEROFATTURA", 8}, {"IMPORTO", 83.0}, {"SCONTO", 10.0}, {"IMPORTOSCONTATO", 0.0},
            {"IMPORTONETTO", 74.7}, {"IMPCONTANTI", 50.0}, {"IMPCARTACREDITO", 28.2},
            {"IMPMANCIA", 2.0}, {"RESTO", 1.5}, {"CLIENTEINTESTA", 3}, {"IVA", 10.0}});
    // The payments balance with the net: 50.00 + 28.20 - 2.00 tip - 1.50 change = 74.70.
    t.insertLine(1001, 1, 1, 2, 2.0, QStringLiteral("Coperto"));
    t.insertLine(1001, 2, 20, 1, 10.0, QStringLiteral("Tagliatelle al ragù"));
    t.insertLine(1001, 3, 1, 1, 2.0, QStringLiteral("Coperto"));
    t.insertLine(1001, 4, 20, 0.5, 10.0, QStringLiteral("Tagliatelle al ragù (mezza)"));
    // The variant's 2.00 counts per piece: 2 x (7.00 + 2.00) = 18.00, needed to reach 55.00 at
    // 10%. Having variants, the line is never merged.
    t.insertLine(1001, 5, 50, 2, 7.0, QStringLiteral("Pizza margherita"));
    t.insertVariant(1001, 5, 1, QStringLiteral(" Con mozzarella di bufala "), 2.0);
    t.insertVariant(1001, 5, 2, QStringLiteral("Senza cipolla"), 0);
    t.insertVariant(1001, 5, 6, QStringLiteral("Porzione doppia"), 0);
    // Article 90 is editable and not cut, so this long text prints in place of "Piatto del giorno"
    // and wraps.
    t.insertLine(1001, 6, 90, 1, 16.0,
        QStringLiteral("Risotto mantecato alla zucca con salsiccia e rosmarino del nostro orto"));
    t.insertLine(1001, 7, 80, 2, 12.0, QStringLiteral("Olio extravergine"), 22);
    t.insertLine(1001, 8, 85, 1, 1.5, QStringLiteral("Quotidiano"), 4);
    // The fourth rate of the sale, one more than the three initial VAT slots. Sharing the 10%
    // discount turns 55.00, 24.00, 1.50 and 2.50 into 49.50, 21.60, 1.35 and 2.25, which add up to
    // 74.70.
    t.insertLine(1001, 9, 86, 1, 2.5, QStringLiteral("Marca da bollo"), 0);
    // Quantity 0 adds nothing to the total and is what DropZeroQuantityLines removes.
    t.insertLine(1001, 10, 72, 0, 5.0, QStringLiteral("Birra media"));
    // 1002: the counter.
    t.insertSale(1002,
        {{"NTAVOLO", 0}, {"OPERATORE", 0}, {"DATAEMISSIONEDOC", evening}, {"NUMERORICEVUTA", 18},
            {"NUMEROFATTURA", 9}, {"IMPORTO", 12.0}, {"IMPORTONETTO", 12.0}, {"IMPCONTANTI", 12.0},
            {"IVA", 10.0}});
    t.insertLine(1002, 1, 72, 2, 5.0, QStringLiteral("Birra media"));
    t.insertLine(1002, 2, 1, 1, 2.0, QStringLiteral("Coperto"));
    // 1003: a badge of an affiliated customer, tickets, service, a booking.
    t.insertSale(1003,
        {{"NTAVOLO", 1000}, {"OPERATORE", 1}, {"DATAEMISSIONEDOC", evening},
            {"DT_ARRIVO", QDateTime(QDate(2024, 3, 14), QTime(12, 0))},
            {"DT_PARTENZA", QDateTime(QDate(2024, 3, 16), QTime(10, 0))}, {"NUMERORICEVUTA", 19},
            {"NUMEROFATTURA", 10}, {"IMPORTO", 30.0}, {"MAGGIORAZIONEPERC", 10.0},
            {"MAGGIORAZIONEIMP", 3.0}, {"IMPORTONETTO", 33.0}, {"IMPTICKET", 5.29},
            {"IMPBADGE", 27.71}, {"CLIENTEBADGE", 2}, {"NUMEROBADGE", 1001}, {"IVA", 10.0}});
    // 3 x 10.00 = 30.00, plus 10% service = 33.00, covered exactly by 5.29 in tickets and 27.71 on
    // the badge.
    t.insertLine(1003, 1, 20, 3, 10.0, QStringLiteral("Tagliatelle al ragù"));

    m_module = std::make_unique<TDmStampaVendita>(t.db());
    m_printer = std::make_unique<SaleDocumentPrinter>(m_printers, *m_module);
    // One hour in milliseconds; printByTicks makes the calls itself instead of waiting for
    // timeouts.
    m_timer->setInterval(3600 * 1000);
    m_booking->setDatabase(&t.db());
    // Only prepared here; input() opens it for sale 1003.
    m_booking->setSql(QStringLiteral("select * from M_Prenotazioni_T where ID = 7"));
}

DemoSaleDocs::~DemoSaleDocs() = default;

QStringList DemoSaleDocs::layouts()
{
    // Each name needs its branch in layoutIni, otherwise it silently yields the common settings.
    return {QStringLiteral("foglio"), QStringLiteral("preintesta"), QStringLiteral("continuo"),
        QStringLiteral("custom"), QStringLiteral("larova")};
}

void DemoSaleDocs::loadLayout(const QString &layout, SerialPort &port)
{
    loadIni(layoutIni(layout), port);
}

// Overwrites the same file on every call, so it must be written before the new IniFile is built on
// it. Only the general document settings get the port; the bill settings are passed none.
void DemoSaleDocs::loadIni(const QByteArray &text, SerialPort &port)
{
    const QString path = folder() + QStringLiteral("/Cuvodesk.ini");
    TestSupport::writeFile(path, text);
    m_ini = std::make_unique<IniFile>(path);
    m_printers.LoadDocPrinterSettings(*m_ini, &port, m_db.db());
    m_printers.LoadCPPrinterSettings(*m_ini, nullptr, m_db.db());
}

SaleDocumentInput DemoSaleDocs::input(int sale, const QString &documentType)
{
    // The type is stored before the sale is opened, so that the opened row already carries it. The
    // change stays in the database until the next call for that sale.
    m_db.db().exec(QStringLiteral("update Venditat set TIPODOCUMENTO = :T where PROGRESSIVO = :P"),
        {{QStringLiteral("T"), documentType}, {QStringLiteral("P"), sale}});
    m_module->OpenSaleForPrint(sale);
    SaleDocumentInput in;
    // Pointers into the module's own datasets: the result is good only until another sale is
    // opened.
    in.sale = &m_module->qryVenditat();
    in.lines = &m_module->tblVenditad();
    if (sale == 1003) {
        // Closed first so that repeated calls run the query again.
        m_booking->close();
        m_booking->open();
        in.booking = m_booking.get();
        in.gestionePunti = true;
        in.loyalty = {-5, 33, 120};
    }
    return in;
}

// Returns the printer's last error text once it is no longer busy.
QString DemoSaleDocs::printByTicks(int sale, const QString &documentType, SerialPort &port)
{
    m_printer->PrintSaleDocument(input(sale, documentType), port, *m_timer);
    for (int ticks = 0; m_printer->busy(); ++ticks) {
        // Bounds a document that never finishes: after 100001 calls the next pass throws.
        if (ticks > 100000)
            throw OperationError(QStringLiteral("the document does not end"));
        m_printer->SendNextDocumentLine();
    }
    return m_printer->lastError();
}
