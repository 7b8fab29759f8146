/*
 * Builds the dialog for the takings summary, reads its edits into one record and prints from it.
 * Buttons and context menu all end in Stampa, which has Parametri check the input first and then
 * goes to the bill or fiscal printer through a data module, or picks one of three page reports and
 * a preview or printer destination. The customisation read at opening decides both which boxes are
 * offered and which report runs. In the constructor the build steps fill the widget pointers that
 * the signal, period and control steps use, so they have to come first.
 */
#include "TWnPrintRiepIncassi.h"

#include "CheckedStrToDate.h"
#include "FormBase.h"
#include "IniFile.h"
#include "OperationError.h"
#include "PrintMenu.h"
#include "RiepilogoIncassi.h"
#include "StatusHint.h"
#include "SystemClock.h"
#include "SystemReportDevices.h"
#include "TDeskPrompter.h"
#include "TDmPrintRiepilogoIncassi.h"
#include "TRpRiepIncassi.h"
#include "TRpRiepIncassiBrov.h"
#include "TRpRiepIncassiIVA.h"
#include "TakingsDeskSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

const QString Sezione = QStringLiteral("Stampa Riepilogo Incassi");
const QString OraErrata = QStringLiteral("ATTENZIONE !!!\n\rOra errata o mancante");

// "hh.nn" as the time edits show it.
QString testoOra(const QTime &t)
{
    return t.toString(QStringLiteral("hh.mm"));
}

// Takes one or two hour digits, a dot or colon and two minute digits, with spaces allowed around
// them. Text of another shape and values out of range, such as 24.61, both give an invalid QTime,
// so callers need only test isValid.
QTime oraDaTesto(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[.:](\\d{2})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    return QTime(m.captured(1).toInt(), m.captured(2).toInt());
}

// A tool button of FormBase whose hint shows in the status bar too.
QPushButton *bottone(QWidget *parent, QBoxLayout *layout, const QString &name, const QString &text,
    const QString &hint, int tag)
{
    QPushButton *b = FormBase::AddButton(parent, layout, name, text, hint, tag);
    b->setStatusTip(hint);
    return b;
}

} // namespace

TWnPrintRiepIncassi::TWnPrintRiepIncassi(Database *cuvo, IniFile *settingsIni, QWidget *parent)
    : TDataForm(parent)
    , m_cuvo(cuvo)
    , m_settingsIni(settingsIni)
{
    setObjectName(QStringLiteral("WnPrintRiepIncassi"));
    setWindowTitle(QStringLiteral("Stampa riepilogo incassi"));
    setHelpContext(4000);

    QString ora;
    // Without settings both texts stay empty: no customisation applies and proponiPeriodo falls
    // back to the plain day.
    if (settingsIni) {
        m_personalizzazione
            = settingsIni->readString(Sezione, QStringLiteral("Personalizzazione")).trimmed();
        ora = settingsIni->readString(Sezione, QStringLiteral("Ora")).trimmed();
    }

    auto *col = new QVBoxLayout(this);
    QPushButton *esci = buildToolPanel(col);
    col->addLayout(buildSelection());
    buildChecks(col, m_personalizzazione == QLatin1String("BROV"));
    QLabel *hint = newStatusHint(this);
    col->addWidget(hint);
    setStatusPanel(hint);
    connectSignals(esci);
    proponiPeriodo(ora);
    // Called once by hand, because the toggle signal fires only on a change and the opening state
    // has to be set too.
    aggiornaControlli();
}

QPushButton *TWnPrintRiepIncassi::buildToolPanel(QVBoxLayout *col)
{
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    m_anteprima = bottone(panel, tools, QStringLiteral("SbStampa"), QStringLiteral("Anteprima"),
        QStringLiteral("Anteprima"), 0);
    m_stampa = bottone(panel, tools, QStringLiteral("SpeedButton2"), QStringLiteral("Stampa"),
        QStringLiteral("Stampa"), 1);
    tools->addStretch(1);
    QPushButton *guida = bottone(panel, tools, QStringLiteral("SpeedButton9"),
        QStringLiteral("Guida"), QStringLiteral("Guida in linea"), 2);
    guida->setEnabled(false); // the help file is not part of this installation
    QPushButton *esci = bottone(panel, tools, QStringLiteral("SpeedButton1"),
        QStringLiteral("Esci"), QStringLiteral("uscita dalla funzione"), 2);
    col->addWidget(panel);
    return esci;
}

QGridLayout *TWnPrintRiepIncassi::buildSelection()
{
    auto *grid = new QGridLayout;
    using FormBase::FormField;
    // The period (proposed at opening), each date with its time beside it, then the user.
    const auto placed
        = [](FormField f, int row, int column, const char *name, const QString &hint) {
              f.row = row;
              f.column = column;
              f.name = QLatin1String(name);
              f.field = f.name;
              f.hint = hint;
              return f;
          };
    FormField from = placed(FormBase::DateRow(QStringLiteral("Periodo dal"), {}, {}, false), 0, 0,
        "DEInizio", QStringLiteral("Data inizio periodo"));
    FormField to = placed(FormBase::DateRow(QStringLiteral("al"), {}, {}, false), 1, 0, "DEFine",
        QStringLiteral("Data fine periodo"));
    from.width = to.width = 0;
    FormField user = FormBase::TextRow(2, 0, QStringLiteral("Utente"), {}, 2);
    const FormBase::FormFields made = FormBase::LayOutFields(this, grid, nullptr,
        {
            from,
            placed(
                FormBase::TimeRow({}, {}), 0, 2, "MeOraIni", QStringLiteral("Ora inizio periodo")),
            to,
            placed(
                FormBase::TimeRow({}, {}), 1, 2, "MeOraFine", QStringLiteral("Ora fine periodo")),
            placed(user, 2, 0, "EtUtente",
                QStringLiteral("Selezionare un utente o nessuno per considerarli tutti")),
        });
    m_inizio = made.edit(QStringLiteral("DEInizio"));
    m_oraIni = made.edit(QStringLiteral("MeOraIni"));
    m_fine = made.edit(QStringLiteral("DEFine"));
    m_oraFine = made.edit(QStringLiteral("MeOraFine"));
    m_utente = made.edit(QStringLiteral("EtUtente"));
    // The hint is reused as status tip, so that the status panel shows it as well as the tool tip.
    for (QLineEdit *e : {m_inizio, m_oraIni, m_fine, m_oraFine, m_utente})
        e->setStatusTip(e->toolTip());
    // The mask fixes the dot and makes just the first digit optional. It does not limit the
    // values, so 29.75 can be typed and leggiOra has to refuse it.
    for (QLineEdit *t : {m_oraIni, m_oraFine})
        t->setInputMask(QStringLiteral("90.00;_"));
    FormBase::TypeUpperCase(m_utente);
    // The third argument numbers the decode row and is the same number descrizione uses to find
    // its label: 2 for the room and 1 for the operator. Change them together with the calls in
    // Parametri.
    m_cassa = decodeField(grid, 3, 3, 3, QStringLiteral("Cassa"),
        QStringLiteral("Selezionare una cassa o nessuna per considerarle tutte"));
    m_sala = decodeField(grid, 4, 2, 36, QStringLiteral("Sala"),
        QStringLiteral("Selezionare una sala o nessuna per considerarle tutte"));
    m_operatore = decodeField(grid, 5, 1, 38, QStringLiteral("Operatore"),
        QStringLiteral("Selezionare un operatore o nessuno per considerarli tutti"));
    return grid;
}

void TWnPrintRiepIncassi::buildChecks(QVBoxLayout *col, bool brov)
{
    using FormBase::OptionRow;
    auto *options = new QGridLayout;
    const FormBase::FormFields made = FormBase::LayOutFields(this, options, nullptr,
        {
            OptionRow(QStringLiteral("Stampa un foglio per giorno"), QStringLiteral("CbFlag"),
                QStringLiteral("CbFlag"), 0, 0, 1),
            OptionRow(QStringLiteral("Visualizza Imposte IVA"), QStringLiteral("CbAliquote"),
                QStringLiteral("CbAliquote"), 1, 0, 1),
            OptionRow(QStringLiteral("Usa stampante conti"), QStringLiteral("ChkUsaStampanteConti"),
                QStringLiteral("ChkUsaStampanteConti"), 2, 0, 1),
            OptionRow(QStringLiteral("Stampa su CRF"), QStringLiteral("chkCRF"),
                QStringLiteral("chkCRF"), 3, 0, 1),
        });
    m_perGiorno = made.check(QStringLiteral("CbFlag"));
    m_aliquote = made.check(QStringLiteral("CbAliquote"));
    m_conti = made.check(QStringLiteral("ChkUsaStampanteConti"));
    m_crf = made.check(QStringLiteral("chkCRF"));
    col->addLayout(options);
    m_crf->setVisible(false);
    // This customisation has its own report, which Stampa picks without looking at the VAT box,
    // and Parametri ignores the per-day box for it; hence neither is offered.
    if (brov) {
        m_perGiorno->setVisible(false);
        m_aliquote->setVisible(false);
    }
}

void TWnPrintRiepIncassi::connectSignals(QPushButton *esci)
{
    const PrintMenu menu(this);
    menu.menu->setObjectName(QStringLiteral("PopupMenu1"));
    m_menuAnteprima = menu.preview;
    m_menuAnteprima->setProperty("Tag", 0);
    menu.print->setProperty("Tag", 1);
    // With this policy a right click lists the actions that belong to the dialog.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // One handler for buttons and menu entries: the sender's Tag says preview or print.
    const auto run = [this](int tag) {
        // Stampa throws for refused input as well as for failures, and an exception must not leave
        // a Qt slot. It is caught here and reported; code that calls Stampa directly gets the
        // exception itself.
        try {
            Stampa(tag);
        } catch (...) {
            DatasetErrors::report(this, errorHandler());
        }
    };
    // Each connection keeps its own copy of run, which holds only the dialog pointer, so it stays
    // valid after this method returns.
    connect(m_anteprima, &QPushButton::clicked, this, [run] { run(0); });
    connect(m_stampa, &QPushButton::clicked, this, [run] { run(1); });
    connect(m_menuAnteprima, &QAction::triggered, this, [run] { run(0); });
    connect(menu.print, &QAction::triggered, this, [run] { run(1); });
    connect(menu.back, &QAction::triggered, this, &QDialog::reject);
    connect(esci, &QPushButton::clicked, this, &QDialog::reject);
    // Sheets per day cover whole days, so the times are of no use then. They are only hidden:
    // their text remains, and Parametri still checks it.
    connect(m_perGiorno, &QCheckBox::toggled, this, [this](bool on) {
        m_oraIni->setVisible(!on);
        m_oraFine->setVisible(!on);
    });
    connect(m_conti, &QCheckBox::toggled, this, [this] { aggiornaControlli(); });
}

void TWnPrintRiepIncassi::proponiPeriodo(const QString &ora)
{
    // The proposed period: today, or the business day that began yesterday at Ora.
    const QDate oggi = SystemClock::today();
    const QTime inizioGiorno = oraDaTesto(ora);
    // With Ora at 06.00 and today the 10th, the period runs from the 9th at 06.00 to the 10th at
    // 05.59. Parametri adds 59 seconds to the end, so it closes at 05:59:59, right before the next
    // business day.
    if (inizioGiorno.isValid()) {
        m_inizio->setText(oggi.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
        m_fine->setText(oggi.toString(QStringLiteral("dd/MM/yyyy")));
        m_oraIni->setText(testoOra(inizioGiorno));
        m_oraFine->setText(testoOra(inizioGiorno.addSecs(-1)));
    } else {
        // Also reached when Ora is empty or not a time: the proposal is then today from 00.00 to
        // 23.59.
        m_inizio->setText(oggi.toString(QStringLiteral("dd/MM/yyyy")));
        m_fine->setText(m_inizio->text());
        m_oraIni->setText(QStringLiteral("00.00"));
        m_oraFine->setText(QStringLiteral("23.59"));
    }
}

TWnPrintRiepIncassi::~TWnPrintRiepIncassi() = default;

// Builds one row of caption, code edit, button and decoded name, and returns the edit. The number
// n must differ from row to row, since the label is later found by a name made from it.
QLineEdit *TWnPrintRiepIncassi::decodeField(
    QGridLayout *grid, int row, int n, int table, const QString &caption, const QString &hint)
{
    FormBase::DecodeStyle style;
    style.editWidth = 80;
    style.buttonWidth = 30;
    style.fixedButtonWidth = false;
    style.labelMinWidth = 160;
    const FormBase::DecodeParts parts = FormBase::AddDecode(this, n, table, style);
    QLineEdit *e = parts.edit;
    e->setToolTip(hint);
    e->setStatusTip(hint);
    // Digits only, because Parametri turns the text into a number with toInt, which would make 0
    // of anything else.
    FormBase::TypeDigitsOnly(e);
    FormBase::LayOutFields(this, grid, nullptr, {FormBase::CaptionRow(row, 0, caption, caption)});
    grid->addLayout(FormBase::DecodeLine(parts), row, 1, 1, 2);
    return e;
}

void TWnPrintRiepIncassi::aggiornaControlli()
{
    // The bill printer prints the whole period at once and has no preview.
    const bool conti = m_conti->isChecked();
    m_anteprima->setEnabled(!conti);
    m_perGiorno->setEnabled(!conti);
    m_aliquote->setEnabled(!conti);
    // Hiding the box keeps its tick, which then has no effect: Stampa reads it only when the bill
    // printer is chosen.
    m_crf->setVisible(conti);
}

// Returns a valid time or throws, so callers need no check of their own. The focus is moved before
// the throw, leaving the operator at the edit to correct.
QTime TWnPrintRiepIncassi::leggiOra(QLineEdit *edit)
{
    const QTime t = oraDaTesto(edit->text());
    if (!t.isValid()) {
        QApplication::beep();
        edit->setFocus();
        throw RefusedError(OraErrata);
    }
    return t;
}

// Looks the label up by object name on each call; a number without a label gives an empty text.
QString TWnPrintRiepIncassi::descrizione(int n) const
{
    const auto *l = findChild<QLabel *>(QStringLiteral("LBL_DECOD%1").arg(n));
    return l ? l->text() : QString();
}

// Checks the two dates, then the two times, and throws at the first bad one with the focus on its
// edit. The record is filled only after all four have passed, so a caller never gets a partly read
// period.
TDatiStampaRiepIncassi TWnPrintRiepIncassi::Parametri()
{
    QDate inizio, fine;
    // The pairs carry pointers to the two local dates, so one loop body fills both and moves the
    // focus to whichever edit failed.
    for (const auto &[edit, date] : {std::pair {m_inizio, &inizio}, std::pair {m_fine, &fine}}) {
        try {
            CheckedStrToDate(edit->text(), *date);
        } catch (...) {
            edit->setFocus();
            // Passed on unchanged, so that the message of the date check reaches the operator.
            throw;
        }
    }
    // The times are checked even when hidden.
    const QTime oraIni = leggiOra(m_oraIni);
    const QTime oraFine = leggiOra(m_oraFine);
    TDatiStampaRiepIncassi d;
    d.perGiorno = m_perGiorno->isChecked() && m_personalizzazione != QLatin1String("BROV");
    if (d.perGiorno) {
        // Whole days, whatever the hidden time edits say.
        d.inizio = QDateTime(inizio, QTime(0, 0));
        d.fine = QDateTime(fine, QTime(23, 59, 59));
    } else {
        d.inizio = QDateTime(inizio, oraIni);
        // The typed minute counts in full: 23.59 becomes 23:59:59. The edits carry no seconds, so
        // adding 59 can never run into the next minute or past midnight.
        d.fine = QDateTime(fine, oraFine.addSecs(59));
    }
    // An empty code gives 0, the same for till, room and operator.
    d.cassa = m_cassa->text().trimmed().toInt();
    d.sala = m_sala->text().trimmed().toInt();
    d.descrizioneSala = descrizione(2);
    d.operatore = m_operatore->text().trimmed().toInt();
    d.descrizioneOperatore = descrizione(1);
    d.utente = m_utente->text();
    return d;
}

void TWnPrintRiepIncassi::Stampa(int tag)
{
    // Checked before the edits are read, because the code below dereferences m_cuvo for the report
    // texts and data.
    if (!m_cuvo)
        throw OperationError(QStringLiteral("TWnPrintRiepIncassi.Stampa: database non aperto"));
    const TDatiStampaRiepIncassi d = Parametri();
    if (m_conti->isChecked()) {
        // The data module is made at the first bill print and reused by later ones; port and
        // driver are handed over at that moment. The dialog is its parent and deletes it.
        if (!m_dm) {
            // The data module wants a reference to settings, so without any an IniFile is made
            // here. It is a member because the module outlives this call.
            if (!m_settingsIni && !m_noSettings)
                m_noSettings = std::make_unique<IniFile>(QString());
            m_dm = new TDmPrintRiepilogoIncassi(
                m_cuvo, m_settingsIni ? *m_settingsIni : *m_noSettings, prompter(), this);
            m_dm->SetPort(m_port);
            m_dm->SetFiscalDriver(m_driver);
        }
        m_dm->StampaRiepilogo(d, m_crf->isChecked());
        return;
    }
    // Read at each page print, not kept from the opening of the dialog.
    const TakingsDeskSettings g = TakingsDeskSettings::of(settings());
    OpzioniReportIncassi o;
    o.companyName = g.companyName;
    o.bandColor = g.bandColor;
    o.frameWidth = g.frameWidth;
    o.descrizioneCassa = DescrizioneCassa(*m_cuvo, d.cassa);
    // Devices already set are used as they are; otherwise the system ones are made at the first
    // page print and kept for the next.
    if (!m_devices) {
        m_systemDevices = std::make_unique<SystemReportDevices>(this);
        m_devices = m_systemDevices.get();
    }
    // Tag 0 means preview; any other value prints on the printer named in the desk settings.
    const ReportDestination dest
        = tag == 0 ? ReportDestination::preview() : ReportDestination::printer(g.printer);
    const FonteIncassi fonte = FonteIncassi::Sede(m_cuvo);
    // The order matters: the customised report is tested first and so wins over the VAT box. It
    // takes the database itself and the desk's own till, while the other two read through fonte.
    // The second customisation has no report of its own and only sets a flag on the standard one,
    // so it has no effect when the VAT report is chosen.
    if (m_personalizzazione == QLatin1String("BROV"))
        StampaRiepIncassiBrov(*m_cuvo, d, g.cassa, o, dest, *m_devices);
    else if (m_aliquote->isChecked())
        StampaRiepIncassiIVA(fonte, d, o, dest, *m_devices);
    else
        StampaRiepIncassi(
            fonte, d, o, m_personalizzazione == QLatin1String("MURVELO"), dest, *m_devices);
}
