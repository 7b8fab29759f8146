/*
 * Searches the printed sales into an in-memory list and prints one of them again on the documents
 * printer, showing its totals on the customer display. CercaDocumenti turns the date texts into
 * limits, lets SelezionaDocumentiStampati run the query and copies the rows, with a lire amount
 * added, into m_righe. StampaDocumento works from the two key numbers it is given, not from the
 * list's current row. The printer port and timer must be set before it is called; the display is
 * optional.
 */
#include "TDmRistampaDocumento.h"

#include "CustomerDisplay.h"
#include "Database.h"
#include "DbError.h"
#include "DeskSaleDocuments.h"
#include "MemTable.h"
#include "OperationError.h"
#include "PrintedSales.h"
#include "SaleDocumentPrinter.h"
#include "TDeskPrompter.h"
#include "Utility.h"

#include <QDate>
#include <QLocale>
#include <QSqlQuery>
#include <stdexcept>

namespace desk {

namespace {
QDate data(const QString &testo)
{
    // A text that cannot be read gives a null date, whatever ReadShortDate left in d: DataValida
    // reports it as invalid and CercaDocumenti passes it on as an open limit.
    QDate d;
    return ReadShortDate(testo.trimmed(), d) ? d : QDate();
}

QString migliaia(double valore)
{
    // Italian format whatever the machine's locale: 12345.6 becomes "12.345,60".
    return QLocale(QLocale::Italian, QLocale::Italy).toString(valore, 'f', 2);
}
} // namespace

TDmRistampaComanda::TDmRistampaComanda(
    Database &db, DeskSaleDocuments &documenti, TDeskPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_documenti(documenti)
    , m_prompter(prompter)
    , m_righe(std::make_unique<MemTable>())
{
    m_righe->addField(QStringLiteral("PROGRESSIVO"), FieldKind::Long);
    m_righe->addField(QStringLiteral("FRAZIONAMENTO"), FieldKind::Long);
    m_righe->addField(QStringLiteral("TAVOLO"), FieldKind::Long);
    m_righe->addField(QStringLiteral("DESCRI_CAMERIERE"), FieldKind::Alpha, 60);
    m_righe->addField(QStringLiteral("IMPORTONETTO"), FieldKind::Number);
    m_righe->addField(QStringLiteral("DATAINSERIMENTO"), FieldKind::Timestamp);
    m_righe->addField(QStringLiteral("IMPORTONETTOLIRE"), FieldKind::Number);
    m_righe->open();
}

TDmRistampaComanda::~TDmRistampaComanda() = default;

bool TDmRistampaComanda::DataValida(const QString &testo)
{
    return data(testo).isValid();
}

bool TDmRistampaComanda::CercaDocumenti(int numero, int tavolo, const QString &dataFine,
    const QString &dataInizio, int ultimi, int cameriere)
{
    // The rate is read inside the callback handed to the selection and starts at 0, so the lire
    // column depends on that callback having run. With a rate of 1936.27, a net amount of 10 gives
    // 19362.7.
    double cambio = 0;
    const std::optional<QList<RistampaRiga>> righe = SelezionaDocumentiStampati(m_db,
        {.numero = numero,
            .tavolo = tavolo,
            .cameriere = cameriere,
            .ultime = ultimi,
            .dal = data(dataInizio),
            .al = data(dataFine)},
        {QStringLiteral("TDmRistampaComanda"), QStringLiteral("CercaDocumenti"),
            [this](const QString &testo) { m_prompter.showError(testo); }},
        [this, &cambio](QList<RistampaRiga> &) { cambio = CambioLireEuro(m_db); });
    if (!righe)
        return false;
    // Reached only with a result, so a search that returns nothing leaves the earlier rows in
    // place.
    m_righe->emptyTable();
    for (const RistampaRiga &r : *righe) {
        m_righe->append();
        m_righe->setValue(QStringLiteral("PROGRESSIVO"), r.PROGRESSIVO);
        m_righe->setValue(QStringLiteral("FRAZIONAMENTO"), r.FRAZIONAMENTO);
        m_righe->setValue(QStringLiteral("TAVOLO"), r.TAVOLO);
        m_righe->setValue(QStringLiteral("DESCRI_CAMERIERE"), r.DESCRI_CAMERIERE);
        m_righe->setValue(QStringLiteral("IMPORTONETTO"), r.IMPORTONETTO);
        m_righe->setValue(QStringLiteral("DATAINSERIMENTO"), r.DATAINSERIMENTO);
        m_righe->setValue(QStringLiteral("IMPORTONETTOLIRE"), r.IMPORTONETTO * cambio);
        m_righe->post();
    }
    m_righe->first();
    return true;
}

void TDmRistampaComanda::StampaDocumento(int progressivo, int frazionamento)
{
    QSqlQuery v = m_db.exec(QStringLiteral("SELECT IMPORTONETTO, IMPCONTANTI FROM Venditat WHERE "
                                           "PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}});
    if (!v.next())
        return;
    // The totals go to the display before the printer is checked, so they appear even when a
    // missing port or timer then raises the failure.
    if (m_display)
        m_display->ShowCustomerDisplay(QStringLiteral("Tot. Euro: ")
                + migliaia(v.value(QStringLiteral("IMPORTONETTO")).toDouble())
                + QStringLiteral(" / "),
            QStringLiteral("Contanti Euro: ")
                + migliaia(v.value(QStringLiteral("IMPCONTANTI")).toDouble()),
            m_portaDisplay);
    if (!m_porta || !m_timer)
        throwFailure(QStringLiteral("TDmRistampaComanda"), QStringLiteral("StampaDocumento"),
            QStringLiteral("stampante documenti non configurata"));
    SaleDocumentPrinter &printer = m_documenti.printer();
    printer.newSheetPrompt = [this] {
        m_prompter.showInformation(
            QStringLiteral("Inserire un foglio nuovo nella stampante e premere OK"));
    };
    const SaleDocumentInput in = m_documenti.SaleInput(progressivo, frazionamento);
    // Only a line list that is present and empty ends here; a null one goes on to the printer.
    if (in.lines && in.lines->isEmpty())
        return;
    DeskDocumentSwitches sw;
    sw.fromSaleLines = true;
    sw.variantsApart = true;
    m_documenti.PrintSaleDocument(in, sw, *m_porta, *m_timer);
}

bool TDmRistampaComanda::StampaInCorso() const
{
    return m_documenti.printer().busy();
}

QString TDmRistampaComanda::Descrizione(int catalogo, const QString &codice) const
{
    bool ok = false;
    const int id = codice.trimmed().toInt(&ok);
    if (!ok || id == 0 || (catalogo != 37 && catalogo != 38))
        return QStringLiteral("....");
    // A table name cannot be a bound parameter, so it is put into the SQL text; the check above
    // leaves just these two names to choose from, while the id is bound.
    const QString tabella
        = catalogo == 37 ? QStringLiteral("T_tavolo") : QStringLiteral("T_operatore");
    try {
        QSqlQuery q
            = m_db.exec(QStringLiteral("SELECT DESCRIZIONE FROM %1 WHERE ID = :ID").arg(tabella),
                {{QStringLiteral("ID"), id}});
        if (q.next())
            return q.value(QStringLiteral("DESCRIZIONE")).toString().toLower();
    } catch (const DbError &) {
        // The label only names the code.
    }
    return QStringLiteral("....");
}

} // namespace desk
