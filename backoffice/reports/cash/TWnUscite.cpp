/*
 * Shows the cash movements in a read-only grid and edits the current one in a panel below it. Most
 * fields reach the record through the mapper, but date, time and cause are plain widgets:
 * showRecord copies them from the record, and startEdit opens the record for editing when the user
 * touches them. The radio buttons write the cause at once, while the date and time are joined by
 * Movimento, which the data module receives as a callback. The panels must be built before
 * connectSignals and showRecord, which use their widgets.
 */
#include "TWnUscite.h"

#include "CheckedStrToDate.h"
#include "ChoiceGroup.h"
#include "DatasetMapper.h"
#include "DatasetNavigator.h"
#include "DbError.h"
#include "FormBase.h"
#include "GridLayoutStore.h"
#include "SalesReportFormats.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TDmUscite.h"
#include "TWyndxDBGrid.h"
#include "Table.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <stdexcept>

using namespace FormBase;
using B = DatasetNavigator::Button;

const QString TWnUscite::GridKey = QStringLiteral("Software\\Cuvodesk\\TWnUscite");

QString UsciteImportoText(const QVariant &value)
{
    // Null and zero both give an empty text, in the grid column as in the amount edit, since the
    // two share this function.
    if (value.isNull() || value.toDouble() == 0)
        return {};
    return SalesReportFormats::Money(value.toDouble());
}

TWnUscite::TWnUscite(Database *db, QWidget *parent)
    : TDataForm(parent)
    , m_dm(std::make_unique<TDmUscite>(db))
{
    setObjectName(QStringLiteral("WnUscite"));
    setWindowTitle(QStringLiteral("Uscite/Differenze Cassa"));
    Table *t = &m_dm->TbUscite();
    auto *col = new QVBoxLayout(this);
    buildToolPanel(col, t);
    buildGrid(col, t);
    auto *mapper = new DatasetMapper(this);
    mapper->setDataset(t);
    col->addWidget(buildEditPanel(mapper));
    AddStatusPanel(*this, col);
    setMasterDataset(t, mapper);
    connectSignals(t);
    // Fills the unmapped widgets for the record current at opening, as the scroll hook has only
    // just been installed.
    showRecord();
    // The saved widths go onto the columns buildGrid has defined, so this has to come after it.
    // The destructor saves them under the same key.
    GridLayoutStore::Restore(m_grid->header(), GridKey);
    resize(780, 560);
}

void TWnUscite::buildToolPanel(QVBoxLayout *col, Table *t)
{
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    AddNavigator(panel, tools, QStringLiteral("DB_NAV3"), t, {B::Insert, B::Delete});
    AddNavigator(
        panel, tools, QStringLiteral("DB_NAV2"), t, {B::First, B::Prior, B::Next, B::Last});
    // Tag 2 keeps Post and Cancel out of the panel's enabling, so they are not switched with the
    // other buttons during an insertion.
    AddNavigator(panel, tools, QStringLiteral("DB_NAV1"), t, {B::Post, B::Cancel})
        ->setProperty("Tag", 2);
    tools->addStretch(1);
    // No help files in this installation: the button stays off whatever the record does
    // (tag 2 keeps it out of the panel's enabling while a record is inserted).
    QPushButton *help = AddButton(
        panel, tools, QStringLiteral("SpeedButton9"), QStringLiteral("Guida in linea"), 2);
    help->setEnabled(false);
    QPushButton *exit = AddButton(
        panel, tools, QStringLiteral("BTN_ESC"), QStringLiteral("uscita dalla funzione"), 2);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    col->addWidget(panel);
}

void TWnUscite::buildGrid(QVBoxLayout *col, Table *t)
{
    m_grid = new TWyndxDBGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setDataset(t);
    m_grid->setReadOnly(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The column lambdas hold a bare pointer to the module owned by m_dm, so they must not run
    // once the form has released it.
    TDmUscite *dm = m_dm.get();
    DatasetColumn cassa(QStringLiteral("CT_CASSA"), QStringLiteral("Cassa"), 120);
    cassa.display = [dm](const QVariant &v) { return dm->Cassa(v.toInt()); };
    DatasetColumn operatore(QStringLiteral("CT_OPERATORE"), QStringLiteral("Operatore"), 120);
    operatore.display = [dm](const QVariant &v) { return dm->Operatore(v.toInt()); };
    DatasetColumn importo(QStringLiteral("IM_EURO"), QStringLiteral("Importo €"), 80);
    importo.display = UsciteImportoText;
    DatasetColumn data(QStringLiteral("DT_MOV"), QStringLiteral("Data"), 120);
    // A row without a valid date shows an empty cell, because toString gives an empty string for
    // an invalid QDateTime.
    data.display = [](const QVariant &v) {
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    };
    m_grid->setColumns({DatasetColumn(QStringLiteral("ID_CODICE"), QStringLiteral("Cod."), 50),
        data, cassa, operatore,
        DatasetColumn(QStringLiteral("CD_CAUSALE"), QStringLiteral("Causale"), 50),
        DatasetColumn(QStringLiteral("CD_P_IVA_FORN"), QStringLiteral("P.IVA Fornitore"), 100),
        DatasetColumn(QStringLiteral("CD_RAG_SOC_FORN"), QStringLiteral("Rag. Soc. Forn."), 160),
        importo});
    col->addWidget(m_grid, 1);
}

QWidget *TWnUscite::buildEditPanel(DatasetMapper *mapper)
{
    FormField code = TextRow(0, 0, QStringLiteral("Codice"), QStringLiteral("ID_CODICE"), 1, 80);
    code.kind = RowKind::ReadOnly;
    const FieldBox panel = AddFieldBox(this, QString(), mapper, {code});
    QGroupBox *box = panel.box;
    QGridLayout *g = panel.grid;
    // The date and time of the movement are typed apart and written together.
    const FormFields moment = LayOutFields(box, g, nullptr,
        {TextRow(1, 0, QStringLiteral("Data"), QStringLiteral("DATA"), 1, 110,
             QStringLiteral("EtData")),
            TextRow(1, 2, QStringLiteral("Ora"), QStringLiteral("ORA"), 1, 60,
                QStringLiteral("MeOra"))});
    // These two edits were laid out without a mapper: showRecord fills them and Movimento reads
    // them back.
    m_data = moment.edit(QStringLiteral("DATA"));
    m_ora = moment.edit(QStringLiteral("ORA"));
    // In a Qt mask 9 is a required digit and 0 an optional one. The mask checks no ranges, so
    // 99:99 can be typed and Movimento has to refuse it.
    m_ora->setInputMask(QStringLiteral("90:00;_"));
    const FormFields codes = LayOutFields(box, g, mapper,
        {DecodeRow(2, QStringLiteral("Cassa"), QStringLiteral("CT_CASSA"), 1, 3),
            DecodeRow(3, QStringLiteral("Operatore"), QStringLiteral("CT_OPERATORE"), 2, 38)});
    for (const char *field : {"CT_CASSA", "CT_OPERATORE"})
        codes.edit(QLatin1String(field))->setMaxLength(4);
    QGroupBox *causale = NewChoiceGroup<QRadioButton>(QStringLiteral("Causale operazione"), box,
        {{&m_uscita, QStringLiteral("Uscita di Cassa"), QStringLiteral("RbUscita")},
            {&m_differenza, QStringLiteral("Differenza Cassa"), QStringLiteral("RbDifferenza")}},
        -1);
    g->addWidget(causale, 4, 0, 1, 4);
    const FormFields supplier = LayOutFields(box, g, mapper,
        {{.row = 5,
             .label = QStringLiteral("Part.IVA Fornitore"),
             .field = QStringLiteral("CD_P_IVA_FORN"),
             .name = {},
             .hint = QStringLiteral("Partita IVA del fornitore")},
            {.row = 6,
                .label = QStringLiteral("Desc. Fornitore"),
                .field = QStringLiteral("CD_RAG_SOC_FORN"),
                .span = 3,
                .name = {},
                .hint = QStringLiteral("Descrizione del fornitore")},
            {.row = 7,
                .label = QStringLiteral("Importo €"),
                .field = QStringLiteral("IM_EURO"),
                .name = {},
                .hint = QStringLiteral("Importo")},
            {.row = 8,
                .label = QStringLiteral("Note"),
                .field = QStringLiteral("DD_NOTE"),
                .kind = RowKind::Memo,
                .span = 3,
                .name = QStringLiteral("EdDD_NOTE")}});
    m_importo = supplier.edit(QStringLiteral("IM_EURO"));
    MakeMoneyEdit(m_importo, mapper, MoneyStyle {true, UsciteImportoText, true, {}});
    box->findChild<QPlainTextEdit *>(QStringLiteral("EdDD_NOTE"))->setMaximumHeight(60);
    return box;
}

void TWnUscite::connectSignals(Table *t)
{
    // The module gets a function and not a value: each call reads the edits as they stand then,
    // and a refused date or time throws through the caller.
    m_dm->setMovementTime([this] { return Movimento(); });
    auto &e = t->events();
    e.afterScroll = [this](Dataset &) { showRecord(); };
    // The handler already installed is kept and run first, so the proposals below come after
    // whatever it does to the new record.
    const auto inserted = e.afterInsert;
    e.afterInsert = [this, inserted](Dataset &d) {
        if (inserted)
            inserted(d);
        // setText does not emit textEdited, so proposing the date and time does not go through
        // startEdit.
        m_data->setText(SystemClock::today().toString(QStringLiteral("dd/MM/yyyy")));
        m_ora->setText(SystemClock::currentTime().toString(QStringLiteral("hh:mm")));
        setCausale(QStringLiteral("U"));
        // Today proposed: what the cashier types replaces it.
        m_data->setFocus();
        m_data->selectAll();
    };
    e.afterCancel = [this](Dataset &) { showRecord(); };
    // During an edit the date and time typed may not be in the record yet, and showRecord would
    // overwrite them with the stored ones. It therefore runs only outside editing, while the
    // decoding runs in both cases.
    connect(t, &Dataset::dataChanged, this, [this] {
        if (!m_dm->TbUscite().isEditing())
            showRecord();
        DecodeFields(0);
    });
    // Typing a digit in the time or the date starts the edit.
    for (QLineEdit *w : {m_data, m_ora})
        connect(w, &QLineEdit::textEdited, this, [this] { startEdit(); });
    // Connected to clicked because setChecked does not emit it: when setCausale shows a record's
    // cause, nothing is written back. startEdit comes first so that the record is open for editing
    // before the value is set.
    connect(m_uscita, &QRadioButton::clicked, this, [this] {
        startEdit();
        m_dm->TbUscite().setValue(QStringLiteral("CD_CAUSALE"), QStringLiteral("U"));
    });
    connect(m_differenza, &QRadioButton::clicked, this, [this] {
        startEdit();
        m_dm->TbUscite().setValue(QStringLiteral("CD_CAUSALE"), QStringLiteral("D"));
    });
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this, this, [this] { reject(); });
}

TWnUscite::~TWnUscite()
{
    // The grid is a child widget and still exists here; the base class destructor deletes it
    // later.
    GridLayoutStore::Save(m_grid->header(), GridKey);
}

void TWnUscite::startEdit()
{
    Table &t = m_dm->TbUscite();
    // Nothing to start while showRecord is filling the widgets, when the record is already being
    // edited, or when the table has no record.
    if (m_showing || t.isEditing() || t.isEmpty())
        return;
    try {
        t.edit();
    } catch (const RecordLockedError &) {
        // A locked record becomes a refusal with the busy message; other errors pass through
        // unchanged.
        throw RefusedError(ArchiviOccupati);
    }
}

void TWnUscite::setCausale(const QString &causale)
{
    // From U to D this line changes nothing, because Qt does not let the checked button of an
    // exclusive group be unchecked directly. Checking the other button on the next line is what
    // clears it.
    m_uscita->setChecked(causale == QLatin1String("U"));
    m_differenza->setChecked(causale == QLatin1String("D"));
    if (causale != QLatin1String("U") && causale != QLatin1String("D")) {
        m_uscita->setAutoExclusive(false);
        m_uscita->setChecked(false);
        m_uscita->setAutoExclusive(true);
    }
}

void TWnUscite::showRecord()
{
    // Raised while the widgets are filled, so that startEdit ignores changes made from here.
    m_showing = true;
    Table &t = m_dm->TbUscite();
    const QDateTime at = t.isEmpty() ? QDateTime() : t.value(QStringLiteral("DT_MOV")).toDateTime();
    if (at.isValid()) {
        m_data->setText(at.date().toString(QStringLiteral("dd/MM/yyyy")));
        m_ora->setText(at.time().toString(QStringLiteral("hh:mm")));
    } else {
        // A record without a date gets today and a blank time, which Movimento refuses until one
        // is typed. An empty table leaves both edits blank.
        m_data->setText(
            t.isEmpty() ? QString() : SystemClock::today().toString(QStringLiteral("dd/MM/yyyy")));
        m_ora->clear();
    }
    setCausale(t.isEmpty() ? QString() : t.value(QStringLiteral("CD_CAUSALE")).toString());
    m_showing = false;
}

QDateTime TWnUscite::Movimento() const
{
    QDate day;
    CheckedStrToDate(m_data->text(), day);
    // An incomplete or impossible time gives an invalid QTime, and the refusal quotes the text of
    // the edit. A valid one has its seconds at zero.
    const QTime time = QTime::fromString(m_ora->text().trimmed(), QStringLiteral("hh:mm"));
    if (!time.isValid())
        throw RefusedError(QStringLiteral("'%1' non è un'ora valida").arg(m_ora->text()));
    return QDateTime(day, time);
}
