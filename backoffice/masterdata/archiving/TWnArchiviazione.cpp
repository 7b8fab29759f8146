/*
 * Lets an operator pick a period and a direction, then moves that period's sales, invoices and
 * payments to or from the history, showing progress. The database work is done by the
 * TDmArchiviazione passed to the constructor; the form starts it and then calls its Step from a
 * timer, so the window handles clicks and repaints between slices. The module's signals drive the
 * year, the step icons and the gauges. Elabora opens a run, tick advances it and finish closes it
 * with a summary, while Annulla only raises a flag that a later Step acts on.
 */
#include "TWnArchiviazione.h"

#include "CheckedStrToDate.h"
#include "ChoiceGroup.h"
#include "FormBase.h"
#include "FormUtility.h"
#include "IniFile.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TDmArchiviazione.h"
#include "TMWnWaiting.h"
#include "Utility.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

// Bloccata and Terminata are the first line of the closing message; finish appends the summary of
// moved rows to either.
const QString TWnArchiviazione::Bloccata = QStringLiteral("Operazione bloccata dall'operatore");
const QString TWnArchiviazione::Terminata = QStringLiteral("Operazione terminata con successo");
const QString TWnArchiviazione::DomandaAnnulla
    = QStringLiteral("Confermare l'annullamento dell'operazione?");

namespace {
const QString kSection = QStringLiteral("Archivi Storico");
const QString kKey = QStringLiteral("PathStorico");

// The date of a period edit; one that does not convert beeps, takes the focus and ends
// the action.
QDate checkedDate(QLineEdit *edit)
{
    QDate d;
    // The focus has to move before CheckedStrToDate, which does not come back for a text that
    // fails to convert.
    if (!ReadShortDate(edit->text(), d))
        edit->setFocus();
    CheckedStrToDate(edit->text(), d);
    return d;
}

// The pictures of a step's line: running, done, interrupted.
QIcon stepPicture(const QStyle *style, int picture)
{
    static const QStyle::StandardPixmap pixmaps[]
        = {QStyle::SP_MediaPlay, QStyle::SP_DialogApplyButton, QStyle::SP_DialogCancelButton};
    return style->standardIcon(pixmaps[picture]);
}

QString shown(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The history folder, with its trailing separator; the default is written back.
QString historyFolder(IniFile *ini, const QString &programFolder)
{
    // A missing key and an empty value both read as empty and so take the default. Without an ini
    // file the default is used but not saved. A configured D:/storico becomes D:/storico/, while a
    // path already ending in either kind of slash is kept as it is.
    QString folder = ini ? ini->readString(kSection, kKey, QString()) : QString();
    if (folder.isEmpty()) {
        folder = TDmArchiviazione::DefaultFolder(programFolder);
        if (ini)
            ini->writeString(kSection, kKey, folder);
    } else if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}
} // namespace

// Building the form can write to the ini file, through historyFolder. connectRun comes last
// because it connects buttons and gauges that the earlier steps create. dm is kept by reference
// and is used again in the destructor, so it must outlive the form.
TWnArchiviazione::TWnArchiviazione(
    TDmArchiviazione &dm, IniFile *ini, const QString &programFolder, QWidget *parent)
    : TDataForm(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("WnArchiviazione"));
    setWindowTitle(QStringLiteral("Archiviazione/Recupero storico"));
    auto *col = new QVBoxLayout(this);
    buildToolPanel(col);
    buildPeriod(col, historyFolder(ini, programFolder));
    QLabel *annoLabel = buildRunView(col);
    connectRun(annoLabel);
    resize(520, 460);
}

void TWnArchiviazione::buildToolPanel(QVBoxLayout *col)
{
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    m_exit = FormBase::AddButton(
        panel, tools, QStringLiteral("SpeedButton1"), QStringLiteral("uscita dalla funzione"), 2);
    m_elabora = FormBase::AddButton(
        panel, tools, QStringLiteral("SbElabora"), QStringLiteral("Archiviazione"), 0);
    m_elabora->setText(QStringLiteral("Elabora"));
    // No hint of its own; enabled while a run goes on.
    m_annulla = qobject_cast<QPushButton *>(FormBase::LayOutLine(panel, tools, nullptr,
        {FormBase::DialogRow(
             QStringLiteral("Annulla"), QStringLiteral("SbAnnulla"), FormBase::RowKind::PushButton),
            FormBase::StretchRow()})
                                                .control(QStringLiteral("SbAnnulla")));
    m_annulla->setEnabled(false);
    col->addWidget(panel);
}

void TWnArchiviazione::buildPeriod(QVBoxLayout *col, const QString &folder)
{
    // The proposed period is the whole of the previous calendar year: opened on any day of 2026,
    // the form shows 01/01/2025 to 31/12/2025.
    const int lastYear = SystemClock::today().year() - 1;
    using FormBase::DialogRow, FormBase::RowKind;
    const FormBase::FieldBox periodo
        = FormBase::AddLineBox(this, QStringLiteral(" Periodo "), nullptr,
            {
                DialogRow(QStringLiteral("Dal"), QStringLiteral("EtDal"), RowKind::TypedDate),
                DialogRow(QStringLiteral("Al"), QStringLiteral("EtAl"), RowKind::TypedDate),
                FormBase::StretchRow(),
            });
    m_dal = periodo.fields.edit(QStringLiteral("EtDal"));
    m_al = periodo.fields.edit(QStringLiteral("EtAl"));
    m_dal->setText(shown(QDate(lastYear, 1, 1)));
    m_al->setText(shown(QDate(lastYear, 12, 31)));
    col->addWidget(periodo.box);

    auto *form = new QFormLayout;
    m_path = FormBase::LayOutColumn(this, form, nullptr,
        {DialogRow(QStringLiteral("Path"), QStringLiteral("EtPath"), RowKind::ReadOnly)})
                 .edit(QStringLiteral("EtPath"));
    m_path->setText(QDir::fromNativeSeparators(folder));
    col->addLayout(form);

    const ChoiceGroup tipo = NewChoiceGroup<QRadioButton>(QStringLiteral(" Tipo "), this,
        {{&m_archivia, QStringLiteral("Archiviazione")}, {&m_recupero, QStringLiteral("Recupero")}},
        0);
    tipo.row->addStretch(1);
    col->addWidget(tipo.group);
}

// Returns the caption of the year, which is not kept in a member; connectRun needs it to show the
// caption together with the year.
QLabel *TWnArchiviazione::buildRunView(QVBoxLayout *col)
{
    auto *progress = new QFormLayout;
    // The year of the run shown beside its caption, then the gauges under it.
    const FormBase::FormFields anno = FormBase::LayOutShownTexts(this, progress,
        {FormBase::ShownTextRow(
            QStringLiteral("Anno"), QStringLiteral("Anno"), {}, QStringLiteral("LbAnno"))});
    m_anno = qobject_cast<QLabel *>(anno.control(QStringLiteral("Anno")));
    QLabel *annoLabel = anno.label(QStringLiteral("Anno"));
    m_vendite = new QProgressBar(this);
    m_vendite->setObjectName(QStringLiteral("GVendita"));
    progress->addRow(QStringLiteral("Vendite"), m_vendite);
    m_labelVendite = qobject_cast<QLabel *>(progress->labelForField(m_vendite));
    m_totale = new QProgressBar(this);
    m_totale->setObjectName(QStringLiteral("GTotale"));
    // The range matches the positions 0 to 8 that totaleProgress reports for one year.
    m_totale->setRange(0, 8);
    m_totale->setValue(0);
    progress->addRow(QStringLiteral("Totale"), m_totale);
    col->addLayout(progress);
    // The year and the sales' gauge show while a run is on them.
    m_anno->hide();
    annoLabel->hide();
    m_labelVendite->hide();
    m_vendite->hide();

    m_passi = new QListWidget(this);
    m_passi->setObjectName(QStringLiteral("InstallLabel1"));
    m_passi->setSelectionMode(QAbstractItemView::NoSelection);
    m_passi->setFocusPolicy(Qt::NoFocus);
    col->addWidget(m_passi, 1);
    return annoLabel;
}

void TWnArchiviazione::connectRun(QLabel *annoLabel)
{
    // The list is refilled for each year, which also clears the icons of the year before. Items
    // are added in step order, so a step's number is its row in the list; setStepIcon relies on
    // that.
    connect(&m_dm, &TDmArchiviazione::annoStarted, this, [this, annoLabel](int anno) {
        annoLabel->show();
        m_anno->show();
        m_anno->setText(QString::number(anno));
        m_passi->clear();
        for (int p = 0; p < TDmArchiviazione::NumeroPassi; ++p)
            m_passi->addItem(TDmArchiviazione::TestoPasso(p));
    });
    // The sales gauge is visible for the Vendite step only. Progress of the test bills arrives
    // through the same signal but updates a hidden gauge.
    connect(&m_dm, &TDmArchiviazione::passoStarted, this, [this](int passo) {
        setStepIcon(passo, 0);
        const bool sales = passo == TDmArchiviazione::Vendite;
        m_labelVendite->setVisible(sales);
        m_vendite->setVisible(sales);
    });
    connect(&m_dm, &TDmArchiviazione::passoFinished, this, [this](int passo, bool interrotto) {
        setStepIcon(passo, interrotto ? 2 : 1);
        if (passo == TDmArchiviazione::Vendite) {
            m_labelVendite->hide();
            m_vendite->hide();
        }
    });
    connect(&m_dm, &TDmArchiviazione::venditeProgress, this, [this](int fatte, int totale) {
        // A range of 0 to 0 would turn the bar into Qt's endless busy indicator, so a total of 0
        // becomes 0 to 1. The value is capped because QProgressBar ignores one above its maximum:
        // 12 done of 10 shows as 10.
        m_vendite->setRange(0, qMax(totale, 1));
        m_vendite->setValue(qMin(fatte, qMax(totale, 1)));
    });
    connect(&m_dm, &TDmArchiviazione::totaleProgress, m_totale, &QProgressBar::setValue);

    m_timer = new QTimer(this);
    // With interval 0 the timer fires each time the event loop has handled its pending events. One
    // slice runs per tick, and the window does not respond while that slice lasts.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &TWnArchiviazione::tick);
    connect(m_elabora, &QPushButton::clicked, this, &TWnArchiviazione::Elabora);
    connect(m_annulla, &QPushButton::clicked, this, &TWnArchiviazione::Annulla);
    // Shared by the exit button and Alt+U; both do nothing while a run goes on, so the operator
    // has to cancel it first.
    const auto leave = [this] {
        if (!running())
            reject();
    };
    connect(m_exit, &QPushButton::clicked, this, leave);
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this, this, leave);
}

TWnArchiviazione::~TWnArchiviazione()
{
    // A form closed while its run goes on stops it where it is: each slice is whole.
    m_timer->stop();
    // The module is asked here, since the form's own running() is already false once the timer is
    // stopped. With the flag set, this one Step ends the run instead of moving on to further
    // slices.
    if (m_dm.running()) {
        m_dm.SetAnnulla(true);
        m_dm.Step();
    }
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool TWnArchiviazione::running() const
{
    // The timer is active from the end of a successful Elabora until finish, so it doubles as the
    // form's record that a run is on.
    return m_timer->isActive();
}

void TWnArchiviazione::setStepIcon(int passo, int picture)
{
    // item() returns null for a row that does not exist, so a step signal that arrives while the
    // list is empty is ignored.
    if (QListWidgetItem *item = m_passi->item(passo))
        item->setIcon(stepPicture(style(), picture));
}

// For an archiving of 2025 with 120 sales the text is "Confermare l'archiviazione dal 01/01/2025
// al 31/12/2025?" followed by "Vendite: 120". The line of test bills is added only when conti is
// true, that is when the module has a database for them.
QString TWnArchiviazione::Domanda(TDmArchiviazione::Direzione direzione, const QDate &dal,
    const QDate &al, const TDmArchiviazione::Conteggio &vendite, bool conti)
{
    const bool archiving = direzione == TDmArchiviazione::Direzione::Archiviazione;
    QString text
        = QStringLiteral("Confermare %1 dal %2 al %3?")
              .arg(archiving ? QStringLiteral("l'archiviazione") : QStringLiteral("il recupero"),
                  shown(dal), shown(al));
    text += QStringLiteral("\n\rVendite: %1").arg(vendite.vendite);
    if (conti)
        text += QStringLiteral("\n\rConti di prova: %1").arg(vendite.venditeCP);
    return text;
}

QString TWnArchiviazione::Riepilogo(const TDmArchiviazione &dm)
{
    const bool archiving = dm.direzione() == TDmArchiviazione::Direzione::Archiviazione;
    if (dm.spostate().isEmpty())
        return archiving ? QStringLiteral("Nessuna riga archiviata")
                         : QStringLiteral("Nessuna riga recuperata");
    QStringList lines {
        archiving ? QStringLiteral("Righe archiviate:") : QStringLiteral("Righe recuperate:")};
    // One line per step and table, in the order the run first met them. The first arg call fills
    // %1 and %2 in a single pass, and the second puts the row count in the remaining %3.
    for (const TDmArchiviazione::Spostate &s : dm.spostate())
        lines << QStringLiteral("%1 - %2: %3")
                     .arg(TDmArchiviazione::TestoPasso(s.passo), s.tabella)
                     .arg(s.righe);
    return lines.join(QStringLiteral("\n\r"));
}

void TWnArchiviazione::Elabora()
{
    if (running())
        return;
    const auto direzione = m_recupero->isChecked() ? TDmArchiviazione::Direzione::Recupero
                                                   : TDmArchiviazione::Direzione::Archiviazione;
    // Everything up to Start is inside the try, so a bad date, a refused lock or a declined
    // question leaves the buttons, cursor and timer as they were.
    try {
        const QDate dal = checkedDate(m_dal);
        const QDate al = checkedDate(m_al);
        // A batch that a stopped run left half done is finished first, so the question
        // counts every sale in one place.
        m_dm.CompletaSospesi();
        const TDmArchiviazione::Conteggio vendite
            = m_dm.ContaVendite(dal, al, m_path->text(), direzione);
        if (!prompter().askConfirmYesNo(Domanda(direzione, dal, al, vendite, m_dm.haConti())))
            return;
        m_dm.Start(dal, al, m_path->text(), direzione);
    } catch (const std::exception &e) {
        showFailure(QString::fromUtf8(e.what()));
        return;
    }
    m_elabora->setEnabled(false);
    m_annulla->setEnabled(true);
    // This override is undone by finish, or by the destructor when the form closes during a run.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_timer->start();
}

void TWnArchiviazione::Annulla()
{
    if (!running())
        return;
    // Override cursors form a stack: the arrow covers the wait cursor while the question is open,
    // and the restore below brings the wait cursor back.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool yes = prompter().askConfirmYesNo(DomandaAnnulla);
    QApplication::restoreOverrideCursor();
    // The run is checked again because the timer can go on ticking while the question is open, and
    // the run may have ended by the time the operator answers.
    if (!yes || !running())
        return;
    // The waiting window is created at the first cancellation and reused afterwards. It is a child
    // of the form, so the form deletes it; Qt::Window makes it a separate window despite that
    // parent.
    if (!m_waiting) {
        m_waiting = new TMWnWaiting(this);
        m_waiting->setWindowFlag(Qt::Window);
    }
    m_waiting->SetMessage(QStringLiteral("Annullamento in corso, attendere prego"));
    m_waiting->show();
    // Nothing is interrupted here: the slice in hand has already returned, and the next tick's
    // Step sees the flag, reports the end and leads to finish.
    m_dm.SetAnnulla(true);
}

void TWnArchiviazione::tick()
{
    bool more = false;
    try {
        // True leaves the timer running for another slice. False means the run ended or was
        // cancelled, and finish tells the two apart through annullato().
        more = m_dm.Step();
    } catch (const std::exception &e) {
        finish(QString::fromUtf8(e.what()));
        return;
    }
    if (!more)
        finish(QString());
}

// An empty error means that no slice failed.
void TWnArchiviazione::finish(const QString &error)
{
    // Stopped before any message is shown, since a dialog's event loop would otherwise let the
    // timer call Step again on a run that is over.
    m_timer->stop();
    const bool cancelled = m_dm.annullato();
    if (m_waiting)
        m_waiting->close();
    QApplication::restoreOverrideCursor();
    m_elabora->setEnabled(true);
    m_annulla->setEnabled(false);
    const QString moved = QStringLiteral("\n\r") + Riepilogo(m_dm);
    // A cancelled run that also failed shows both messages, the summary first and then the error.
    // A failure without cancellation shows the error alone, without the moved rows.
    if (cancelled)
        prompter().showInformation(Bloccata + moved);
    else if (error.isEmpty())
        prompter().showInformation(Terminata + moved);
    if (!error.isEmpty())
        showFailure(error);
}
