/*
 * Runs the window that totals, prints and empties the test bills. The data commands go from their
 * QAction through run, which turns an exception into an error message, to ShowTotals,
 * PrintSelected or BbClearClick. The first two check the period before any query and read the
 * other fields at that moment, so nothing typed is kept between commands. Queries go to m_sondeo,
 * m_riepilogo and m_venduto, questions and messages to m_prompter, documents to devices().
 * updateVisibility unchecks the boxes it hides, and the commands rely on that.
 */
#include "TWnSondeo.h"

#include "CheckedStrToDate.h"
#include "Database.h"
#include "OperationError.h"
#include "PeriodGridRow.h"
#include "ReportPrinting.h"
#include "SalesReportFormats.h"
#include "SondeoBuild.h"
#include "SystemClock.h"
#include "SystemReportDevices.h"
#include "TDmRpRiepilogoVenduto.h"
#include "TRpRiepIncassiSondeo.h"
#include "TRpRiepilogoVenduto.h"
#include "UtilsBuildNumber.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

namespace sondeo {

const QString TWnSondeo::ApplicationTitle = QStringLiteral("Sondeo");
const QString TWnSondeo::NessunDato = QStringLiteral("Nessun dato nel periodo");

namespace {

// Answers with modal Qt boxes over the window; the window owns it and uses it until setPrompter
// names another.
class DialogPrompter : public SondeoPrompter {
public:
    explicit DialogPrompter(QWidget *parent)
        : m_parent(parent)
    {
    }
    bool confirm(const QString &text) override
    {
        // No is the default button, so pressing Enter without reading does not confirm.
        return QMessageBox::question(m_parent, TWnSondeo::ApplicationTitle, text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    }
    void information(const QString &text) override
    {
        QMessageBox::information(m_parent, TWnSondeo::ApplicationTitle, text);
    }
    void error(const QString &text) override
    {
        QMessageBox::warning(m_parent, TWnSondeo::ApplicationTitle, text);
    }
    bool printerSetup(QPrinter &printer) override
    {
        // The dialog writes the user's choice into the caller's printer, which is read only after
        // an accepted dialog.
        QPrintDialog dialog(&printer, m_parent);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QWidget *m_parent;
};

// The codes typed in the edits: 0 when empty or not a number.
int codice(const QLineEdit *e)
{
    return e->text().trimmed().toInt();
}

// "hh.mm" of the time edits; false for a bad time.
bool leggiOra(const QString &text, QTime *t)
{
    // Exactly two numeric parts are wanted: "13.05" gives 13:05, while "24.00" and the bare "." of
    // an emptied masked field are refused. *t is written only on success.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 2)
        return false;
    bool okH = false, okM = false;
    const int h = parts[0].trimmed().toInt(&okH);
    const int m = parts[1].trimmed().toInt(&okM);
    if (!okH || !okM || !QTime::isValid(h, m, 0))
        return false;
    *t = QTime(h, m);
    return true;
}

} // namespace

// m_venduto takes the two databases in the opposite order from the other two data objects, prova
// first. m_ownPrompter is declared before m_prompter in the class, so it already exists when its
// pointer is copied. The build methods create the widgets that the connections and
// updateVisibility below use, so they must run first.
TWnSondeo::TWnSondeo(Database &mat, Database &prova, QWidget *parent)
    : QMainWindow(parent)
    , m_sondeo(mat, prova)
    , m_riepilogo(mat, prova)
    , m_venduto(std::make_unique<TDmRpRiepilogoVenduto>(prova, mat, SoldFlavour::TestBills))
    , m_ownPrompter(std::make_unique<DialogPrompter>(this))
    , m_prompter(m_ownPrompter.get())
{
    setWindowTitle(QStringLiteral("Conti prova Cuvodesk - ") + BuildNumberText(SondeoBuild));

    buildCommands();

    auto *central = new QWidget(this);
    auto *v = new QVBoxLayout(central);

    QGroupBox *tipo = buildPrintKind(central);
    v->addWidget(tipo);

    QHBoxLayout *opRow = buildOperatorRow(central);
    v->addLayout(opRow);

    QGroupBox *sel = buildSelection(central);
    v->addWidget(sel);

    QGroupBox *ris = buildResults(central);
    v->addWidget(ris);
    v->addStretch();
    setCentralWidget(central);

    connect(RbRiepIncassi, &QRadioButton::toggled, this, [this] { updateVisibility(); });
    connect(EtOperatore, &QLineEdit::textChanged, this, [this] { updateVisibility(); });
    // The radio button was checked before its signal was connected, so the first state has to be
    // set by hand.
    updateVisibility();

    resize(sizeHint().expandedTo(QSize(520, 400)));
    // There may be no primary screen; the window then stays where the system puts it.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// The commands, on the tool bar and in the menu.
void TWnSondeo::buildCommands()
{
    auto *esci = new QAction(QStringLiteral("Uscita"), this);
    esci->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    esci->setToolTip(QStringLiteral("uscita dalla funzione"));
    connect(esci, &QAction::triggered, this, &QWidget::close);
    auto *anteprima = new QAction(QStringLiteral("Anteprima"), this);
    anteprima->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(anteprima, &QAction::triggered, this, [this] { run([this] { PrintSelected(0); }); });
    auto *stampa = new QAction(QStringLiteral("Stampa"), this);
    stampa->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(stampa, &QAction::triggered, this, [this] { run([this] { PrintSelected(1); }); });
    auto *selezione = new QAction(QStringLiteral("Selezione dati"), this);
    // Return and the keypad's Enter are different keys to Qt, so both are given.
    selezione->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    connect(selezione, &QAction::triggered, this, [this] { run([this] { ShowTotals(); }); });
    auto *azzera = new QAction(QStringLiteral("&Azzera conti prova"), this);
    connect(azzera, &QAction::triggered, this, [this] { run([this] { BbClearClick(); }); });
    auto *azzeraMenu = new QAction(QStringLiteral("Azzera conti prova"), this);
    azzeraMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The menu entry only triggers the button's action, so the emptying is connected to
    // BbClearClick in one place.
    connect(azzeraMenu, &QAction::triggered, azzera, &QAction::trigger);

    QToolBar *bar = addToolBar(QStringLiteral("Comandi"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(esci);
    bar->addSeparator();
    bar->addAction(anteprima);
    bar->addAction(stampa);
    bar->addAction(selezione);
    bar->addSeparator();
    BbClear = new QToolButton(bar);
    BbClear->setDefaultAction(azzera);
    bar->addWidget(BbClear);
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&Funzioni"));
    menu->addAction(selezione);
    menu->addAction(anteprima);
    menu->addAction(stampa);
    menu->addAction(azzeraMenu);
    menu->addSeparator();
    menu->addAction(esci);
}

// The two radio buttons share a parent, which makes them exclusive: one not being checked means
// the other is, and the commands test only RbRiepIncassi.
QGroupBox *TWnSondeo::buildPrintKind(QWidget *central)
{
    auto *tipo = new QGroupBox(QStringLiteral(" Tipo stampa "), central);
    auto *tipoLayout = new QVBoxLayout(tipo);
    RbRiepIncassi = new QRadioButton(QStringLiteral("Stampa riepilogo incassi"), tipo);
    RbRiepVenduto = new QRadioButton(QStringLiteral("Stampa riepilogo per venduto"), tipo);
    CbSomma = new QCheckBox(QStringLiteral("Somma conti prova e non"), tipo);
    RbRiepIncassi->setChecked(true);
    tipoLayout->addWidget(RbRiepIncassi);
    tipoLayout->addWidget(RbRiepVenduto);
    tipoLayout->addWidget(CbSomma);
    return tipo;
}

QHBoxLayout *TWnSondeo::buildOperatorRow(QWidget *central)
{
    auto *opRow = new QHBoxLayout;
    opRow->addWidget(new QLabel(QStringLiteral("Operatore"), central));
    EtOperatore = new QLineEdit(central);
    EtOperatore->setMaximumWidth(80);
    opRow->addWidget(EtOperatore);
    CbPerMaturato = new QCheckBox(QStringLiteral("Calcola % maturata per cameriere"), central);
    // Hidden until updateVisibility finds the sales summary chosen and an operator typed.
    CbPerMaturato->setVisible(false);
    opRow->addWidget(CbPerMaturato);
    opRow->addStretch();
    return opRow;
}

// The period, the till and the room, today's whole day to begin with.
QGroupBox *TWnSondeo::buildSelection(QWidget *central)
{
    auto *sel = new QGroupBox(QStringLiteral("Selezione dati riepilogo"), central);
    auto *selLayout = new QGridLayout(sel);
    // The Italian format is fixed, whatever the system's locale, so that the dates start in
    // day/month/year order.
    const QLocale it(QLocale::Italian, QLocale::Italy);
    const QString oggi = it.toString(SystemClock::today(), QStringLiteral("dd/MM/yyyy"));
    DEInizio = new QLineEdit(oggi, sel);
    MeOraIni = new QLineEdit(QStringLiteral("00.00"), sel);
    DEFine = new QLineEdit(oggi, sel);
    MeOraFine = new QLineEdit(QStringLiteral("23.59"), sel);
    FIELD_DECOD3 = new QLineEdit(sel);
    FIELD_DECOD3->setToolTip(
        QStringLiteral("Selezionare una cassa o nessuna per selezionarle tutte"));
    EtSala = new QLineEdit(sel);
    for (QLineEdit *e : {DEInizio, DEFine, FIELD_DECOD3, EtSala})
        e->setMaximumWidth(110);
    for (QLineEdit *e : {MeOraIni, MeOraFine}) {
        // The mask admits digits only and keeps the dot in place, but not the range: "99.99" can
        // be typed and is refused later by leggiOra.
        e->setInputMask(QStringLiteral("99.99"));
        e->setMaximumWidth(70);
    }
    addPeriodGridRow(selLayout, 0, DEInizio, MeOraIni, DEFine, MeOraFine);
    selLayout->addWidget(new QLabel(QStringLiteral("Cassa"), sel), 1, 0);
    selLayout->addWidget(FIELD_DECOD3, 1, 1);
    selLayout->addWidget(new QLabel(QStringLiteral("Sala"), sel), 2, 0);
    selLayout->addWidget(EtSala, 2, 1);
    selLayout->setColumnStretch(6, 1);
    return sel;
}

// Both fields start empty, and BbClearClick takes text in either of them to mean that totals have
// been shown.
QGroupBox *TWnSondeo::buildResults(QWidget *central)
{
    auto *ris = new QGroupBox(QStringLiteral("Risultati riepilogo"), central);
    auto *risLayout = new QFormLayout(ris);
    EtVendite = new QLineEdit(ris);
    EtNrOperazioni = new QLineEdit(ris);
    for (QLineEdit *e : {EtVendite, EtNrOperazioni}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(160);
    }
    risLayout->addRow(QStringLiteral("Vendite €"), EtVendite);
    risLayout->addRow(QStringLiteral("Nr. Operazioni"), EtNrOperazioni);
    return ris;
}

// Defined here because the header only forward-declares types held by unique_ptr, and deleting
// them needs their full definitions.
TWnSondeo::~TWnSondeo() = default;

// The prompter is not owned and must live as long as it is in use; null brings back the window's
// own dialogs.
void TWnSondeo::setPrompter(SondeoPrompter *prompter)
{
    m_prompter = prompter ? prompter : m_ownPrompter.get();
}

// Not owned either; null goes back to the system devices.
void TWnSondeo::setReportDevices(ReportDevices *devices)
{
    m_devices = devices;
}

ReportDevices &TWnSondeo::devices()
{
    if (m_devices)
        return *m_devices;
    // Created at the first use and then kept, so a window given other devices beforehand never
    // makes them.
    if (!m_systemDevices)
        m_systemDevices = std::make_unique<SystemReportDevices>(this);
    return *m_systemDevices;
}

void TWnSondeo::updateVisibility()
{
    const bool incassi = RbRiepIncassi->isChecked();
    CbSomma->setVisible(incassi);
    // The commands read the check boxes without asking whether they are visible. A tick left on a
    // hidden box would still add the normal bills to the totals.
    if (!incassi)
        CbSomma->setChecked(false);
    // Any text in the operator field counts here, even one that codice reads as 0.
    const bool maturato = !incassi && !EtOperatore->text().isEmpty();
    CbPerMaturato->setVisible(maturato);
    if (!maturato)
        CbPerMaturato->setChecked(false);
}

// Called from the actions' slots, since an exception must not pass through Qt's event loop.
// ShowTotals, PrintSelected and BbClearClick called directly still throw to their caller.
void TWnSondeo::run(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        m_prompter->error(QString::fromUtf8(e.what()));
    }
}

// Both results are written only after the dates and times have passed, so a refusal leaves the
// caller's values as they were. An end time of 22.00 becomes 22:00:59: a bill entered at 22:00:30
// is in the period, one at 22:01:00 is not.
void TWnSondeo::CheckPeriod(QDateTime *inizio, QDateTime *fine)
{
    QDate da, a;
    CheckedStrToDate(DEInizio->text(), da);
    CheckedStrToDate(DEFine->text(), a);
    QTime oraDa, oraA;
    // The start is checked before the end, and the first bad time gets the focus and stops the
    // check.
    for (auto [edit, ora] : {std::pair {MeOraIni, &oraDa}, std::pair {MeOraFine, &oraA}}) {
        if (!leggiOra(edit->text(), ora)) {
            QApplication::beep();
            edit->setFocus();
            throw RefusedError(QStringLiteral("ATTENZIONE !!!\n\rOra errata o mancante"));
        }
    }
    *inizio = QDateTime(da, oraDa);
    // The end minute to its last second.
    *fine = QDateTime(a, QTime(oraA.hour(), oraA.minute(), 59));
}

// Sums the test bills for the period, cash desk and operator; the room is not part of the
// condition. The fields are written after the last query, so a failure leaves the earlier figures
// on show.
void TWnSondeo::ShowTotals()
{
    QDateTime inizio, fine;
    CheckPeriod(&inizio, &fine);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        // A destructor restores the cursor, so it also comes back when a query throws and before
        // run shows the error.
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    const int cassa = codice(FIELD_DECOD3);
    const int operatore = codice(EtOperatore);
    TotaliConti t = m_riepilogo.OpenTestBillTotals(
        TDmRiepilogo::TestBillCondition(inizio, fine, cassa, operatore));
    // The two sets are selected by different dates, so they are queried apart and added here: test
    // bills of 34 and normal bills of 45 show 79, and the counts add up likewise.
    if (CbSomma->isChecked()) {
        const TotaliConti n = m_riepilogo.OpenNormalBillTotals(
            TDmRiepilogo::NormalBillCondition(inizio, fine, cassa, operatore));
        t.importo += n.importo;
        t.numero += n.numero;
    }
    EtVendite->setText(SalesReportFormats::Money(t.importo));
    EtNrOperazioni->setText(QString::number(t.numero));
}

// A tag of 0 previews, any other value prints. Both summaries share the period, room and operator;
// the cash desk is read for the takings only.
void TWnSondeo::PrintSelected(int tag)
{
    QDateTime inizio, fine;
    CheckPeriod(&inizio, &fine);
    const int sala = codice(EtSala);
    const int operatore = codice(EtOperatore);
    if (RbRiepIncassi->isChecked()) {
        TDatiStampaRiepIncassi d;
        d.inizio = inizio;
        d.fine = fine;
        d.cassa = codice(FIELD_DECOD3);
        d.sala = sala;
        d.descrizioneSala = m_sondeo.RoomName(sala);
        d.operatore = operatore;
        d.descrizioneOperatore = m_sondeo.OperatorName(operatore);
        ReportDestination dest = ReportDestination::preview();
        if (tag != 0) {
            QPrinter printer;
            // A cancelled setup leaves before the summary is calculated.
            if (!m_prompter->printerSetup(printer))
                return;
            dest = ReportOutput::destinationOf(printer);
        }
        PrintTakingsSummary(
            m_sondeo.mat(), m_sondeo.prova(), d, CbSomma->isChecked(), dest, devices());
        return;
    }
    TDatiStampaRiepilogoVenduto d;
    d.DataInizio = inizio;
    d.DataFine = fine;
    d.Cameriere = operatore;
    d.NomeCameriere = m_sondeo.OperatorName(operatore);
    d.PercMaturato = CbPerMaturato->isChecked();
    d.Sala = sala;
    d.NomeSala = m_sondeo.RoomName(sala);
    // The report is built before a printer is asked for: a period without test bills is
    // told, not shown or printed as nothing.
    const ReportDocument doc
        = TRpRiepilogoVenduto::Execute(*m_venduto, d, TRpRiepilogoVenduto::Options {});
    if (doc.pageCount() == 0) {
        m_prompter->information(NessunDato);
        return;
    }
    ReportDestination dest = ReportDestination::preview();
    if (tag != 0) {
        // Straight to the default printer; a system without one offers the print dialog
        // (another printer, or a PDF file) rather than refusing.
        dest = ReportDestination::defaultPrinter();
        if (ReportOutput::defaultPrinterName().isEmpty()) {
            QPrinter printer;
            if (!m_prompter->printerSetup(printer))
                return;
            dest = ReportOutput::destinationOf(printer);
        }
    }
    ReportOutput::send(doc, dest, devices());
}

// An exception from EmptyTestBills leaves for run at once, so neither the new totals nor the
// closing message follows a failed emptying.
void TWnSondeo::BbClearClick()
{
    if (!m_prompter->confirm(QStringLiteral(
            "ATTENZIONE!!! Questa procedura azzererà i conti prova di Cuvodesk\n\rContinuare?")))
        return;
    {
        // The inner block ends the wait cursor before the totals are read and any message box
        // opens.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        m_sondeo.EmptyTestBills();
    }
    // Totals shown before are of the bills just deleted: they are read again.
    if (!EtVendite->text().isEmpty() || !EtNrOperazioni->text().isEmpty()) {
        // Caught here and not left to run, because the emptying has already succeeded and its
        // closing message must still appear. The period is checked again as it now stands in the
        // fields, so a date changed since can also end up here.
        try {
            ShowTotals();
        } catch (const std::exception &e) {
            // The bills are gone; totals that cannot be read again are not left standing.
            EtVendite->clear();
            EtNrOperazioni->clear();
            m_prompter->error(QString::fromUtf8(e.what()));
        }
    }
    m_prompter->information(QStringLiteral("Operazione terminata"));
}

} // namespace sondeo
