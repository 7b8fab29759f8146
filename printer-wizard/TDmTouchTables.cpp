/*
 * Prints a test sale document, either on a page printer or through the raw receipt and test-bill
 * ports. StampaDocumentoProva drives the run: it writes a sample sale if the number is free, has
 * stampaVendita load the sale and pick the output, and then removes the sale or asks whether to.
 * The document type stored in the sale chooses the port, and m_contoProva keeps that choice for
 * the new-sheet prompt raised during printing. Printer settings are read from the INI files on
 * each run. ImpostaStampaPagina must have supplied the page devices before a receipt can go to a
 * page printer.
 */
#include "TDmTouchTables.h"

#include "AuditStamp.h"
#include "Database.h"
#include "IniFile.h"
#include "OperationError.h"
#include "PrinterPort.h"
#include "Query.h"
#include "RowWrite.h"
#include "SaleDocPrinters.h"
#include "SaleDocumentPrinter.h"
#include "SqlHelpers.h"
#include "SystemClock.h"
#include "TDmFileIni.h"
#include "TDmStampaVendita.h"
#include "TRpRicevutaA5.h"
#include "TRpRicevutaPers1.h"
#include "Table.h"
#include "Transaction.h"
#include "WizardPrompter.h"

#include <QDateTime>
#include <QSet>
#include <QTimer>
#include <stdexcept>

namespace prelvo {

namespace {

// Only the columns the table has: the sample rows name a few audit fields that not
// every table carries.
QVariantMap existing(Database &db, const QString &table, const QVariantMap &values)
{
    // Names are compared in upper case on both sides, so the spelling in the sample rows need not
    // match the database. A column the table lacks is dropped without an error.
    QSet<QString> names;
    for (const ColumnInfo &c : db.columns(table))
        names.insert(c.name.toUpper());
    QVariantMap kept;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (names.contains(it.key().toUpper()))
            kept.insert(it.key(), it.value());
    }
    return kept;
}

// A null or invalid result becomes 0 through toInt.
int count(Database &db, const QString &sql, const QVariantMap &params)
{
    return SqlHelpers::primo(db, sql, params).toInt();
}

} // namespace

TDmTouchTables::TDmTouchTables(
    Database &db, TDmFileIni &fileIni, WizardPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_fileIni(fileIni)
    , m_prompter(prompter)
    , m_stampa(std::make_unique<TDmStampaVendita>(db))
    , m_printers(std::make_unique<SaleDocPrinters>())
    , m_portaRicevuta(std::make_unique<PrinterPort>())
    , m_portaConto(std::make_unique<PrinterPort>())
    , m_timer(std::make_unique<QTimer>())
{
    // Built in the body because it works on the settings and sale objects created in the
    // initializer list.
    m_printer = std::make_unique<SaleDocumentPrinter>(*m_printers, *m_stampa);
    // A new sheet is asked for only where a printer takes sheets one by one: a file or a
    // print queue takes the whole document.
    m_printer->newSheetPrompt = [this] {
        // Evaluated when the prompt is raised, not when the lambda is created, so it follows the
        // document that stampaVendita has just started.
        const PrinterPort &port = m_contoProva ? *m_portaConto : *m_portaRicevuta;
        const RawPrinterTarget::Kind kind = port.target().kind;
        if (kind == RawPrinterTarget::Kind::SerialPort || kind == RawPrinterTarget::Kind::Device)
            m_prompter.Informazione(
                QStringLiteral("Inserire un foglio nuovo nella stampante e premere OK"));
    };
    connect(m_printer.get(), &SaleDocumentPrinter::documentFinished, this,
        &TDmTouchTables::documentoFinito);
}

// Defined here, where the types held by unique_ptr are complete.
TDmTouchTables::~TDmTouchTables() = default;

SerialPort &TDmTouchTables::PortaRicevuta() const
{
    return *m_portaRicevuta;
}

SerialPort &TDmTouchTables::PortaContoProva() const
{
    return *m_portaConto;
}

bool TDmTouchTables::Occupato() const
{
    return m_printer->busy();
}

// Looks at FRAZIONAMENTO 1, the same value that the sample sale is written with and that
// CancellaVendita deletes. A number present only under another FRAZIONAMENTO counts as free.
bool TDmTouchTables::EsisteVendita(int numero)
{
    return count(m_db,
               QStringLiteral("SELECT COUNT(*) FROM Venditat WHERE PROGRESSIVO = :P AND "
                              "FRAZIONAMENTO = 1"),
               {{QStringLiteral("P"), numero}})
        > 0;
}

// Gives 0 both for an unknown customer and for a null ratio, so a caller cannot tell the two
// apart.
double TDmTouchTables::PuntiPerEuro(int customer)
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT RAPP_PUNTI_EURO FROM Tab_cli WHERE ID = :ID"),
        {{QStringLiteral("ID"), customer}});
    return q.next() ? q.value(QStringLiteral("RAPP_PUNTI_EURO")).toDouble() : 0;
}

// Writes a header and ten lines with fixed values. The customer and the article are both number 1,
// the records that creaAnagrafiche provides if they are missing.
void TDmTouchTables::scriviVenditaProva(int numero, int tipo)
{
    const QDateTime now = SystemClock::now();
    QVariantMap t {
        {QStringLiteral("PROGRESSIVO"), numero},
        {QStringLiteral("FRAZIONAMENTO"), 1},
        {QStringLiteral("NTAVOLO"), 1},
        {QStringLiteral("CASSA"), 1},
        {QStringLiteral("DATAINSERIMENTO"), now},
        {QStringLiteral("FLAGSTATO"), 0},
        {QStringLiteral("NSALA"), 0},
        {QStringLiteral("OPERATORE"), 1},
        {QStringLiteral("IMPORTO"), 385.0},
        {QStringLiteral("IMPBADGE"), 0.0},
        {QStringLiteral("IMPBUONO"), 0.0},
        {QStringLiteral("IMPTICKET"), 0.0},
        {QStringLiteral("IMPEURO"), 0.0},
        {QStringLiteral("DATAEMISSIONEDOC"), now},
        {QStringLiteral("SCONTO"), 0.0},
        {QStringLiteral("IMPORTOSCONTATO"), 1.0},
        {QStringLiteral("IVA"), 4.0},
        {QStringLiteral("FL_CHIUSURA"), QStringLiteral("N")},
        {QStringLiteral("IMPORTONETTO"), 422.5},
        {QStringLiteral("IMPCONTANTI"), 422.5},
        {QStringLiteral("IMPCARTACREDITO"), 0.0},
        {QStringLiteral("IMPMANCIA"), 0.0},
        {QStringLiteral("MAGGIORAZIONEPERC"), 10.0},
        {QStringLiteral("MAGGIORAZIONEIMP"), 38.5},
        {QStringLiteral("CLIENTEINTESTA"), 1},
        {QStringLiteral("CLIENTEBADGE"), 0},
        {QStringLiteral("NUMEROBADGE"), 0},
        {QStringLiteral("CLIENTEBUONO"), 0},
        {QStringLiteral("SUBTOTALE"), 422.5},
        {QStringLiteral("TIPOCONTO"), QStringLiteral("NO")},
        {QStringLiteral("RESTO"), 0.0},
        {QStringLiteral("NR_OPNONSTAMPATE"), 0},
        {QStringLiteral("DOCUMENTOSTAMPATO"), QStringLiteral("S")},
        {QStringLiteral("TIPODOCUMENTO"),
            tipo == ContoProva ? QStringLiteral("CP") : QStringLiteral("RI")},
    };
    // A test bill carries no receipt number, so the column is left out of its insert altogether.
    if (tipo != ContoProva)
        t.insert(QStringLiteral("NUMERORICEVUTA"), 999);
    // Header and lines share one transaction, committed after the last line, so a sale with only
    // some of its lines is not committed.
    Transaction tx(m_db);
    RowWrite::insertRow(
        m_db, QStringLiteral("Venditat"), existing(m_db, QStringLiteral("Venditat"), t));
    // Line i has quantity i at price i, so the lines add up to 1 + 4 + 9 + ... + 100 = 385, the
    // IMPORTO of the header.
    for (int i = 1; i <= 10; ++i) {
        QVariantMap d {
            {QStringLiteral("PROGRESSIVO"), numero},
            {QStringLiteral("FRAZIONAMENTO"), 1},
            {QStringLiteral("RIGA"), i},
            {QStringLiteral("ARTICOLO"), 1},
            {QStringLiteral("QTAORDINATA"), double(i)},
            {QStringLiteral("PREZZOUNITARIO"), double(i)},
            {QStringLiteral("DESCRIZIONE"), QStringLiteral("Articolo prova")},
            {QStringLiteral("FLAGST"), 1},
            {QStringLiteral("IVA"), 10.0},
            {QStringLiteral("NR_FATT_MOLT"), 1},
        };
        // The audit fields are added before the filter, so those the table does not have are
        // dropped with the rest.
        AuditStamp::addTo(d, m_db, QStringLiteral("Venditad"));
        RowWrite::insertRow(
            m_db, QStringLiteral("Venditad"), existing(m_db, QStringLiteral("Venditad"), d));
    }
    tx.commit();
}

// Makes sure the article and the customer named by the sample sale exist. A record that already
// has ID 1 is left untouched, whatever it contains.
void TDmTouchTables::creaAnagrafiche()
{
    // Each sample row on its own: one that cannot be written is left out.
    const auto create = [this](const QString &table, const QVariantMap &row) {
        try {
            if (count(m_db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = 1").arg(table), {})
                > 0)
                return;
            RowWrite::insertRow(m_db, table, existing(m_db, table, row));
        } catch (const std::exception &e) {
            // The failure is only logged: the test print goes on without that record.
            qWarning("prelvo::TDmTouchTables: %s", e.what());
        }
    };
    create(QStringLiteral("Tab_arti"),
        {{QStringLiteral("ID"), 1},
            {QStringLiteral("DESCRIZIONE"), QStringLiteral("ARTICOLO PROVA")},
            {QStringLiteral("DESCRIZIONEBREVE"), QStringLiteral("ARTICOLO PROVA")},
            {QStringLiteral("PREZZOSTANDARD"), 1.0},
            {QStringLiteral("FLAGLT"), QStringLiteral("N")}, {QStringLiteral("IVA"), 10.0}});
    create(QStringLiteral("Tab_cli"),
        {{QStringLiteral("ID"), 1},
            {QStringLiteral("RAGIONESOCIALE"), QStringLiteral("CLIENTE DI PROVA S.R.L.")},
            {QStringLiteral("VIA"), QStringLiteral("VIA DELLE PROVE 1")},
            {QStringLiteral("COMUNE"), QStringLiteral("PROVAVILLE")},
            {QStringLiteral("PROVINCIA"), QStringLiteral("PV")},
            {QStringLiteral("CAP"), QStringLiteral("00000")},
            {QStringLiteral("PIVA"), QStringLiteral("00000000000")}});
}

// Removes header, lines and variants in one transaction, so a failure part way does not commit a
// header without its lines or the reverse. It does not ask; the confirmation belongs to
// StampaDocumentoProva.
void TDmTouchTables::CancellaVendita(int numero)
{
    const QVariantMap key {{QStringLiteral("P"), numero}};
    Transaction tx(m_db);
    m_db.exec(
        QStringLiteral("DELETE FROM Venditat WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1"), key);
    m_db.exec(
        QStringLiteral("DELETE FROM Venditad WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1"), key);
    // The lines' variants go with them, or a later sale of the same number would
    // print them.
    m_db.exec(
        QStringLiteral("DELETE FROM M_Varianti WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1"), key);
    tx.commit();
}

// Loads the sale and sends it to the output the settings call for. A missing sale or one without
// lines ends quietly, while an unready port is reported through the prompter. Neither throws, so
// the caller carries on with its cleanup.
void TDmTouchTables::stampaVendita(int numero)
{
    if (!EsisteVendita(numero))
        return;
    m_stampa->OpenSaleForPrint(numero);
    if (m_stampa->tblVenditad().isEmpty())
        return;
    // Read on each print, so choices saved by the wizard since the last test take effect.
    const IniFile backOffice(m_fileIni.GetIniCuvodesk());
    m_printers->LoadDocPrinterSettings(backOffice, m_portaRicevuta.get(), m_db);
    m_printers->LoadCPPrinterSettings(backOffice, m_portaConto.get(), m_db);
    const IniFile sale(m_fileIni.saleIniPath());
    // With RicevutaInStampante set, the document goes through a page report and the raw ports
    // further down are not used.
    if (sale.readBool(QStringLiteral("Generale"), QStringLiteral("RicevutaInStampante"))) {
        // Upper-cased before comparing, so "pers1" selects the PERS1 layout. An empty value or
        // CUSTOM selects the A5 one, and a name that is neither returns without printing.
        const QString pers = m_printers->docPrinter().Personalizzazione.toUpper();
        const bool a5 = pers.isEmpty() || pers == QLatin1String("CUSTOM");
        if (!a5 && pers != QLatin1String("PERS1"))
            return;
        // Checked only on the page path, so raw printing works without page devices.
        if (!m_pageDevices)
            throw OperationError(QStringLiteral(
                "prelvo::TDmTouchTables.StampaDocumentoProva: nessuna stampante di pagina per la "
                "ricevuta"));
        Table articoli(&m_db, QStringLiteral("Tab_arti"));
        Table locale(&m_db, QStringLiteral("Cliente"));
        Table clienti(&m_db, QStringLiteral("Tab_cli"));
        for (Table *t : {&articoli, &locale, &clienti})
            t->open();
        // Positions the table on record 1 before it is handed to the report, which receives the
        // table and not a key.
        locale.findKey({1});
        const TRpRicevutaInput input {
            m_stampa->qryVenditat(), m_stampa->tblVenditad(), articoli, locale, clienti};
        if (a5)
            StampaRicevutaA5(*m_stampa, input, backOffice, *m_pageDevices, m_pageDestination);
        else
            StampaRicevutaPers1(*m_stampa, input, backOffice, *m_pageDevices, m_pageDestination);
        return;
    }
    SaleDocumentInput input;
    input.sale = &m_stampa->qryVenditat();
    input.lines = &m_stampa->tblVenditad();
    // A test bill goes to the test-bill printer, any other document to the receipt one.
    const bool contoProva
        = m_stampa->qryVenditat().value(QStringLiteral("TIPODOCUMENTO")).toString()
        == QLatin1String("CP");
    // Only the printer this document needs is checked, so a wrong port for the other kind does not
    // block the test.
    if (!(contoProva ? m_printers->CPPrinterReady() : m_printers->DocPrinterReady())) {
        m_prompter.Errore(contoProva
                ? QStringLiteral("ATTENZIONE!!!\n\rCOM Stampante Conto prova errata.")
                : QStringLiteral("ATTENZIONE!!!\n\rCOM Stampante Ric./Fatt. errata"));
        return;
    }
    // Has to be set before PrintSaleDocument, because the new-sheet prompt reads it to find the
    // port in use.
    m_contoProva = contoProva;
    // Settings, timer and port must all be chosen for the same kind of document; the two kinds
    // have separate values for each.
    m_printers->UsePrinterSettings(contoProva ? DocPrinter::Bill : DocPrinter::Documents);
    if (contoProva)
        m_printers->ResetCPPrintTimer(*m_timer);
    else
        m_printers->ResetDocPrintTimer(*m_timer);
    m_printer->PrintSaleDocument(input, contoProva ? *m_portaConto : *m_portaRicevuta, *m_timer);
}

// Keeps the pointer without taking ownership, so the devices must outlive the page prints made
// with them. Passing null makes a page receipt fail with an OperationError.
void TDmTouchTables::ImpostaStampaPagina(
    ReportDevices *devices, const ReportDestination &destination)
{
    m_pageDevices = devices;
    m_pageDestination = destination;
}

// The kind matters only when the sample sale is written here. If the number already exists, the
// stored sale is printed and its own TIPODOCUMENTO decides the printer.
void TDmTouchTables::StampaDocumentoProva(int numero, int tipo)
{
    // Must be read before the sample is written: afterwards the number would exist in either case,
    // and the cleanup could not tell a real sale from the sample.
    const bool existed = EsisteVendita(numero);
    if (!existed) {
        scriviVenditaProva(numero, tipo);
        creaAnagrafiche();
    }
    // A sale written by this call is deleted without a question. One that was there before is
    // deleted only after the user confirms, and a "No" keeps it.
    const auto remove = [&] {
        if (!existed) {
            CancellaVendita(numero);
            return;
        }
        if (m_prompter.Conferma(
                QStringLiteral("La stampa di prova si basa sul movimento di vendita %1 che esiste "
                               "già nei dati.\rSi conferma la cancellazione definitiva del "
                               "movimento %2 dai dati? Premere Sì per cancellare oppure No per "
                               "conservare il movimento.")
                    .arg(numero)
                    .arg(numero)))
            CancellaVendita(numero);
    };
    // The cleanup also runs when printing throws, so a failed test does not leave the sample sale
    // in the data. The error is then passed on to the caller.
    try {
        stampaVendita(numero);
    } catch (...) {
        remove();
        throw;
    }
    remove();
}

} // namespace prelvo
