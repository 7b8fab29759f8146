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
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFormLayout>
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

namespace desk {

namespace {
int numero(const QString &testo)
{
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QToolButton *pulsante(QWidget *parent, const char *nome, const QString &testo,
    QStyle::StandardPixmap icona, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nome));
    b->setText(testo);
    b->setIcon(parent->style()->standardIcon(icona));
    b->setToolButtonStyle(testo.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    b->setToolTip(hint);
    return b;
}
} // namespace

TWnRistampaComanda::TWnRistampaComanda(
    TDmRistampaComanda &dm, TDeskPrompter &prompter, Lookup lookup, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_lookup(std::move(lookup))
{
    setObjectName(QStringLiteral("WnRistampaComanda"));
    setWindowTitle(QStringLiteral("Ristampa documento"));
    setWhatsThis(QString::number(HelpContext));
    auto *col = new QVBoxLayout(this);
    col->addLayout(creaBarra());
    col->addWidget(creaParametri());
    col->addWidget(creaRisultati(), 1);
    col->addLayout(HintPanels(this, PAN_HINT1, PAN_HINT2));
    for (QWidget *w : std::initializer_list<QWidget *> {
             EdNrOp, FIELD_DECOD1, DEInizio, DEFine, FIELD_DECOD2, EdNrQtaOp})
        w->installEventFilter(this);
    creaAzioni();
    SbStampa->setEnabled(false);
    resize(620, 520);
    Modo(0);
}

QHBoxLayout *TWnRistampaComanda::creaBarra()
{
    auto *barra = new QHBoxLayout;
    SbOk = pulsante(this, "SbOk", QStringLiteral("Selezione dati"),
        QStyle::SP_FileDialogContentsView, QStringLiteral("Selezione dati"));
    SbStampa = pulsante(this, "SbStampa", QStringLiteral("Stampa"), QStyle::SP_DialogSaveButton,
        QStringLiteral("Stampa"));
    BTN_ESC = pulsante(
        this, "BTN_ESC", {}, QStyle::SP_DialogCloseButton, QStringLiteral("uscita dalla funzione"));
    SpeedButton9 = pulsante(
        this, "SpeedButton9", {}, QStyle::SP_DialogHelpButton, QStringLiteral("Guida in linea"));
    // The back office has no online help.
    SpeedButton9->setEnabled(false);
    for (QToolButton *b : {SbOk, SbStampa, BTN_ESC, SpeedButton9})
        barra->addWidget(b);
    barra->addStretch(1);
    return barra;
}

QGroupBox *TWnRistampaComanda::creaParametri()
{
    auto *parametri = new QGroupBox(QStringLiteral("Parametri selezione"), this);
    auto *pl = new QVBoxLayout(parametri);
    const ChoiceGroup tipo
        = NewChoiceGroup<QRadioButton>(QStringLiteral(" Tipo Ricerca "), parametri,
            {{&RbNrOperazione, QStringLiteral("Nr. Operazione"), QStringLiteral("RbNrOperazione")},
                {&RbParametri, QStringLiteral("Altri parametri"), QStringLiteral("RbParametri")}},
            -1);
    tipo.row->addStretch(1);
    pl->addWidget(tipo.group);
    auto *form = new QFormLayout;
    EdNrOp = new QLineEdit(parametri);
    EdNrOp->setObjectName(QStringLiteral("EdNrOp"));
    EdNrOp->setToolTip(QStringLiteral("Numero dell'operazione"));
    EdNrOp->setMaximumWidth(100);
    form->addRow(QStringLiteral("Nr. Operazione"), EdNrOp);
    rigaDecodifica(
        parametri, *form, 1, QStringLiteral("Nr. tavolo"), QStringLiteral("Numero del tavolo"));
    rigaPeriodo(parametri, *form);
    rigaDecodifica(
        parametri, *form, 2, QStringLiteral("Cameriere"), QStringLiteral("Codice del cameriere"));
    EdNrQtaOp = new QSpinBox(parametri);
    EdNrQtaOp->setObjectName(QStringLiteral("EdNrQtaOp"));
    EdNrQtaOp->setRange(0, 9999);
    EdNrQtaOp->setMaximumWidth(80);
    EdNrQtaOp->setToolTip(QStringLiteral("Quante delle ultime operazioni elencare"));
    form->addRow(QStringLiteral("Nr. ultime operazioni"), EdNrQtaOp);
    pl->addLayout(form);
    return parametri;
}

// A decode row: the code typed, its look-up button and the description (1: the table,
// catalogue 37; 2: the waiter, 38).
void TWnRistampaComanda::rigaDecodifica(
    QWidget *parametri, QFormLayout &form, int n, const QString &caption, const QString &hint)
{
    QLineEdit *&edit = n == 1 ? FIELD_DECOD1 : FIELD_DECOD2;
    QToolButton *&button = n == 1 ? BTN_DECOD1 : BTN_DECOD2;
    QLabel *&label = n == 1 ? LBL_DECOD1 : LBL_DECOD2;
    const FormBase::DecodeParts parti = FormBase::AddDecode(
        parametri, n, n == 1 ? 37 : 38, FormBase::OwnDecode(80), [this, n] { cerca(n); });
    edit = parti.edit;
    edit->setToolTip(hint);
    button = static_cast<QToolButton *>(parti.button);
    label = parti.label;
    form.addRow(caption, FormBase::DecodeLine(parti));
    connect(edit, &QLineEdit::editingFinished, this, [this] { DecodificaCampi(); });
}

void TWnRistampaComanda::rigaPeriodo(QWidget *parametri, QFormLayout &form)
{
    auto *periodo = new QHBoxLayout;
    DEInizio = new QLineEdit(parametri);
    DEInizio->setObjectName(QStringLiteral("DEInizio"));
    DEInizio->setToolTip(QStringLiteral("Data iniziale"));
    DEFine = new QLineEdit(parametri);
    DEFine->setObjectName(QStringLiteral("DEFine"));
    DEFine->setToolTip(QStringLiteral("Data finale"));
    for (QLineEdit *e : {DEInizio, DEFine})
        e->setMaximumWidth(100);
    periodo->addWidget(DEInizio);
    periodo->addWidget(new QLabel(QStringLiteral("al"), parametri));
    periodo->addWidget(DEFine);
    periodo->addStretch(1);
    form.addRow(QStringLiteral("Periodo dal"), periodo);
}

QGroupBox *TWnRistampaComanda::creaRisultati()
{
    auto *risultati = new QGroupBox(QStringLiteral("Risultati selezione"), this);
    auto *rl = new QVBoxLayout(risultati);
    DgSelection = new DatasetGrid(risultati);
    DgSelection->setObjectName(QStringLiteral("DgSelection"));
    DgSelection->setReadOnly(true);
    DgSelection->setSortable(false);
    DgSelection->header()->setSortIndicatorShown(false);
    DgSelection->setSelectionBehavior(QAbstractItemView::SelectRows);
    DgSelection->setDataset(&m_dm.MmTtRistampaDoc());
    DatasetColumn importo(QStringLiteral("IMPORTONETTO"), QStringLiteral("Importo Euro"), 90);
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
    DgSelection->hide();
    DgSelection->installEventFilter(this);
    rl->addWidget(DgSelection);
    return risultati;
}

// The pop-up items with their keys, and what each button, the grid and the radios do.
void TWnRistampaComanda::creaAzioni()
{
    auto azione = [this](const QString &testo, const QKeySequence &tasto) {
        auto *a = new QAction(testo, this);
        a->setShortcut(tasto);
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
        if (SbStampa->isEnabled())
            Stampa();
    });
    connect(ritorno, &QAction::triggered, this, &TWnRistampaComanda::reject);
    connect(SbOk, &QToolButton::clicked, this, &TWnRistampaComanda::Seleziona);
    connect(SbStampa, &QToolButton::clicked, this, &TWnRistampaComanda::Stampa);
    connect(BTN_ESC, &QToolButton::clicked, this, &TWnRistampaComanda::reject);
    connect(DgSelection, &QAbstractItemView::doubleClicked, this, &TWnRistampaComanda::Stampa);
    connect(RbNrOperazione, &QRadioButton::clicked, this, [this] { Modo(0); });
    connect(RbParametri, &QRadioButton::clicked, this, [this] { Modo(1); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && isAncestorOf(now))
            PAN_HINT2->setText(now->toolTip());
    });
}

int TWnRistampaComanda::ShowRistampaComanda(
    TDmRistampaComanda &dm, TDeskPrompter &prompter, int tavolo, Lookup lookup, QWidget *parent)
{
    TWnRistampaComanda d(dm, prompter, std::move(lookup), parent);
    d.setTavolo(tavolo);
    return d.exec();
}

void TWnRistampaComanda::setTavolo(int tavolo)
{
    m_tavolo = tavolo;
    FIELD_DECOD1->setText(tavolo != 0 ? QString::number(tavolo) : QString());
    DecodificaCampi();
}

void TWnRistampaComanda::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *s = screen()) {
        const int menuArea = DeskWorkAreaHeight();
        const int alto = menuArea > 0 ? menuArea : s->availableGeometry().height();
        move((s->geometry().width() - width()) / 2, (alto - height()) / 2);
    }
    DecodificaCampi();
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
    FIELD_DECOD1->setEnabled(parametri && m_tavolo == 0);
    BTN_DECOD1->setEnabled(parametri && m_tavolo == 0);
    if (parametri) {
        EdNrQtaOp->setValue(3);
        const QString oggi = SystemClock::today().toString(QStringLiteral("dd/MM/yyyy"));
        DEInizio->setText(oggi);
        DEFine->setText(oggi);
    } else {
        DEInizio->clear();
        DEFine->clear();
        FIELD_DECOD2->clear();
        EdNrQtaOp->setValue(0);
        if (m_tavolo == 0)
            FIELD_DECOD1->clear();
    }
    DecodificaCampi();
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
    if (!m_lookup)
        return;
    QLineEdit *edit = campo == 1 ? FIELD_DECOD1 : FIELD_DECOD2;
    const QString scelto = m_lookup(campo == 1 ? 37 : 38, edit->text());
    if (scelto != edit->text()) {
        edit->setText(scelto);
        DecodificaCampi();
    }
    edit->setFocus();
}

void TWnRistampaComanda::Seleziona()
{
    SbStampa->setEnabled(false);
    DgSelection->hide();
    const bool parametri = RbParametri->isChecked();
    const int op = numero(EdNrOp->text());
    const int tavolo = numero(FIELD_DECOD1->text());
    const int cameriere = numero(FIELD_DECOD2->text());
    const int ultimi = EdNrQtaOp->value();
    if (!parametri && op == 0) {
        m_prompter.beep();
        m_prompter.showError(QStringLiteral("Occorre inserire il nr. operazione"));
        return;
    }
    if (parametri && tavolo == 0 && cameriere == 0 && ultimi == 0
        && !TDmRistampaComanda::DataValida(DEInizio->text())
        && !TDmRistampaComanda::DataValida(DEFine->text())) {
        m_prompter.beep();
        m_prompter.showError(QStringLiteral("Occorre inserire i parametri di selezione"));
        return;
    }
    const bool trovati = parametri
        ? m_dm.CercaDocumenti(0, tavolo, DEFine->text(), DEInizio->text(), ultimi, cameriere)
        : m_dm.CercaDocumenti(op, 0, QString(), QString(), 0, 0);
    if (!trovati)
        return;
    SbStampa->setEnabled(true);
    DgSelection->show();
    DgSelection->setFocus();
}

void TWnRistampaComanda::Stampa()
{
    MemTable &righe = m_dm.MmTtRistampaDoc();
    if (righe.isEmpty() || !DgSelection->isVisible())
        return;
    try {
        m_dm.StampaDocumento(righe.value(QStringLiteral("PROGRESSIVO")).toInt(),
            righe.value(QStringLiteral("FRAZIONAMENTO")).toInt());
    } catch (const std::exception &e) {
        m_prompter.showError(QString::fromUtf8(e.what()));
    }
}

bool TWnRistampaComanda::puoChiudere()
{
    if (!m_dm.StampaInCorso())
        return true;
    m_prompter.showMessage(QStringLiteral("Attendere il termine della stampa prima di uscire!"));
    return false;
}

void TWnRistampaComanda::reject()
{
    if (puoChiudere())
        QDialog::reject();
}

void TWnRistampaComanda::closeEvent(QCloseEvent *event)
{
    if (!puoChiudere()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TWnRistampaComanda::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    if (watched == DgSelection) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Stampa();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // In the selection edits the moving keys move in the results.
    MemTable &righe = m_dm.MmTtRistampaDoc();
    if (!DgSelection->isVisible() || righe.isEmpty())
        return QDialog::eventFilter(watched, event);
    if (MoveListByKey(righe, *k, 5))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace desk
