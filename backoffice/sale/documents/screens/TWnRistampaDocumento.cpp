/*
 * Finds documents already issued, by operation number or by table, period, waiter and number of
 * latest operations, and prints again the one chosen in the list. Modo switches between the two
 * kinds of search and sets which fields can be typed in. Seleziona checks the fields and has the
 * module search; if something is found, it shows the grid and enables the print, and Stampa sends
 * the current row's key to the module. Grid, keyboard and print share the module's table and its
 * current row. The form refuses to close while the module is printing.
 */
#include "TWnRistampaDocumento.h"

#include "ChoiceGroup.h"
#include "DatasetGrid.h"
#include "DeskWorkArea.h"
#include "FormBase.h"
#include "HintPanels.h"
#include "ListKeys.h"
#include "MemTable.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TDmRistampaDocumento.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace desk {

namespace {
// Zero stands for "not given": " 12 " gives 12, while an empty text, "abc" or a number too large
// for an int gives 0. Seleziona relies on this for its checks.
int numero(const QString &testo)
{
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QToolButton *pulsante(QWidget *parent, QBoxLayout *barra, const char *nome, const QString &testo,
    QStyle::StandardPixmap icona, const QString &hint)
{
    return FormBase::AddToolButton(parent, barra,
        {.name = QLatin1String(nome), .text = testo, .hint = hint},
        parent->style()->standardIcon(icona));
}

// Decode row n: the code typed, its look-up button and the description (1: the table,
// catalogue 37; 2: the waiter, 38).
FormBase::FormField decodeRow(const QString &caption, int n, const QString &hint)
{
    // The number n does more than choose the catalogue: the look-up button hands it back to cerca,
    // and creaParametri finds the row's button and label by names ending in it.
    FormBase::FormField row = FormBase::ColumnDecodeRow(caption,
        n == 1 ? QStringLiteral("TAVOLO") : QStringLiteral("CAMERIERE"), n, n == 1 ? 37 : 38);
    row.hint = hint;
    return row;
}

// "Periodo dal" and "al": the dates typed.
FormBase::FormFields rigaPeriodo(QWidget *parametri, QFormLayout &form)
{
    // The two edits are returned under their field names, and the caller takes them out by the
    // same names, so a name changed here must change there too.
    auto *periodo = new QHBoxLayout;
    const FormBase::FormFields date = FormBase::LayOutLine(parametri, periodo, nullptr,
        {FormBase::FormField {.field = QStringLiteral("DEInizio"),
             .width = 100,
             .name = QStringLiteral("DEInizio"),
             .hint = QStringLiteral("Data iniziale")},
            FormBase::FormField {.label = QStringLiteral("al"),
                .field = QStringLiteral("DEFine"),
                .width = 100,
                .name = QStringLiteral("DEFine"),
                .hint = QStringLiteral("Data finale")},
            FormBase::StretchRow(0)});
    form.addRow(QStringLiteral("Periodo dal"), periodo);
    return date;
}
} // namespace

TWnRistampaComanda::TWnRistampaComanda(
    TDmRistampaComanda &dm, TDeskPrompter &prompter, Lookup lookup, QWidget *parent)
    : TDataForm(parent, QStringLiteral("WnRistampaComanda"), QStringLiteral("Ristampa documento"),
        HelpContext)
    , m_dm(dm)
    , m_lookup(std::move(lookup))
{
    // Enter and the moving keys are the dialog's own (previewKey); it places itself.
    useOwnKeys();
    setPrompter(&prompter);
    setWhatsThis(QString::number(HelpContext));
    auto *col = new QVBoxLayout(this);
    col->addWidget(creaBarra()->parentWidget());
    col->addWidget(creaParametri());
    col->addWidget(creaRisultati(), 1);
    col->addLayout(HintPanels(this, PAN_HINT1, PAN_HINT2));
    // The focused field's hint.
    setStatusPanel(PAN_HINT2);
    // Comes after the bar, the parameters and the results, because it connects the buttons, the
    // radios and the grid they create.
    creaAzioni();
    // Nothing can be printed until Seleziona has found something.
    SbStampa->setEnabled(false);
    resize(620, 520);
    // Needs all the fields in place, since it enables, clears and focuses them.
    Modo(0);
}

// The tool panel: the two commands, the exit and the help (off: the back office has none).
QHBoxLayout *TWnRistampaComanda::creaBarra()
{
    QHBoxLayout *barra = newToolPanel();
    QWidget *panel = barra->parentWidget();
    SbOk = pulsante(panel, barra, "SbOk", QStringLiteral("Selezione dati"),
        QStyle::SP_FileDialogContentsView, QStringLiteral("Selezione dati"));
    SbStampa = pulsante(panel, barra, "SbStampa", QStringLiteral("Stampa"),
        QStyle::SP_DialogSaveButton, QStringLiteral("Stampa"));
    BTN_ESC = pulsante(panel, barra, "BTN_ESC", {}, QStyle::SP_DialogCloseButton,
        QStringLiteral("uscita dalla funzione"));
    SpeedButton9 = pulsante(panel, barra, "SpeedButton9", {}, QStyle::SP_DialogHelpButton,
        QStringLiteral("Guida in linea"));
    SpeedButton9->setEnabled(false);
    barra->addStretch(1);
    return barra;
}

// The selections in the order they are typed: the operation number; or the table, the
// period, the waiter and how many of the newest.
QGroupBox *TWnRistampaComanda::creaParametri()
{
    using FormBase::FormField;
    // The search type above the column of selections.
    const FormBase::FieldBox box
        = FormBase::AddFieldBox(this, QStringLiteral("Parametri selezione"), nullptr, {});
    QGroupBox *parametri = box.box;
    const ChoiceGroup tipo
        = NewChoiceGroup<QRadioButton>(QStringLiteral(" Tipo Ricerca "), parametri,
            {{&RbNrOperazione, QStringLiteral("Nr. Operazione"), QStringLiteral("RbNrOperazione")},
                {&RbParametri, QStringLiteral("Altri parametri"), QStringLiteral("RbParametri")}},
            -1);
    tipo.row->addStretch(1);
    box.grid->addWidget(tipo.group, 0, 0);
    auto *form = new QFormLayout;
    box.grid->addLayout(form, 1, 0);
    // The decode fields name their codes themselves (DecodificaCampi).
    FormBase::ColumnOptions decode;
    decode.decode = FormBase::OwnDecode(80);
    // One function serves both look-up buttons; n tells cerca whether the table (1) or the waiter
    // (2) is wanted.
    decode.decodeLookup = [this](int n) { cerca(n); };
    // Within this method numero is this set of fields and hides the function of the same name.
    const FormBase::FormFields numero = FormBase::LayOutColumn(parametri, form, nullptr,
        {FormField {.label = QStringLiteral("Nr. Operazione"),
             .field = QStringLiteral("NROP"),
             .width = 100,
             .name = QStringLiteral("EdNrOp"),
             .hint = QStringLiteral("Numero dell'operazione")},
            decodeRow(QStringLiteral("Nr. tavolo"), 1, QStringLiteral("Numero del tavolo"))},
        decode);
    EdNrOp = numero.edit(QStringLiteral("NROP"));
    FIELD_DECOD1 = numero.edit(QStringLiteral("TAVOLO"));
    const FormBase::FormFields periodo = rigaPeriodo(parametri, *form);
    DEInizio = periodo.edit(QStringLiteral("DEInizio"));
    DEFine = periodo.edit(QStringLiteral("DEFine"));
    // Laid out with a call of its own so that the waiter's row falls below the period, which is
    // not part of the column built above.
    FIELD_DECOD2 = FormBase::LayOutColumn(parametri, form, nullptr,
        {decodeRow(QStringLiteral("Cameriere"), 2, QStringLiteral("Codice del cameriere"))}, decode)
                       .edit(QStringLiteral("CAMERIERE"));
    // The lower limit 0 means "no limit given": Seleziona counts it as a missing parameter.
    EdNrQtaOp = qobject_cast<QSpinBox *>(FormBase::LayOutColumn(parametri, form, nullptr,
        {FormBase::SpinRow(QStringLiteral("Nr. ultime operazioni"), QStringLiteral("EdNrQtaOp"), 0,
            9999, 80, QStringLiteral("Quante delle ultime operazioni elencare"))})
                                             .control(QStringLiteral("EdNrQtaOp")));
    // These controls are created by the layout calls above, so they can be looked up only now. The
    // names must match, because Modo and DecodificaCampi use the pointers without testing them.
    BTN_DECOD1 = findChild<QToolButton *>(QStringLiteral("BTN_DECOD1"));
    BTN_DECOD2 = findChild<QToolButton *>(QStringLiteral("BTN_DECOD2"));
    LBL_DECOD1 = findChild<QLabel *>(QStringLiteral("LBL_DECOD1"));
    LBL_DECOD2 = findChild<QLabel *>(QStringLiteral("LBL_DECOD2"));
    // The signal comes when the operator ends the typing, not when the code sets the text. That is
    // why setTavolo, Modo and cerca call DecodificaCampi themselves.
    for (QLineEdit *e : {FIELD_DECOD1, FIELD_DECOD2})
        connect(e, &QLineEdit::editingFinished, this, [this] { DecodificaCampi(); });
    return parametri;
}

QGroupBox *TWnRistampaComanda::creaRisultati()
{
    const FormBase::FieldBox box
        = FormBase::AddFieldBox(this, QStringLiteral("Risultati selezione"), nullptr, {});
    QGroupBox *risultati = box.box;
    DgSelection = new DatasetGrid(risultati);
    DgSelection->setObjectName(QStringLiteral("DgSelection"));
    DgSelection->setReadOnly(true);
    // Without sorting, the rows stay in the order of the module's table.
    DgSelection->setSortable(false);
    DgSelection->header()->setSortIndicatorShown(false);
    DgSelection->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid shows the same table that Stampa and previewKey read, so the row highlighted is the
    // row printed.
    DgSelection->setDataset(&m_dm.MmTtRistampaDoc());
    DatasetColumn importo(QStringLiteral("IMPORTONETTO"), QStringLiteral("Importo Euro"), 90);
    // Two decimals in the format of the current locale: with the Italian one, 12.5 shows as 12,50.
    importo.display = [](const QVariant &v) { return QLocale().toString(v.toDouble(), 'f', 2); };
    DatasetColumn ora(QStringLiteral("DATAINSERIMENTO"), QStringLiteral("Data/Ora"), 120);
    ora.display = [](const QVariant &v) {
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    };
    DgSelection->setColumns(
        {DatasetColumn(QStringLiteral("PROGRESSIVO"), QStringLiteral("Progressivo"), 80),
            DatasetColumn(QStringLiteral("FRAZIONAMENTO"), QStringLiteral("Fraz."), 50),
            DatasetColumn(QStringLiteral("TAVOLO"), QStringLiteral("Tavolo"), 60),
            DatasetColumn(QStringLiteral("DESCRI_CAMERIERE"), QStringLiteral("Cameriere"), 183),
            importo, ora});
    // Kept hidden until there are results; Stampa and previewKey take a hidden grid to mean that
    // there is no selection.
    DgSelection->hide();
    box.grid->addWidget(DgSelection, 0, 0);
    return risultati;
}

// The pop-up items with their keys, and what each button, the grid and the radios do.
void TWnRistampaComanda::creaAzioni()
{
    auto azione = [this](const QString &testo, const QKeySequence &tasto) {
        auto *a = new QAction(testo, this);
        a->setShortcut(tasto);
        // The keys work while the focus is on the dialog or on a control inside it.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    QAction *selezione
        = azione(QStringLiteral("Selezione dati"), QKeySequence(Qt::CTRL | Qt::Key_Return));
    QAction *stampa = azione(QStringLiteral("Stampa"), QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction *ritorno = azione(QStringLiteral("Ritorno al menù"), QKeySequence(Qt::ALT | Qt::Key_U));
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(selezione, &QAction::triggered, this, &TWnRistampaComanda::Seleziona);
    connect(stampa, &QAction::triggered, this, [this] {
        // The menu item is not turned off together with the button, so the button's state is
        // tested here.
        if (SbStampa->isEnabled())
            Stampa();
    });
    connect(ritorno, &QAction::triggered, this, &TWnRistampaComanda::reject);
    connect(SbOk, &QToolButton::clicked, this, &TWnRistampaComanda::Seleziona);
    connect(SbStampa, &QToolButton::clicked, this, &TWnRistampaComanda::Stampa);
    connect(BTN_ESC, &QToolButton::clicked, this, &TWnRistampaComanda::reject);
    connect(DgSelection, &QAbstractItemView::doubleClicked, this, &TWnRistampaComanda::Stampa);
    // Uses clicked and not toggled: Modo checks the radio itself, which emits no clicked, so it is
    // not called again from within. A click on the type already chosen runs Modo too and puts its
    // starting values back.
    connect(RbNrOperazione, &QRadioButton::clicked, this, [this] { Modo(0); });
    connect(RbParametri, &QRadioButton::clicked, this, [this] { Modo(1); });
}

int TWnRistampaComanda::ShowRistampaComanda(
    TDmRistampaComanda &dm, TDeskPrompter &prompter, int tavolo, Lookup lookup, QWidget *parent)
{
    TWnRistampaComanda d(dm, prompter, std::move(lookup), parent);
    // Set before exec, because showEvent chooses the kind of search from the table number.
    d.setTavolo(tavolo);
    return d.exec();
}

void TWnRistampaComanda::setTavolo(int tavolo)
{
    // Zero means that no table is imposed. Any other number is written in the field and Modo keeps
    // it locked.
    m_tavolo = tavolo;
    FIELD_DECOD1->setText(tavolo != 0 ? QString::number(tavolo) : QString());
    DecodificaCampi();
}

void TWnRistampaComanda::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    if (const QScreen *s = screen()) {
        // The height of the desk's work area is preferred, and the screen's available height is
        // used when that is not positive. For a 620 x 520 form on a width of 1920 and a height of
        // 1000, the position is (1920 - 620) / 2 = 650 and (1000 - 520) / 2 = 240.
        const int menuArea = DeskWorkAreaHeight();
        const int alto = menuArea > 0 ? menuArea : s->availableGeometry().height();
        move((s->geometry().width() - width()) / 2, (alto - height()) / 2);
    }
    DecodificaCampi();
    // Each showing starts over with the starting values; an imposed table opens the search by
    // parameters directly.
    Modo(m_tavolo != 0 ? 1 : 0);
}

void TWnRistampaComanda::Modo(int modo)
{
    (modo == 0 ? RbNrOperazione : RbParametri)->setChecked(true);
    const bool parametri = modo == 1;
    EdNrOp->setEnabled(!parametri);
    if (parametri)
        EdNrOp->clear();
    for (QWidget *w :
        std::initializer_list<QWidget *> {DEInizio, DEFine, FIELD_DECOD2, BTN_DECOD2, EdNrQtaOp})
        w->setEnabled(parametri);
    // The table can be typed or looked up only when none was imposed by setTavolo.
    FIELD_DECOD1->setEnabled(parametri && m_tavolo == 0);
    BTN_DECOD1->setEnabled(parametri && m_tavolo == 0);
    if (parametri) {
        // Starting values of the search by parameters: the last 3 operations, with today as both
        // ends of the period.
        EdNrQtaOp->setValue(3);
        const QString oggi = SystemClock::today().toString(QStringLiteral("dd/MM/yyyy"));
        DEInizio->setText(oggi);
        DEFine->setText(oggi);
    } else {
        DEInizio->clear();
        DEFine->clear();
        FIELD_DECOD2->clear();
        EdNrQtaOp->setValue(0);
        // An imposed table stays written even in the search by number, so it is still there when
        // the operator goes back to the parameters.
        if (m_tavolo == 0)
            FIELD_DECOD1->clear();
    }
    // The fields were changed by code, which emits no editingFinished, so the descriptions are
    // refreshed here.
    DecodificaCampi();
    // The focus is given after the enabling above, since a disabled field would not take it. It
    // goes to the first field the operator can type in: with a table imposed, that is taken to be
    // the number of operations.
    if (!parametri)
        EdNrOp->setFocus();
    else if (m_tavolo != 0)
        EdNrQtaOp->setFocus();
    else
        FIELD_DECOD1->setFocus();
}

void TWnRistampaComanda::DecodificaCampi()
{
    LBL_DECOD1->setText(m_dm.Descrizione(37, FIELD_DECOD1->text()));
    LBL_DECOD2->setText(m_dm.Descrizione(38, FIELD_DECOD2->text()));
}

void TWnRistampaComanda::cerca(int campo)
{
    // Without a look-up function the two buttons do nothing.
    if (!m_lookup)
        return;
    QLineEdit *edit = campo == 1 ? FIELD_DECOD1 : FIELD_DECOD2;
    const QString scelto = m_lookup(campo == 1 ? 37 : 38, edit->text());
    // The same text coming back means that nothing changed, so the description need not be read
    // again. The focus returns to the field in both cases.
    if (scelto != edit->text()) {
        edit->setText(scelto);
        DecodificaCampi();
    }
    edit->setFocus();
}

void TWnRistampaComanda::Seleziona()
{
    // Earlier results are put away before the checks, so that a refused or fruitless search leaves
    // no old row to print.
    SbStampa->setEnabled(false);
    DgSelection->hide();
    const bool parametri = RbParametri->isChecked();
    const int op = numero(EdNrOp->text());
    const int tavolo = numero(FIELD_DECOD1->text());
    const int cameriere = numero(FIELD_DECOD2->text());
    const int ultimi = EdNrQtaOp->value();
    if (!parametri && op == 0) {
        prompter().beep();
        prompter().showError(QStringLiteral("Occorre inserire il nr. operazione"));
        return;
    }
    // Refused only when everything is missing: waiter 7 alone, or one valid date alone, is enough
    // to search.
    if (parametri && tavolo == 0 && cameriere == 0 && ultimi == 0
        && !TDmRistampaComanda::DataValida(DEInizio->text())
        && !TDmRistampaComanda::DataValida(DEFine->text())) {
        prompter().beep();
        prompter().showError(QStringLiteral("Occorre inserire i parametri di selezione"));
        return;
    }
    // The search by number passes zeros and empty dates for the rest, so not even an imposed table
    // narrows it. The search by parameters passes 0 as the operation number.
    const bool trovati = parametri
        ? m_dm.CercaDocumenti(0, tavolo, DEFine->text(), DEInizio->text(), ultimi, cameriere)
        : m_dm.CercaDocumenti(op, 0, QString(), QString(), 0, 0);
    if (!trovati)
        return;
    SbStampa->setEnabled(true);
    DgSelection->show();
    // With the focus on the grid, Enter prints the current row at once (previewKey).
    DgSelection->setFocus();
}

void TWnRistampaComanda::Stampa()
{
    MemTable &righe = m_dm.MmTtRistampaDoc();
    // Double click and Enter come here without passing by the button, so the presence of a visible
    // selection is tested again.
    if (righe.isEmpty() || !DgSelection->isVisible())
        return;
    try {
        m_dm.StampaDocumento(righe.value(QStringLiteral("PROGRESSIVO")).toInt(),
            righe.value(QStringLiteral("FRAZIONAMENTO")).toInt());
    } catch (const std::exception &e) {
        // A failed print is told to the operator and the form stays open with its results, ready
        // for another try.
        prompter().showError(QString::fromUtf8(e.what()));
    }
}

bool TWnRistampaComanda::puoChiudere()
{
    // Shared by reject and closeEvent, so that each way of leaving obeys the same rule and gives
    // the same message.
    if (!m_dm.StampaInCorso())
        return true;
    prompter().showMessage(QStringLiteral("Attendere il termine della stampa prima di uscire!"));
    return false;
}

void TWnRistampaComanda::reject()
{
    // The exit button and "Ritorno al menù" both arrive here.
    if (puoChiudere())
        TDataForm::reject();
}

void TWnRistampaComanda::closeEvent(QCloseEvent *event)
{
    if (!puoChiudere()) {
        // Ignoring the event is what keeps the window open; returning alone would not be enough,
        // as a close event starts out accepted.
        event->ignore();
        return;
    }
    TDataForm::closeEvent(event);
}

bool TWnRistampaComanda::previewKey(QWidget *receiver, QKeyEvent *k)
{
    // In the grid only Enter is taken, and true tells that the key has been used; the others keep
    // their normal effect.
    if (receiver == DgSelection) {
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        Stampa();
        return true;
    }
    // In the selection edits the moving keys move in the results.
    const std::initializer_list<QWidget *> campi {
        EdNrOp, FIELD_DECOD1, DEInizio, DEFine, FIELD_DECOD2, EdNrQtaOp};
    // Keys meant for other controls, such as the buttons, are left alone.
    if (std::find(campi.begin(), campi.end(), receiver) == campi.end())
        return false;
    MemTable &righe = m_dm.MmTtRistampaDoc();
    // With no results on show there is no list to move in, so the key stays with the field.
    if (!DgSelection->isVisible() || righe.isEmpty())
        return false;
    // The current row of the table moves while the focus stays in the field, and Stampa then
    // prints the row reached.
    return MoveListByKey(righe, *k, 5);
}

} // namespace desk
