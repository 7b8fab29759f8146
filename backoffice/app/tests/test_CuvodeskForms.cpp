// Every back-office form built on the data-form base, opened through the menu's dispatch
// on the demo venue at a till's screen and driven with clicks and keys as the operator
// does: the focus at opening and at an insert, the aqua paint following it, every decode
// field's "..." and Ctrl+T, the decode labels of a new record, the navigators after an
// insert is posted or cancelled, the delete button's question and Ctrl+Del's. The
// questions are answered by the run's scripted prompter, offered to the forms by the
// window they are opened from. A new form joins the table with one row.
#include "CuvodeskRunFixture.h"
#include "CuvodeskStartup.h"
#include "Dataset.h"
#include "DatasetNavigator.h"
#include "DemoData.h"
#include "DemoVenueCopy.h"
#include "FormBase.h"
#include "FormUtility.h"
#include "ModalDriver.h"
#include "ScriptedPrompter.h"
#include "TDataForm.h"
#include "TFRM_LOGO.h"
#include "TFRM_READART.h"
#include "TFRM_READTAB.h"
#include "TFRM_STARTUP.h"
#include "TMenuRights.h"
#include "TMrvEdit.h"
#include "TPicMultiListBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Texts in the failures' messages as text.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
void PrintTo(const QStringList &texts, std::ostream *os)
{
    *os << '{' << texts.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace {

using B = DatasetNavigator;
const QString kCommonQuestion = QStringLiteral("Cancellare il record?");
const QString kKeyQuestion = QStringLiteral("Elimino il Record ?");

// What makes a new record postable: typed into its fields, or for a list given to the
// row being inserted.
using Fill = std::function<void(TDataForm &form, Dataset &dataset)>;

// One form of the table.
struct FormCase {
    QString form; // the menu's name of the form (or of the form that opens it)
    QString opener {}; // a form opened from another: that form's button which opens it
    QString first {}; // the first field, where the focus is at opening
    QString insertField {}; // where a new record starts (empty: the form inserts nothing)
    QList<int> decodes {}; // the decode fields, each opening the table lookup
    QString deleteQuestion {}; // what the delete button asks (empty: the form deletes nothing)
    Fill fill {}; // a new record made postable (none: the insert is only cancelled)
    std::function<void(TDataForm &)> prepare {}; // a page chosen first (none: the first)
    QString navigator = QStringLiteral("DB_NAV3"); // the one with insert and delete
    QString postNavigator = QStringLiteral("DB_NAV1"); // the one with post and cancel
    QString label() const { return opener.isEmpty() ? form : form + QLatin1Char('/') + opener; }
};

void PrintTo(const FormCase &c, std::ostream *os)
{
    *os << c.label().toStdString();
}

QString nameOf(const QObject *o)
{
    return o ? o->objectName() + QStringLiteral(" (") + QLatin1String(o->metaObject()->className())
            + QLatin1Char(')')
             : QStringLiteral("nothing");
}

// The action runs on the next modal window that opens while this lives, inside its
// exec(); a window that does not open leaves nothing waiting behind the test.
class OnNextModal {
public:
    explicit OnNextModal(std::function<void(QWidget *)> action)
        : m_previous(QApplication::activeModalWidget())
        , m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *top = QApplication::activeModalWidget();
            if (!top || top == m_previous || !top->isVisible())
                return;
            m_timer.stop();
            m_seen = true;
            QPointer<QWidget> shown = top;
            m_action(top);
            if (shown && shown->isVisible()) {
                ADD_FAILURE() << "left open: " << nameOf(shown).toStdString();
                if (auto *d = qobject_cast<QDialog *>(shown.data()))
                    d->done(0);
            }
        });
        m_timer.start(5);
    }
    bool seen() const { return m_seen; }

private:
    QPointer<QWidget> m_previous;
    std::function<void(QWidget *)> m_action;
    QTimer m_timer;
    bool m_seen = false;
};

bool isAqua(const QWidget *w)
{
    return w->palette().color(QPalette::Base) == QColor::fromRgb(FocusColorRgb);
}

// The operator types text into the edit named name, replacing what it held.
void type(TDataForm &form, const QString &name, const QString &text)
{
    auto *edit = form.findChild<QLineEdit *>(name);
    ASSERT_NE(edit, nullptr) << name.toStdString();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

Fill typed(QList<std::pair<QString, QString>> values)
{
    return [values](TDataForm &form, Dataset &) {
        for (const auto &[name, text] : values)
            type(form, name, text);
    };
}

// A list's new row: its values given to the row.
Fill given(QList<std::pair<QString, QVariant>> values)
{
    return [values](TDataForm &, Dataset &dataset) {
        for (const auto &[field, value] : values)
            dataset.setValue(field, value);
    };
}

std::function<void(TDataForm &)> onPage(const QString &title)
{
    return [title](TDataForm &form) {
        auto *tabs = form.findChild<QTabWidget *>();
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == title)
                tabs->setCurrentIndex(i);
        }
        ASSERT_EQ(tabs->tabText(tabs->currentIndex()), title);
    };
}

std::function<void(TDataForm &)> onPage(int page)
{
    return [page](TDataForm &form) {
        auto *tabs = form.findChild<QTabWidget *>();
        ASSERT_NE(tabs, nullptr);
        tabs->setCurrentIndex(page);
    };
}

QString operator""_q(const char *text, size_t size)
{
    return QString::fromUtf8(text, qsizetype(size));
}

const QList<FormCase> &formCases()
{
    static const QList<FormCase> cases {
        {.form = "FRM_ARTICOLI"_q,
            .first = "EdID"_q,
            .insertField = "EdDESCRIZIONE"_q,
            .decodes = {1, 5, 6, 7, 8, 9, 20, 21},
            .deleteQuestion = kCommonQuestion,
            .fill = typed({{"EdDESCRIZIONE"_q, "ARTICOLO DI PROVA"_q}})},
        {.form = "FRM_ARTICOLI"_q,
            .opener = "BTN_CLIENTI"_q,
            .first = "DBGrid1"_q,
            .insertField = "DBGrid1"_q,
            .deleteQuestion = kCommonQuestion,
            .fill = given({{"IDCLI"_q, 9001}, {"PREZZO"_q, 2.5}})},
        {.form = "FRM_CLIENTI"_q,
            .first = "EdID"_q,
            .insertField = "EdID"_q,
            .decodes = {1, 2, 4, 5, 6},
            .deleteQuestion = kCommonQuestion,
            .fill = typed({{"EdID"_q, "901"_q}, {"EdRAGIONESOCIALE"_q, "CLIENTE DI PROVA"_q}})},
        {.form = "FRM_CLIENTI"_q,
            .opener = "BTN_BADGE"_q,
            .first = "DBGrid1"_q,
            .insertField = "DBGrid1"_q,
            .deleteQuestion = kCommonQuestion,
            .fill = given({{"BADGE"_q, 90001}, {"NOME"_q, "PROVA"_q}})},
        {.form = "FRM_FORNITORI"_q,
            .first = "EdID"_q,
            .insertField = "EdID"_q,
            .deleteQuestion = kCommonQuestion,
            .fill = typed({{"EdID"_q, "901"_q}, {"EdRAGIONESOCIALE"_q, "FORNITORE DI PROVA"_q}})},
        {.form = "FRM_PROFILI"_q,
            .first = "EdLOGIN"_q,
            .insertField = "EdLOGIN"_q,
            .decodes = {13},
            .deleteQuestion = kCommonQuestion,
            .fill = typed({{"EdLOGIN"_q, "PROVA"_q}})},
        {.form = "FRM_PROFILI"_q,
            .insertField = "EdID"_q,
            .deleteQuestion = kCommonQuestion,
            .fill = typed({{"EdDESCRIZIONE"_q, "PROFILO DI PROVA"_q}}),
            .prepare = onPage(1)},
        {.form = "FRM_PARGENE"_q, .first = "EdID"_q, .decodes = {2, 5, 6}},
        {.form = "WnUscite"_q,
            .first = "EtData"_q,
            .insertField = "EtData"_q,
            .decodes = {1, 2},
            .deleteQuestion = kCommonQuestion,
            .fill = typed({{"EdIM_EURO"_q, "12,50"_q}})},
        {.form = "WnCrediti"_q, .first = "FIELD_DECOD3"_q, .decodes = {3, 4}},
        {.form = "FRM_GESTMENU"_q,
            .first = "EdCodice"_q,
            .insertField = "EdCodice"_q,
            .deleteQuestion = kCommonQuestion,
            .fill = typed({{"EdCodice"_q, "ZZ"_q}, {"EdDescrizione"_q, "MENU DI PROVA"_q}})},
        {.form = "WnMenuGiorno"_q,
            .first = "EdData"_q,
            .insertField = "EdData"_q,
            .deleteQuestion = kCommonQuestion,
            .fill = typed({{"EdData"_q, "01/01/2030"_q}, {"EdDescrizione"_q, "PROVA"_q}})},
        {.form = "WnStruMenu"_q,
            .first = "DBGrid1"_q,
            .insertField = "DBGrid1"_q,
            .deleteQuestion = kCommonQuestion,
            .fill = given({{"CT_CMER"_q, "010000"_q}, {"NR_QTA"_q, 1}})},
        {.form = "WnVarianti"_q, .first = "FIELD_DECOD8"_q, .decodes = {8}},
        {.form = "WnVarianti"_q,
            .insertField = "EdDD_DESCRIZIONE"_q,
            .decodes = {1, 3},
            .deleteQuestion = kCommonQuestion,
            .fill = typed({{"EdDD_DESCRIZIONE"_q, "PROVA"_q}}),
            .prepare = onPage(2)},
        {.form = "FRM_TABELL1"_q,
            .first = "DB_ID"_q,
            .insertField = "DB_ID"_q,
            .deleteQuestion = "Confermi la cancellazione del record?"_q},
        {.form = "FRM_TABELL2"_q,
            .first = "qt_tabwidget_tabbar"_q,
            .insertField = "DB_PROGRESSIVO"_q,
            .deleteQuestion = kCommonQuestion,
            .fill = typed({{"DB_PROGRESSIVO"_q, "900"_q}}),
            .prepare = onPage(1)},
        {.form = "WnConfPalm"_q,
            .first = "EdDataMenu"_q,
            .deleteQuestion = kCommonQuestion,
            .prepare = onPage("Parametri"_q),
            .navigator = "NvParametri"_q,
            .postNavigator = "NvParametri"_q},
        {.form = "WnArtMess"_q, .first = "GridMessaggi"_q},
        // The event log's till: Enter moves on, "..." and Ctrl+T choose in the tills.
        {.form = "FmViewLog"_q, .first = "FIELD_DECOD1"_q, .decodes = {1}},
        {.form = "FRM_PASSWORD"_q, .first = "ED_ORIG"_q},
        // A run dialog: the invoices' print, its year stepped by arrows.
        {.form = "WnPrintFattureBadgeBuoni"_q, .first = "RxEtFattDa"_q},
    };
    return cases;
}

class CuvodeskFormsTest : public ::testing::TestWithParam<FormCase>, protected CuvodeskRunFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TestSupport::DemoVenueCopy venue(m_dir.path());
        useVenue(m_dir.path(), venue.engineConfigFile());
        TFRM_STARTUP &startup = newRun();
        int exitCode = -1;
        ASSERT_TRUE(m_run->start(&exitCode));
        const DemoLogin owner = demoLogins().first();
        startup.login()->loginEdit()->setText(owner.login);
        startup.login()->passwordEdit()->setText(owner.password);
        startup.login()->Avanti();
        ASSERT_NE(startup.menu(), nullptr);
        // The forms opened from here ask through the test's answers.
        TDataForm::offerPrompter(&m_opener, &m_prompter);
    }
    void TearDown() override { endRuns(); }

    // The questions asked while run runs, with answers given in order.
    QStringList asked(QList<bool> answers, const std::function<void()> &run)
    {
        m_prompter.answers = std::move(answers);
        const qsizetype before = m_prompter.questions.size();
        run();
        m_prompter.answers.clear();
        return m_prompter.questions.mid(before);
    }

    void checkForm(TDataForm &form, const FormCase &c);
    void checkFocusAtOpen(TDataForm &form, const FormCase &c);
    void checkLookup(TDataForm &form, int n);
    void checkInsert(TDataForm &form, const FormCase &c, bool post);
    void checkDelete(TDataForm &form, const FormCase &c);

    QTemporaryDir m_dir;
    QWidget m_opener;
};

// The form is the active window again, as after a dialog it opened has gone.
void activate(QWidget &form)
{
    form.activateWindow();
    form.raise();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return QApplication::activeWindow() == &form; }, 5000))
        << "active: " << nameOf(QApplication::activeWindow()).toStdString();
}

// The page of the form's tabs that holds w shown, as the operator would choose it.
void showPageOf(QWidget *w)
{
    for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget()) {
        auto *tabs = qobject_cast<QTabWidget *>(
            p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
        if (tabs && tabs->indexOf(p) >= 0)
            tabs->setCurrentWidget(p);
    }
}

DatasetNavigator *navigator(TDataForm &form, const QString &name)
{
    return form.findChild<DatasetNavigator *>(name);
}

void click(QAbstractButton *button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << nameOf(button).toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// The control stands whole in the form's window: nothing of it scrolled or cut away.
void expectInView(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->visibleRegion().boundingRect(), w->rect()) << nameOf(w).toStdString();
}

// Every label of a decode field names the code its edit shows: "...." for none.
void expectLabelsOfTheCodesShown(TDataForm &form)
{
    for (QLabel *label : form.findChildren<QLabel *>()) {
        if (!label->objectName().startsWith(QLatin1String("LBL_DECOD")))
            continue;
        const int n = label->objectName().mid(9).toInt();
        const QString shown = label->text();
        form.DecodeFields(n);
        EXPECT_EQ(shown, label->text()) << "label " << n << " names an earlier record's code";
    }
}

// The navigators' buttons offer what applies to the record shown.
void expectNavigatorsLive(TDataForm &form, const FormCase &c)
{
    for (const QString &name : {QStringLiteral("DB_NAV2"), c.navigator}) {
        DatasetNavigator *nav = navigator(form, name);
        if (!nav)
            continue;
        EXPECT_TRUE(nav->isEnabled()) << name.toStdString();
        for (int b = 0; b < B::ButtonCount; ++b) {
            QToolButton *button = nav->button(B::Button(b));
            if (!button->isVisibleTo(nav))
                continue;
            EXPECT_EQ(button->isEnabled(), nav->isApplicable(B::Button(b)))
                << name.toStdString() << " " << button->objectName().toStdString();
        }
    }
    if (DatasetNavigator *nav = navigator(form, c.navigator)) {
        EXPECT_TRUE(nav->button(B::Insert)->isEnabled());
    }
}

// A field, a choice or a body button that Enter does not press, where Enter has to go on;
// a button Enter presses (a dialog's action) ends the walk.
bool isStopForEnter(const QWidget *w)
{
    if (const auto *push = qobject_cast<const QPushButton *>(w))
        return !push->autoDefault() && !push->isDefault();
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QCheckBox *>(w)
        || qobject_cast<const QRadioButton *>(w) || qobject_cast<const QToolButton *>(w);
}

// Enter after Enter from the first field goes from field to field, opening and closing
// nothing and never stopping, until it leaves the fields (a list, a tool button, a memo)
// or comes round again.
void expectEnterWalksThePage(TDataForm &form, QWidget *first)
{
    QString opened;
    OnNextModal next([&](QWidget *w) {
        opened = nameOf(w);
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
    });
    QList<QWidget *> seen;
    QWidget *at = first;
    for (int step = 0; step < 80 && at && isStopForEnter(at) && !seen.contains(at); ++step) {
        seen << at;
        QTest::keyClick(at, Qt::Key_Return);
        ASSERT_TRUE(opened.isEmpty())
            << "Enter on " << nameOf(at).toStdString() << " opened " << opened.toStdString();
        ASSERT_TRUE(form.isVisible())
            << "Enter on " << nameOf(at).toStdString() << " closed the form";
        QWidget *now = QApplication::focusWidget();
        ASSERT_NE(now, at) << "Enter stopped on " << nameOf(at).toStdString();
        at = now;
    }
    if (Dataset *ds = form.masterDataset(); ds && ds->isEditing())
        ds->cancel();
    first->setFocus();
}

void CuvodeskFormsTest::checkFocusAtOpen(TDataForm &form, const FormCase &c)
{
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), c.first) << nameOf(focused).toStdString();
    expectInView(focused);
    if (!qobject_cast<QLineEdit *>(focused)) {
        expectEnterWalksThePage(form, focused);
        return;
    }
    EXPECT_TRUE(isAqua(focused));
    // Tab moves on: the field left gets its own colour back.
    QTest::keyClick(focused, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), focused);
    EXPECT_FALSE(isAqua(focused)) << "left aqua: " << nameOf(focused).toStdString();
    focused->setFocus();
    // Enter confirms the field and moves on; it presses no button of the form.
    {
        QString opened;
        OnNextModal next([&](QWidget *w) {
            opened = nameOf(w);
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
        });
        QTest::keyClick(focused, Qt::Key_Return);
        EXPECT_TRUE(opened.isEmpty()) << "Enter opened " << opened.toStdString();
        EXPECT_TRUE(form.isVisible()) << "Enter closed the form";
        EXPECT_NE(QApplication::focusWidget(), focused) << "Enter stayed in the field";
        focused->setFocus();
    }
    expectEnterWalksThePage(form, focused);
}

// Ctrl+T in decode field n, then its "...", each choosing in the table lookup a code other
// than the one shown: the code lands in the edit, the label names it.
void CuvodeskFormsTest::checkLookup(TDataForm &form, int n)
{
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("FIELD_DECOD%1").arg(n));
    auto *label = form.findChild<QLabel *>(QStringLiteral("LBL_DECOD%1").arg(n));
    auto *button = form.findChild<QAbstractButton *>(QStringLiteral("BTN_DECOD%1").arg(n));
    ASSERT_NE(edit, nullptr) << n;
    ASSERT_NE(label, nullptr) << n;
    ASSERT_NE(button, nullptr) << n;
    showPageOf(edit);
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Ctrl+T" : "...");
        QString code, description;
        OnNextModal next([&](QWidget *w) {
            auto *lookup = qobject_cast<TFRM_READTAB *>(w);
            ASSERT_NE(lookup, nullptr) << nameOf(w).toStdString();
            auto *list = lookup->findChild<TPicMultiListBox *>(QStringLiteral("LIST_TAB"));
            ASSERT_NE(list, nullptr);
            if (list->count() == 0) {
                lookup->reject();
                return;
            }
            int row = 0;
            while (row + 1 < list->count()
                && list->item(row)->text().section(QLatin1Char('|'), 0, 0) == edit->text())
                ++row;
            list->setCurrentRow(row);
            code = list->item(row)->text().section(QLatin1Char('|'), 0, 0);
            description = list->item(row)->text().section(QLatin1Char('|'), 1);
            ModalDriver::click(lookup->findChild<QAbstractButton *>(QStringLiteral("BTN_OK")));
        });
        edit->setFocus();
        if (byKey)
            QTest::keyClick(edit, Qt::Key_T, Qt::ControlModifier);
        else
            ModalDriver::click(button);
        ASSERT_TRUE(next.seen()) << "no lookup opened";
        activate(form);
        if (code.isEmpty())
            continue; // an empty catalogue table in the demo: only the opening is seen
        EXPECT_EQ(edit->text(), code);
        EXPECT_EQ(label->text().toLower(), description.toLower());
    }
}

void CuvodeskFormsTest::checkInsert(TDataForm &form, const FormCase &c, bool post)
{
    DatasetNavigator *nav3 = navigator(form, c.navigator);
    DatasetNavigator *nav1 = navigator(form, c.postNavigator);
    ASSERT_NE(nav3, nullptr);
    ASSERT_NE(nav1, nullptr);
    Dataset *ds = nav3->dataset();
    ASSERT_NE(ds, nullptr);
    click(nav3->button(B::Insert));
    ASSERT_EQ(ds->state(), DatasetState::Insert);
    QWidget *focused = QApplication::focusWidget();
    EXPECT_EQ(focused ? focused->objectName() : QString(), c.insertField)
        << nameOf(focused).toStdString();
    if (focused)
        expectInView(focused);
    expectLabelsOfTheCodesShown(form);
    if (post) {
        c.fill(form, *ds);
        click(nav1->button(B::Post));
        ASSERT_EQ(ds->state(), DatasetState::Browse) << m_prompter.errors.join('\n').toStdString();
    } else {
        click(nav1->button(B::Cancel));
        ASSERT_EQ(ds->state(), DatasetState::Browse);
    }
    expectNavigatorsLive(form, c);
}

// The delete button asks and No keeps the record; Ctrl+Del asks once and OK deletes.
void CuvodeskFormsTest::checkDelete(TDataForm &form, const FormCase &c)
{
    DatasetNavigator *nav3 = navigator(form, c.navigator);
    ASSERT_NE(nav3, nullptr);
    Dataset *ds = nav3->dataset();
    ASSERT_FALSE(ds->isEmpty());
    const int rows = ds->recordCount();
    EXPECT_EQ(
        asked({false}, [&] { click(nav3->button(B::Delete)); }), QStringList {c.deleteQuestion});
    EXPECT_EQ(ds->recordCount(), rows);
    if (c.navigator != QLatin1String("DB_NAV3"))
        return; // Ctrl+Del deletes through DB_NAV3
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(asked({true, false},
                  [&] { QTest::keyClick(focused, Qt::Key_Delete, Qt::ControlModifier); }),
        QStringList {kKeyQuestion});
    EXPECT_EQ(ds->recordCount(), rows - 1);
}

void CuvodeskFormsTest::checkForm(TDataForm &form, const FormCase &c)
{
    activate(form);
    if (!c.first.isEmpty()) {
        SCOPED_TRACE("focus at opening");
        checkFocusAtOpen(form, c);
    }
    if (c.prepare)
        c.prepare(form);
    for (const int n : c.decodes) {
        SCOPED_TRACE(QStringLiteral("lookup %1").arg(n).toStdString());
        checkLookup(form, n);
        if (Dataset *ds = form.masterDataset(); ds && ds->isEditing())
            ds->cancel();
    }
    if (!c.insertField.isEmpty()) {
        {
            SCOPED_TRACE("insert cancelled");
            checkInsert(form, c, false);
        }
        if (c.fill) {
            SCOPED_TRACE("insert posted");
            checkInsert(form, c, true);
        }
    }
    if (!c.deleteQuestion.isEmpty()) {
        SCOPED_TRACE("delete");
        checkDelete(form, c);
    }
}

TEST_P(CuvodeskFormsTest, AsksBeforeDeletingOpensItsLookupsAndKeepsItsNavigatorsAndFocus)
{
    const FormCase &c = GetParam();
    std::unique_ptr<QWidget> made(m_run->forms().create(c.form, &m_opener));
    auto *form = qobject_cast<TDataForm *>(made.get());
    ASSERT_NE(form, nullptr) << c.form.toStdString();
    if (c.opener.isEmpty()) {
        form->show();
        checkForm(*form, c);
        if (Dataset *ds = form->masterDataset(); ds && ds->isEditing())
            ds->cancel();
        return;
    }
    // A form opened from another: its opener shown first, then its button.
    form->show();
    activate(*form);
    OnNextModal next([&](QWidget *w) {
        auto *sub = qobject_cast<TDataForm *>(w);
        ASSERT_NE(sub, nullptr) << nameOf(w).toStdString();
        checkForm(*sub, c);
        if (Dataset *ds = sub->masterDataset(); ds && ds->isEditing())
            ds->cancel();
        sub->close();
    });
    click(form->findChild<QAbstractButton *>(c.opener));
    EXPECT_TRUE(next.seen());
}

// The general parameters as the owner uses them: the rounding amount typed "0,10" and
// posted keeps its cents; "Ricerca Articolo" puts the article chosen in the search into the
// cover's code, whose label names it; Escape with that change pending asks, and "No" keeps
// what was stored.
class CuvodeskParametersTest : public CuvodeskFormsTest { };

TEST_F(CuvodeskParametersTest, AnAmountKeepsItsCentsTheCoverComesFromTheSearchEscapeAsks)
{
    const auto open = [this] {
        std::unique_ptr<QWidget> made(m_run->forms().create("FRM_PARGENE"_q, &m_opener));
        made->show();
        return made;
    };
    std::unique_ptr<QWidget> made = open();
    auto *form = qobject_cast<TDataForm *>(made.get());
    ASSERT_NE(form, nullptr);
    activate(*form);
    auto *rounding = form->findChild<QLineEdit *>("EdIM_ARROTONDAMENTO"_q);
    ASSERT_NE(rounding, nullptr);
    showPageOf(rounding);
    rounding->setFocus();
    rounding->selectAll();
    QTest::keyClicks(rounding, "0,10");
    QTest::keyClick(rounding, Qt::Key_Return);
    QTest::keyClick(form->focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_FALSE(form->masterDataset()->isEditing()) << "Ctrl+Enter posted";
    auto *cover = form->findChild<QLineEdit *>("FIELD_DECOD3"_q);
    ASSERT_NE(cover, nullptr);
    showPageOf(cover);
    cover->setFocus();
    // Left, the amount shows as money, its cents kept.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rounding->hasFocus(); }, 5000));
    EXPECT_EQ(rounding->text(), FormBase::MoneyText(0.10));
    EXPECT_TRUE(rounding->text().endsWith("0,10"_q)) << rounding->text().toStdString();

    auto *coverLabel = form->findChild<QLabel *>("LBL_DECOD3"_q);
    ASSERT_NE(coverLabel, nullptr);
    const QString stored = cover->text();
    ASSERT_NE(stored, "75"_q);
    OnNextModal next([&](QWidget *w) {
        ASSERT_NE(qobject_cast<TFRM_READART *>(w), nullptr) << nameOf(w).toStdString();
        // The search edit, which takes the focus as the search opens.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return qobject_cast<QLineEdit *>(QApplication::focusWidget())
                    && w->isAncestorOf(QApplication::focusWidget());
            },
            5000));
        QWidget *search = QApplication::focusWidget();
        QTest::keyClicks(search, "Caff");
        // The list follows what is typed; Enter then chooses its article.
        auto *grid = w->findChild<QAbstractItemView *>("DBGrid1"_q);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return grid->currentIndex().siblingAtColumn(1).data().toString().startsWith(
                    "Caff"_q);
            },
            5000));
        QTest::keyClick(search, Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
    });
    showPageOf(cover);
    click(form->findChild<QAbstractButton *>("BtnRicercaArticolo"_q));
    ASSERT_TRUE(next.seen());
    EXPECT_EQ(cover->text(), "75"_q);
    EXPECT_EQ(coverLabel->text().toLower(), "caffè espresso"_q);

    QWidget *focused = form->focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(asked({false}, [&] { QTest::keyClick(focused, Qt::Key_Escape); }),
        QStringList {TDataForm::PendingChangesQuestion});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 5000));
    made.reset();
    made = open();
    auto *again = made->findChild<QLineEdit *>("FIELD_DECOD3"_q);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), stored) << "No kept what was stored";
    auto *roundingAgain = made->findChild<QLineEdit *>("EdIM_ARROTONDAMENTO"_q);
    ASSERT_NE(roundingAgain, nullptr);
    EXPECT_EQ(roundingAgain->text(), FormBase::MoneyText(0.10));
}

INSTANTIATE_TEST_SUITE_P(EveryDataForm, CuvodeskFormsTest, ::testing::ValuesIn(formCases()),
    [](const ::testing::TestParamInfo<FormCase> &info) {
        QString name = info.param.label() + QLatin1Char('_') + QString::number(info.index);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
        return name.toStdString();
    });

} // namespace
