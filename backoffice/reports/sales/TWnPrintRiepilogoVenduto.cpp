/*
 * Builds the dialog for the summary of goods sold and sends its result to one of three outputs.
 * Parameters turns the edits and check boxes into one record, and Execute hands that record to the
 * page report or, with the bill printer box ticked, to a text print on the printer port or the
 * fiscal driver. The text print, its port and the default driver are members, so they outlive the
 * call that starts them.
 */
#include "TWnPrintRiepilogoVenduto.h"

#include "DeskLookups.h"
#include "FiscalJobFileDriver.h"
#include "IniFile.h"
#include "IniSections.h"
#include "OperationError.h"
#include "PrinterPort.h"
#include "ProgramFolder.h"
#include "TDeskPrompter.h"
#include "TDmRpRiepilogoVenduto.h"
#include "TFRM_READART.h"
#include "TRpRiepilogoVenduto.h"
#include "TSoldTextPrint.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <stdexcept>

TWnPrintRiepilogoVenduto::TWnPrintRiepilogoVenduto(Database *db, IniFile *ini, QWidget *parent)
    : TWnReportDialog(QStringLiteral("Stampa riepilogativa del venduto"), HelpContext, parent)
    , m_db(db)
    , m_ini(ini)
{
    setObjectName(QStringLiteral("WnPrintRiepilogoVenduto"));
    m_period = FormBase::AddPeriod(form(), QStringLiteral("00.00"));
    // The article is looked up in the article search, not in a catalogue table.
    m_fields[0] = addRows(
        {FormBase::ColumnDecodeRow(QStringLiteral("Articolo"), QStringLiteral("ARTICOLO"), 1, 4)},
        true, [this](int) {
            // Zeroed before the search opens, so that a nonzero id afterwards can only come from
            // this search; an abandoned one leaves the edit as it was.
            lookups().results().FoundArticleId = 0;
            TFRM_READART &search = lookups().ReadArt();
            search.exec();
            const int found = lookups().results().FoundArticleId;
            if (found != 0 && QString::number(found) != m_fields[0]->text()) {
                m_fields[0]->setText(QString::number(found));
                DecodeFields(1);
            }
            m_fields[0]->setFocus();
        }).edit(QStringLiteral("ARTICOLO"));
    m_fields[1] = FormBase::AddMerchClassDecode(*this, form(), 2);
    const FormBase::FormFields made = addRows(
        {
            FormBase::ColumnDecodeRow(
                QStringLiteral("Operatore"), QStringLiteral("OPERATORE"), 3, 38),
            FormBase::ColumnDecodeRow(QStringLiteral("Sala"), QStringLiteral("SALA"), 4, 36),
            FormBase::OptionRow(QStringLiteral("Media tempo evasione"), QStringLiteral("TEMPO")),
            FormBase::OptionRow(
                QStringLiteral("Calcola % maturato per cameriere"), QStringLiteral("MATURATO")),
            FormBase::OptionRow(QStringLiteral("Usa stampante conti"), QStringLiteral("CONTI")),
            FormBase::OptionRow(QStringLiteral("Stampa su CRF"), QStringLiteral("CRF")),
        },
        true);
    // The index is one less than the row number: row 3 is m_fields[2] and row 4 is m_fields[3],
    // while decodeLabel takes the row number itself.
    m_fields[2] = made.edit(QStringLiteral("OPERATORE"));
    m_fields[3] = made.edit(QStringLiteral("SALA"));
    for (QLineEdit *e : m_fields)
        e->setToolTip(QStringLiteral("Sceglierne uno o nessuno per prenderli tutti"));

    m_tempo = made.check(QStringLiteral("TEMPO"));
    m_tempo->setVisible(m_ini
        && m_ini->readBool(
            IniSections::Personalizzazioni, QStringLiteral("CalcolaMediaTempoEvasione"), false));
    m_maturato = made.check(QStringLiteral("MATURATO"));
    // Hidden even when the setting allows it, because no waiter is entered yet;
    // waiterOrRoomChanged shows it.
    m_maturato->setVisible(false);
    m_maturatoPerCam = m_ini
        && m_ini->readBool(
            IniSections::Personalizzazioni, QStringLiteral("CalcolaMaturatoPerCam"), false);
    m_usaConti = made.check(QStringLiteral("CONTI"));
    m_crf = made.check(QStringLiteral("CRF"));
    m_crf->setVisible(false);
    // textChanged also fires when code sets the text, so a waiter put there by a search counts
    // like a typed one.
    connect(m_fields[2], &QLineEdit::textChanged, this, [this] { waiterOrRoomChanged(); });
    connect(m_fields[3], &QLineEdit::textChanged, this, [this] { waiterOrRoomChanged(); });
    connect(m_usaConti, &QCheckBox::toggled, this, [this] { usaContiChanged(); });
}

TWnPrintRiepilogoVenduto::~TWnPrintRiepilogoVenduto() = default;

// Shows the accrued share box while the waiter edit has text. Clearing the waiter also removes the
// tick, so that it does not come back unseen with the next waiter.
void TWnPrintRiepilogoVenduto::waiterOrRoomChanged()
{
    if (!m_maturatoPerCam)
        return;
    const bool show = !m_fields[2]->text().isEmpty();
    m_maturato->setVisible(show);
    if (!show)
        m_maturato->setChecked(false);
}

// Disabled and hidden boxes keep their tick, so leaving the bill printer brings the earlier
// choices back. A tick left on the hidden CRF box does no harm, since Execute reads it only in the
// bill printer branch.
void TWnPrintRiepilogoVenduto::usaContiChanged()
{
    const bool conti = m_usaConti->isChecked();
    previewButton()->setEnabled(!conti);
    m_tempo->setEnabled(!conti);
    m_maturato->setEnabled(!conti);
    m_crf->setVisible(conti);
}

TDatiStampaRiepilogoVenduto TWnPrintRiepilogoVenduto::Parameters()
{
    const QDate inizio = checkedDate(m_period.fromDate);
    const QDate fine = checkedDate(m_period.toDate);
    const auto oraIni = readTime(m_period.fromTime->text());
    const auto oraFine = readTime(m_period.toTime->text());
    // The focus goes to the first bad time: the start if that failed, otherwise the end.
    if (!oraIni || !oraFine) {
        (oraIni ? m_period.toTime : m_period.fromTime)->setFocus();
        throw RefusedError(QStringLiteral("ATTENZIONE !!!\n\rOra errata o mancante"));
    }
    TDatiStampaRiepilogoVenduto d;
    d.DataInizio = QDateTime(inizio, *oraIni);
    // The end takes in the whole typed minute: 23.59 becomes 23:59:59, so a sale at 23:59:30 is
    // still counted.
    d.DataFine = QDateTime(fine, oraFine->addSecs(59));
    // An empty edit gives 0 here, as it does for waiter and room below.
    d.Articolo = m_fields[0]->text().toInt();
    d.ClasseDa = m_fields[1]->text().trimmed();
    // The class becomes a range: 030000 runs up to 039999, so a group takes in the classes below
    // it.
    d.ClasseA = ClassUpperBound(d.ClasseDa);
    d.Cameriere = m_fields[2]->text().toInt();
    d.Sala = m_fields[3]->text().toInt();
    // isVisible is false until the dialog itself is on screen, so these two options count only on
    // an open dialog, and a hidden box never does.
    d.MediaTempoEvasione = m_tempo->isVisible() && m_tempo->isChecked();
    d.PercMaturato = m_maturato->isVisible() && m_maturato->isChecked();
    d.NomeCameriere = decodeLabel(3)->text();
    d.NomeSala = decodeLabel(4)->text();
    return d;
}

void TWnPrintRiepilogoVenduto::Execute(int tag)
{
    // Comes first because the code below dereferences m_db; a null database ends here with an
    // error naming this method.
    checkArchive(m_db, "TWnPrintRiepilogoVenduto.Execute");
    const TDatiStampaRiepilogoVenduto d = Parameters();
    TDmRpRiepilogoVenduto data(*m_db, *m_db);
    if (m_usaConti->isChecked()) {
        // The constructor accepts null settings, but the text print needs a reference to them.
        if (!m_ini)
            throw OperationError(
                QStringLiteral("TWnPrintRiepilogoVenduto.Execute: impostazioni non disponibili"));
        const QString gruppo = decodeLabel(2)->text();
        m_textPrint = std::make_unique<TSoldTextPrint>(*m_db, *m_ini, prompter());
        // A print that stops half way says why.
        connect(m_textPrint.get(), &TSoldTextPrint::finished, this, [this](const QString &error) {
            if (!error.isEmpty())
                prompter().showError(error);
        });
        if (m_crf->isChecked()) {
            // A driver given through setFiscalDriver wins; otherwise the default is made at the
            // first fiscal print and reused afterwards.
            if (!m_driver) {
                m_ownDriver = std::make_unique<FiscalJobFileDriver>(
                    ProgramFolder::pathWithSlash() + QStringLiteral("ElaManager"));
                m_driver = m_ownDriver.get();
            }
            m_textPrint->PrintSoldOnFiscal(data, d, *m_driver, m_ini->fileName(), gruppo);
            return;
        }
        // The previous text print was destroyed when m_textPrint was replaced above, so the old
        // port can go now without a print still holding it.
        m_port = std::make_unique<PrinterPort>();
        m_textPrint->PrintSoldAsText(data, d, *m_port, gruppo);
        return;
    }
    // The tag matters only for the page report; both bill printer branches have returned by now.
    sendPages(TRpRiepilogoVenduto::Execute(data, d, listingOptions()), tag, false);
}
