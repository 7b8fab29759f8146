#include "TDataForm.h"

#include "Dataset.h"
#include "DatasetErrors.h"
#include "DatasetMapper.h"
#include "DatasetValueText.h"
#include "DbError.h"
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "DeskWorkArea.h"
#include "FormUtility.h"
#include "HandleNavigationKey.h"
#include "OperationError.h"
#include "TDeskPrompter.h"
#include "TDeskStartup.h"
#include "TDmStartup.h"
#include "TDmUtilsBDE.h"
#include "TFRM_READTAB.h"
#include "TGlobalSettings.h"
#include "TLookupCatalogue.h"
#include "Table.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

const QString TDataForm::PendingChangesQuestion = QStringLiteral(
    "ATTENZIONE!!! Le modifiche non sono state confermate \n\rSalvare le modifiche in uscita?");
const QString TDataForm::ArchiviOccupati
    = QStringLiteral("ATTENZIONE!!!\n\rUn altro utente sta utilizzando gli stessi archivi");

Q_DECLARE_METATYPE(TDeskPrompter *)

namespace {

// The property of a window that is not a data form, naming the prompter of the forms
// opened from it.
constexpr char OfferedPrompter[] = "deskPrompter";

int tagOf(const QObject *o)
{
    return o ? o->property("Tag").toInt() : 0;
}

// A control the operator types into, and may now.
bool isEditField(const QWidget *w)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QPlainTextEdit *>(w))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QTextEdit *>(w))
        return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QAbstractSpinBox *>(w))
        return !e->isReadOnly();
    return qobject_cast<const QComboBox *>(w) != nullptr;
}

// A one-line field of the form, a check box or a radio button (which Enter does not
// choose), not a cell being edited in a list.
bool movesOnWithEnter(const QWidget *w)
{
    if (!qobject_cast<const QLineEdit *>(w) && !qobject_cast<const QAbstractSpinBox *>(w)
        && !qobject_cast<const QComboBox *>(w) && !qobject_cast<const QCheckBox *>(w)
        && !qobject_cast<const QRadioButton *>(w))
        return false;
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p))
            return false; // Enter writes the cell
    }
    return true;
}

// The control shown whole in every scroll area it stands in.
void bringIntoView(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(p);
            area && area->widget() && area->widget()->isAncestorOf(w))
            area->ensureWidgetVisible(w, 4, 4);
    }
}

// The "..." of a decode field, BTN_DECOD<n>, or a button of the form's body that Enter does
// not press (a tool button, as a year's step arrows, or a push button that is not
// auto-default, as a field's search button beside it): Enter goes on over it to the next
// field, where it would otherwise stop and do nothing.
bool isPassedByEnter(const QWidget *w)
{
    if (!qobject_cast<const QAbstractButton *>(w))
        return false;
    if (w->objectName().startsWith(QLatin1String("BTN_DECOD"))
        || qobject_cast<const QToolButton *>(w))
        return true;
    const auto *push = qobject_cast<const QPushButton *>(w);
    return push && !push->autoDefault() && !push->isDefault();
}

// A decode edit's number n, from its name FIELD_DECOD<n>; 0 for any other control.
int decodeNumber(const QObject *o)
{
    static const QRegularExpression rx(QStringLiteral("^FIELD_DECOD(\\d+)$"));
    const QRegularExpressionMatch m = rx.match(o->objectName());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

TDataForm::TDataForm(QWidget *parent)
    : QDialog(parent)
    , m_asker(std::make_unique<Asker>(*this))
{
}

TDataForm::TDataForm(
    QWidget *parent, const QString &objectName, const QString &title, int helpContext)
    : QDialog(parent)
    , m_asker(std::make_unique<Asker>(*this))
    , m_helpContext(helpContext)
{
    setObjectName(objectName);
    setWindowTitle(title);
}

void TDataForm::useOwnKeys()
{
    m_ownKeys = true;
    m_keyPreview = false;
}

TDataForm::~TDataForm()
{
    qApp->removeEventFilter(this);
    // The master dataset is often a child of the form, closed by ~QObject after this
    // destructor: its last state change must not reach the form half destroyed.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
}

void TDataForm::setPrompter(TDeskPrompter *prompter)
{
    m_prompter = prompter;
}

TDeskPrompter *TDataForm::runPrompter() const
{
    // Without its own, the prompter of the form or window it was opened from.
    for (const QWidget *w = this; w; w = w->parentWidget()) {
        if (const auto *form = qobject_cast<const TDataForm *>(w); form && form->m_prompter)
            return form->m_prompter;
        if (const QVariant offered = w->property(OfferedPrompter); offered.isValid())
            return offered.value<TDeskPrompter *>();
    }
    return nullptr;
}

void TDataForm::offerPrompter(QWidget *window, TDeskPrompter *prompter)
{
    if (auto *form = qobject_cast<TDataForm *>(window))
        form->setPrompter(prompter);
    else
        window->setProperty(OfferedPrompter, QVariant::fromValue(prompter));
}

// What the form asks goes to the prompter it has at that moment, so that a data module
// made with the form, before whoever opens it hands it the run's prompter, asks through
// that one too.
class TDataForm::Asker : public TDeskPrompter {
public:
    explicit Asker(const TDataForm &form)
        : m_form(form)
    {
    }
    void showError(const QString &t) override { target().showError(t); }
    void showInformation(const QString &t) override { target().showInformation(t); }
    void showMessage(const QString &t) override { target().showMessage(t); }
    bool askWarningYesNo(const QString &t) override { return target().askWarningYesNo(t); }
    bool askConfirmYesNo(const QString &t) override { return target().askConfirmYesNo(t); }
    void beep() override { target().beep(); }
    bool askOkCancel(const QString &t) override { return target().askOkCancel(t); }
    bool askFirstUser(FirstUser &user) override { return target().askFirstUser(user); }

private:
    TDeskPrompter &target() const
    {
        if (TDeskPrompter *p = m_form.runPrompter())
            return *p;
        // Whoever opens a form hands it the run's prompter: a form without one is a
        // fault of the program, not something to answer with boxes of its own.
        throwFailure(QStringLiteral("TDataForm"), QStringLiteral("prompter"),
            QStringLiteral("la finestra %1 non ha un prompter per i messaggi")
                .arg(m_form.objectName()));
    }

    const TDataForm &m_form;
};

TDeskPrompter &TDataForm::prompter() const
{
    return *m_asker;
}

TLookupCatalogue *TDataForm::catalogue() const
{
    // Without its own, the catalogue of the form it was opened from.
    for (const QWidget *w = this; w; w = w->parentWidget()) {
        if (const auto *form = qobject_cast<const TDataForm *>(w); form && form->m_catalogue)
            return form->m_catalogue;
    }
    return nullptr;
}

TDeskLookups &TDataForm::lookups()
{
    for (QWidget *w = this; w; w = w->parentWidget()) {
        if (auto *form = qobject_cast<TDataForm *>(w); form && form->m_lookups)
            return *form->m_lookups;
    }
    if (!m_ownLookups)
        m_ownLookups = std::make_unique<TDeskLookups>(nullptr, &prompter());
    return *m_ownLookups;
}

TGlobalSettings *TDataForm::runSettings() const
{
    for (const QWidget *w = this; w; w = w->parentWidget()) {
        if (const auto *form = qobject_cast<const TDataForm *>(w); form && form->m_settings)
            return form->m_settings;
    }
    return nullptr;
}

const TGlobalSettings &TDataForm::settings() const
{
    static const TGlobalSettings defaults;
    const TGlobalSettings *s = runSettings();
    return s ? *s : defaults;
}

QWidget *TDataForm::toolPanel() const
{
    return m_toolPanel ? m_toolPanel.data() : findChild<QWidget *>(QStringLiteral("Panel1"));
}

void TDataForm::showFailure(const QString &message)
{
    if (errorHandler())
        errorHandler()(message);
    else
        prompter().showError(message);
}

QHBoxLayout *TDataForm::newToolPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

QLabel *TDataForm::addStatusBar(QBoxLayout *layout)
{
    auto *bar = new QLabel(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(bar);
    setStatusPanel(bar);
    return bar;
}

QPushButton *TDataForm::addExitButton(
    QHBoxLayout *tools, const QString &name, const QString &text, const QString &hint)
{
    tools->addStretch(1);
    auto *exit = new QPushButton(text, tools->parentWidget());
    exit->setObjectName(name);
    exit->setToolTip(hint);
    exit->setAutoDefault(false);
    exit->setProperty("Tag", 2);
    tools->addWidget(exit);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    return exit;
}

void TDataForm::EnableToolPanel(bool enabled)
{
    QWidget *panel = toolPanel();
    if (!panel)
        return;
    for (QWidget *w : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (tagOf(w) == 0)
            w->setEnabled(enabled);
    }
}

void TDataForm::DecodeFields(int n)
{
    if (n <= 0) {
        // A decode edit without its Tag belongs to a screen that names its label itself.
        for (QLineEdit *e : findChildren<QLineEdit *>()) {
            if (const int k = decodeNumber(e); k > 0 && tagOf(e) == k)
                DecodeFields(k);
        }
        return;
    }
    auto *edit = findChild<QLineEdit *>(QStringLiteral("FIELD_DECOD%1").arg(n));
    auto *label = findChild<QLabel *>(QStringLiteral("LBL_DECOD%1").arg(n));
    if (!edit || !label)
        return;
    QString text = QStringLiteral("....");
    const QString code = edit->text();
    TLookupCatalogue *cat = catalogue();
    Table *table = cat ? cat->table(tagOf(label)) : nullptr;
    if (!code.isEmpty() && code != QLatin1String("0") && tagOf(label) != 0 && table
        && table->active()) {
        const int id = table->fieldIndex(QStringLiteral("ID"));
        try {
            const QVariant key = DatasetValueText::parse(code, table->fieldDef(id).kind);
            const QVariant found
                = table->lookup(QStringLiteral("ID"), {key}, QStringLiteral("DESCRIZIONE"));
            if (found.isValid() && !found.isNull())
                text = decodeText(n, found.toString());
        } catch (const std::exception &) {
            // A code that cannot be an ID of the table names nothing.
        }
    }
    label->setText(text);
}

QString TDataForm::decodeText(int, const QString &description) const
{
    return description.toLower();
}

void TDataForm::ATTIVA_DECOD(int n)
{
    auto *edit = findChild<QLineEdit *>(QStringLiteral("FIELD_DECOD%1").arg(n));
    auto *label = findChild<QLabel *>(QStringLiteral("LBL_DECOD%1").arg(n));
    if (!edit || !label)
        return;
    lookups().results().DecodeTableNo = tagOf(label);
    lookups().results().DecodeCode = edit->text();
    EnableToolPanel(false);
    struct Enable {
        TDataForm *form;
        ~Enable() { form->EnableToolPanel(true); }
    } enable {this};
    if (m_tableLookup) {
        m_tableLookup();
    } else {
        TFRM_READTAB &lookup = lookups().ReadTab();
        lookup.setCatalogue(catalogue());
        lookup.exec();
    }
    edit->setFocus();
    if (lookups().results().DecodeResult == lookups().results().DecodeCode)
        return;
    // The dataset the edit is bound to: the master's, or that of another page's mapper.
    DatasetMapper *mapper = mapperOf(edit);
    const QString field = mapper ? mapper->mappedField(edit) : QString();
    Dataset *ds = mapper ? mapper->dataset() : nullptr;
    if (ds && !field.isEmpty()) {
        if (!ds->isEditing()) {
            try {
                ds->edit();
            } catch (const RecordLockedError &e) {
                // Only a row held elsewhere means busy archives; any other failure keeps its cause.
                throw RecordLockedError(ArchiviOccupati, e.nativeCode());
            }
        }
        ds->fieldByName(field).setValue(lookups().results().DecodeResult);
    }
    edit->setText(lookups().results().DecodeResult);
    DecodeFields(n);
}

void TDataForm::SetKeyViolationHandler()
{
    m_keyViolationAsked = true;
    for (const QWidget *w = this; w; w = w->parentWidget()) {
        if (const auto *form = qobject_cast<const TDataForm *>(w); form && form->m_utils) {
            form->m_utils->SetKeyViolationHandler(this);
            return;
        }
    }
}

void TDataForm::setKeyViolationModule(TDmUtilsBDE *utils)
{
    m_utils = utils;
    if (m_keyViolationAsked && utils)
        utils->SetKeyViolationHandler(this);
}

void TDataForm::setMasterDataset(Dataset *dataset, DatasetMapper *mapper)
{
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = dataset;
    m_mapper = mapper;
    m_inserting = dataset && dataset->state() == DatasetState::Insert;
    if (m_master) {
        connect(m_master, &Dataset::stateChanged, this, &TDataForm::masterStateChanged);
        // The decode labels name the codes of the record shown: after a move, a change of
        // values, and an insert, which shows the new record's codes (empty or defaults).
        const auto decode = [this] {
            if (isVisible())
                DecodeFields(0);
        };
        connect(m_master, &Dataset::dataChanged, this, decode);
        connect(m_master, &Dataset::stateChanged, this, decode);
        connect(m_master, &Dataset::fieldChanged, this, decode);
    }
}

void TDataForm::masterStateChanged()
{
    const bool inserting = m_master && m_master->state() == DatasetState::Insert;
    if (inserting == m_inserting)
        return;
    m_inserting = inserting;
    QList<QObject *> controls;
    if (QWidget *panel = toolPanel()) {
        for (QWidget *w : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            controls << w;
    }
    if (auto *menu = findChild<QMenu *>(QStringLiteral("PopupMenu1"))) {
        for (QAction *a : menu->actions())
            controls << a;
    }
    for (QObject *o : std::as_const(controls)) {
        const int tag = tagOf(o);
        auto setEnabled = [o](bool on) {
            if (auto *w = qobject_cast<QWidget *>(o))
                w->setEnabled(on);
            else if (auto *a = qobject_cast<QAction *>(o))
                a->setEnabled(on);
        };
        if (inserting && tag == 0) {
            setEnabled(false);
            o->setProperty("Tag", 1);
        } else if (!inserting && tag == 1) {
            setEnabled(true);
            o->setProperty("Tag", 0);
        } else if (!inserting && tag == 3) {
            setEnabled(true);
        }
    }
    // A new record starts in its first field.
    if (inserting && isVisible())
        focusField(m_insertField);
}

DatasetMapper *TDataForm::mapperOf(const QWidget *edit) const
{
    auto *w = const_cast<QWidget *>(edit);
    if (m_mapper && !m_mapper->mappedField(w).isEmpty())
        return m_mapper;
    for (DatasetMapper *m : findChildren<DatasetMapper *>()) {
        if (!m->mappedField(w).isEmpty())
            return m;
    }
    return nullptr;
}

QWidget *TDataForm::firstField() const
{
    QWidget *panel = toolPanel();
    QWidget *list = nullptr;
    QWidget *tabs = nullptr;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->window() != this || !w->isVisibleTo(this) || !w->isEnabled()
            || !(w->focusPolicy() & Qt::TabFocus) || (panel && panel->isAncestorOf(w)))
            continue;
        if (isEditField(w))
            return w;
        if (!list && qobject_cast<QAbstractItemView *>(w))
            list = w;
        if (!tabs && qobject_cast<QTabBar *>(w))
            tabs = w;
    }
    // A form of a list alone starts in the list; a page with nothing to type or choose,
    // on the tabs of the pages.
    return list ? list : tabs;
}

void TDataForm::focusField(QWidget *field)
{
    QWidget *w = field && field->isVisibleTo(this) && field->isEnabled() ? field : firstField();
    if (!w)
        return;
    w->setFocus(Qt::OtherFocusReason);
    // What is typed replaces a proposed value, as after Tab.
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
    bringIntoView(w);
}

bool TDataForm::ownsWidget(QObject *object) const
{
    auto *w = qobject_cast<QWidget *>(object);
    return w && w != this && w->window() == this;
}

bool TDataForm::previewKey(QWidget *, QKeyEvent *)
{
    return false;
}

bool TDataForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (m_filtering || (watched != this && !ownsWidget(watched)))
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        auto *at = static_cast<QWidget *>(watched);
        // Ctrl+Ins is carried out and goes on: to the control, not again at each parent the
        // control hands it to.
        if (event == m_previewedKey && m_previewedAt && at != m_previewedAt
            && at->isAncestorOf(m_previewedAt))
            break;
        m_previewedKey = event;
        m_previewedAt = at;
        m_filtering = true;
        struct Done {
            bool &flag;
            ~Done() { flag = false; }
        } done {m_filtering};
        if (m_keyPreview && HandleNavigationKey(this, key, prompter())) {
            // The key and its character go no further.
            return true;
        }
        if (previewKey(static_cast<QWidget *>(watched), key))
            return true;
        // Enter confirms the field and moves on, as Tab does; it presses no button.
        if (!m_ownKeys && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && movesOnWithEnter(static_cast<QWidget *>(watched))) {
            focusNextChild();
            // A decode field's "..." is for the mouse and Ctrl+T, a search button beside a
            // field for the mouse: Enter goes on to the next field, where Tab still stops
            // on the button.
            for (int skipped = 0; skipped < 4 && isPassedByEnter(focusWidget()); ++skipped)
                focusNextChild();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        m_previewedKey = nullptr;
        break;
    case QEvent::FocusIn:
        if (ownsWidget(watched)) {
            FieldFocus(static_cast<QWidget *>(watched), m_statusPanel);
            bringIntoView(static_cast<QWidget *>(watched));
        }
        break;
    case QEvent::FocusOut:
        if (ownsWidget(watched)) {
            auto *w = static_cast<QWidget *>(watched);
            FieldNoFocus(w, m_statusPanel);
            if (auto *edit = qobject_cast<QLineEdit *>(w); edit && edit->isModified()) {
                const int n = tagOf(edit);
                if (n > 0 && decodeNumber(edit) > 0) {
                    edit->setModified(false);
                    DecodeFields(n);
                }
            }
            fieldLeft(w);
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TDataForm::showEvent(QShowEvent *event)
{
    qApp->installEventFilter(this);
    // A decode label follows its code as it is typed, not only when the edit is left.
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (decodeNumber(edit) == 0 || edit->property("decodeFollowsTyping").toBool())
            continue;
        edit->setProperty("decodeFollowsTyping", true);
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            if (const int n = tagOf(edit); n > 0)
                DecodeFields(n);
        });
    }
    DecodeFields(0);
    if (!m_ownKeys) {
        const QRect screen = QApplication::primaryScreen()
            ? QApplication::primaryScreen()->geometry()
            : QRect(0, 0, 1024, 768);
        const int menuArea = DeskWorkAreaHeight();
        const int workArea = menuArea > 0 ? menuArea : screen.height();
        move(DeskGlobals::CentredLeft(screen.width(), width()), (workArea - height()) / 2);
        // The operator starts in the first field, unless the form has put the focus in one.
        if (!isEditField(focusWidget()) && !qobject_cast<QAbstractItemView *>(focusWidget()))
            focusField();
    }
    QDialog::showEvent(event);
}

void TDataForm::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

void TDataForm::reject()
{
    // Closing the form in any way (Escape, the close box, Ctrl+U) comes here.
    Dataset *ds = m_master;
    if (ds && ds->isEditing()) {
        const bool pending = ds->modified() || (m_mapper && m_mapper->hasPendingInput());
        try {
            if (pending && prompter().askConfirmYesNo(PendingChangesQuestion))
                ds->post();
            else
                ds->cancel();
        } catch (...) {
            // The record stays in edit for the operator to correct; the form stays open.
            DatasetErrors::report(this, m_onError);
            return;
        }
    }
    QDialog::reject();
}
