#include "DataFormsFixture.h"
#include "DatasetMapper.h"
#include "DatasetNavigator.h"
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "MemTable.h"
#include "ModalDriver.h"
#include "OperationError.h"
#include "TDataForm.h"
#include "TDmUtilsBDE.h"
#include "TFRM_READTAB.h"
#include "TGlobalSettings.h"
#include "TLookupCatalogue.h"
#include "TPicMultiListBox.h"
#include "Table.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A small master-data form: a till code, a description, a decode field on the tills.
class TillsForm : public TDataForm {
public:
    explicit TillsForm(TDeskPrompter &prompter, TLookupCatalogue *catalogue)
    {
        setPrompter(&prompter);
        setCatalogue(catalogue);
        table.addField(QStringLiteral("ID"), FieldKind::Long);
        table.addField(QStringLiteral("DESCRIZIONE"), FieldKind::Alpha, 30);
        table.addField(QStringLiteral("CASSA"), FieldKind::Long);
        table.addIndex(QStringLiteral("PK"), QStringLiteral("ID"), true, true);
        table.open();
        for (int i = 1; i <= 3; ++i) {
            table.append();
            table.setValue(QStringLiteral("ID"), i);
            table.setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("Riga %1").arg(i));
            table.setValue(QStringLiteral("CASSA"), i == 1 ? 1 : 0);
            table.post();
        }
        table.first();
        auto *col = new QVBoxLayout(this);
        panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("Panel1"));
        auto *tools = new QHBoxLayout(panel);
        toolButton = new QPushButton(QStringLiteral("Stampa"), panel);
        exitButton = new QPushButton(QStringLiteral("Esci"), panel);
        exitButton->setProperty("Tag", 2);
        tools->addWidget(toolButton);
        tools->addWidget(exitButton);
        for (const char *name : {"DB_NAV1", "DB_NAV2", "DB_NAV3"}) {
            auto *nav = new DatasetNavigator(panel);
            nav->setObjectName(QLatin1String(name));
            nav->setDataset(&table);
            nav->setErrorHandler([this](const QString &m) { errors << m; });
            tools->addWidget(nav);
        }
        col->addWidget(panel);
        descr = new QLineEdit(this);
        descr->setObjectName(QStringLiteral("EdDescrizione"));
        descr->setToolTip(QStringLiteral("Descrizione"));
        code = new QLineEdit(this);
        code->setObjectName(QStringLiteral("FIELD_DECOD1"));
        code->setProperty("Tag", 1);
        label = new QLabel(this);
        label->setObjectName(QStringLiteral("LBL_DECOD1"));
        label->setProperty("Tag", 3);
        decodeButton = new QPushButton(QStringLiteral("..."), this);
        decodeButton->setObjectName(QStringLiteral("BTN_DECOD1"));
        connect(decodeButton, &QPushButton::clicked, this, [this] { ATTIVA_DECOD(1); });
        status = new QLabel(this);
        col->addWidget(descr);
        col->addWidget(code);
        col->addWidget(label);
        col->addWidget(decodeButton);
        col->addWidget(status);
        setStatusPanel(status);
        menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("PopupMenu1"));
        menuEntry = menu->addAction(QStringLiteral("Copia"));
        exitEntry = menu->addAction(QStringLiteral("Esci"));
        exitEntry->setProperty("Tag", 2);
        mapper.setDataset(&table);
        mapper.setErrorHandler([this](const QString &m) { errors << m; });
        mapper.addMapping(descr, QStringLiteral("DESCRIZIONE"));
        mapper.addMapping(code, QStringLiteral("CASSA"));
        setMasterDataset(&table, &mapper);
        setErrorHandler([this](const QString &m) { errors << m; });
    }
    MemTable table;
    DatasetMapper mapper;
    QWidget *panel;
    QPushButton *toolButton, *exitButton, *decodeButton;
    QLineEdit *descr, *code;
    QLabel *label, *status;
    QMenu *menu;
    QAction *menuEntry, *exitEntry;
    QStringList errors;
};

class DataFormTest : public DemoVenueTest {
protected:
    void SetUp() override
    {
        DemoVenueTest::SetUp();
        form = std::make_unique<TillsForm>(prompter, catalogue());
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void ctrl(Qt::Key key, QWidget *to = nullptr)
    {
        QTest::keyClick(to ? to : form->descr, key, Qt::ControlModifier);
    }
    std::unique_ptr<TillsForm> form;
};

TEST_F(DataFormTest, NavigatorKeysWithCtrlMoveAndRunTheEditCycle)
{
    MemTable &t = form->table;
    ctrl(Qt::Key_PageDown);
    EXPECT_EQ(t.recNo(), 2);
    ctrl(Qt::Key_End);
    EXPECT_EQ(t.recNo(), 3);
    ctrl(Qt::Key_Home);
    EXPECT_EQ(t.recNo(), 1);
    // Ctrl+Enter while browsing does nothing and the key goes on.
    ctrl(Qt::Key_Return);
    EXPECT_EQ(t.state(), DatasetState::Browse);
    form->descr->setFocus();
    form->descr->selectAll();
    QTest::keyClicks(form->descr, QStringLiteral("Cassa sala"));
    EXPECT_EQ(t.state(), DatasetState::Edit);
    ctrl(Qt::Key_Return);
    EXPECT_EQ(t.state(), DatasetState::Browse);
    EXPECT_EQ(t.value(QStringLiteral("DESCRIZIONE")).toString(), "Cassa sala");
    EXPECT_EQ(form->descr->text(), "Cassa sala"); // the consumed key typed nothing
    QTest::keyClicks(form->descr, QStringLiteral("!"));
    ctrl(Qt::Key_Z);
    EXPECT_EQ(form->descr->text(), "Cassa sala");
    // Ctrl+Del asks; Cancel keeps the record, OK deletes it.
    prompter.answers = {false, true};
    ctrl(Qt::Key_Delete);
    EXPECT_EQ(t.recordCount(), 3);
    ctrl(Qt::Key_Delete);
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(prompter.questions, QStringList({"Elimino il Record ?", "Elimino il Record ?"}));
    // Shift or Alt with Ctrl is not the scheme's.
    QTest::keyClick(form->descr, Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_TRUE(form->errors.isEmpty()) << form->errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DataFormTest, InsertTurnsOffTheToolsUntilThePostOrCancel)
{
    form->toolButton->setProperty("Tag", 0);
    ctrl(Qt::Key_Insert);
    EXPECT_EQ(form->table.state(), DatasetState::Insert);
    EXPECT_FALSE(form->toolButton->isEnabled());
    EXPECT_EQ(form->toolButton->property("Tag").toInt(), 1);
    EXPECT_FALSE(form->menuEntry->isEnabled());
    EXPECT_TRUE(form->exitButton->isEnabled()); // tagged 2: never touched
    EXPECT_TRUE(form->exitEntry->isEnabled());
    form->table.cancel();
    EXPECT_TRUE(form->toolButton->isEnabled());
    EXPECT_EQ(form->toolButton->property("Tag").toInt(), 0);
    EXPECT_TRUE(form->menuEntry->isEnabled());
}

TEST_F(DataFormTest, ClosingWithAPendingChangeAsksWhetherToSaveIt)
{
    form->descr->setFocus();
    form->descr->selectAll();
    QTest::keyClicks(form->descr, QStringLiteral("Da salvare"));
    prompter.answers = {true};
    form->close();
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(prompter.questions.at(0), TDataForm::PendingChangesQuestion);
    EXPECT_EQ(form->table.value(QStringLiteral("DESCRIZIONE")).toString(), "Da salvare");

    form->show();
    form->descr->setFocus();
    form->descr->selectAll();
    QTest::keyClicks(form->descr, QStringLiteral("Da buttare"));
    prompter.answers = {false};
    ctrl(Qt::Key_U); // Ctrl+U closes the form
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->table.value(QStringLiteral("DESCRIZIONE")).toString(), "Da salvare");
    EXPECT_EQ(form->table.state(), DatasetState::Browse);
}

TEST_F(DataFormTest, DecodeLabelsNameTheCodesOfTheRecordShown)
{
    // Shown on the first till: its code is named without being typed or asked for.
    EXPECT_EQ(form->label->text(), "cassa sala");
    form->table.next();
    EXPECT_EQ(form->label->text(), "....");
    form->table.first();
    EXPECT_EQ(form->label->text(), "cassa sala");
}

TEST_F(DataFormTest, DecodeLabelsNameTheCodeFromTheCatalogue)
{
    EXPECT_EQ(form->code->text(), "1");
    form->DecodeFields(0);
    EXPECT_EQ(form->label->text(), "cassa sala");
    form->table.next();
    EXPECT_EQ(form->code->text(), "0");
    form->DecodeFields(1);
    EXPECT_EQ(form->label->text(), "....");
    // Typing a code and leaving the edit names it.
    form->code->setFocus();
    form->code->selectAll();
    QTest::keyClicks(form->code, QStringLiteral("2"));
    form->descr->setFocus();
    EXPECT_EQ(form->label->text(), "cassa bar");
    form->code->setFocus();
    form->code->selectAll();
    QTest::keyClicks(form->code, QStringLiteral("9"));
    form->descr->setFocus();
    EXPECT_EQ(form->label->text(), "....");
    // The label follows the code at every key, before the edit is left.
    form->code->setFocus();
    form->code->selectAll();
    QTest::keyClicks(form->code, QStringLiteral("2"));
    EXPECT_EQ(form->label->text(), "cassa bar");
    QTest::keyClick(form->code, Qt::Key_Backspace);
    EXPECT_EQ(form->label->text(), "....");
    QTest::keyClicks(form->code, QStringLiteral("1"));
    EXPECT_EQ(form->label->text(), "cassa sala");
}

TEST_F(DataFormTest, CtrlTOpensTheLookupOfTheFocusedDecodeFieldAndTakesTheChosenCode)
{
    int lookups = 0;
    form->setTableLookup([&] {
        ++lookups;
        EXPECT_EQ(form->lookups().results().DecodeTableNo, 3);
        EXPECT_EQ(form->lookups().results().DecodeCode, "1");
        EXPECT_FALSE(form->toolButton->isEnabled()); // the tools wait meanwhile
        form->lookups().results().DecodeResult = QStringLiteral("2");
    });
    // Ctrl+T outside a decode edit (Tag 0) does nothing.
    ctrl(Qt::Key_T);
    EXPECT_EQ(lookups, 0);
    form->code->setProperty("Tag", 1000);
    form->code->setFocus();
    ctrl(Qt::Key_T, form->code);
    EXPECT_EQ(lookups, 0);
    form->code->setProperty("Tag", 1);
    ctrl(Qt::Key_T, form->code);
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(form->toolButton->isEnabled());
    EXPECT_EQ(form->table.state(), DatasetState::Edit);
    EXPECT_EQ(form->table.value(QStringLiteral("CASSA")).toInt(), 2);
    EXPECT_EQ(form->code->text(), "2");
    EXPECT_EQ(form->label->text(), "cassa bar");
    // The same code back is no change: the record is not touched.
    form->table.cancel();
    form->setTableLookup(
        [&] { form->lookups().results().DecodeResult = form->lookups().results().DecodeCode; });
    form->ATTIVA_DECOD(1);
    EXPECT_EQ(form->table.state(), DatasetState::Browse);
}

TEST_F(DataFormTest, TheTableLookupPicksACatalogueRowByItsCode)
{
    TFRM_READTAB lookup;
    lookup.setCatalogue(catalogue());
    lookup.lookups().results().DecodeTableNo = 3;
    lookup.lookups().results().DecodeCode = QStringLiteral("2");
    // The code's row is preselected; Escape leaves with the code unchanged.
    ModalDriver::onNextModal([](QWidget *d) {
        auto *l = static_cast<TFRM_READTAB *>(d);
        EXPECT_EQ(l->windowTitle(), "Selezione tabella Cassa");
        EXPECT_EQ(l->list()->count(), 2);
        EXPECT_EQ(l->list()->currentRow(), 1);
        EXPECT_EQ(l->list()->item(0)->text(), "1|cassa sala");
        QTest::keyClick(l->list(), Qt::Key_Escape);
    });
    lookup.exec();
    EXPECT_EQ(lookup.lookups().results().DecodeResult, "2");
    // Choosing another row hands back its code.
    ModalDriver::onNextModal([](QWidget *d) {
        auto *l = static_cast<TFRM_READTAB *>(d);
        l->list()->setCurrentRow(0);
        l->Conferma();
    });
    EXPECT_EQ(lookup.exec(), QDialog::Accepted);
    EXPECT_EQ(lookup.lookups().results().DecodeResult, "1");
    // A code absent from the table selects nothing, and confirming does nothing then.
    lookup.lookups().results().DecodeCode = QStringLiteral("02");
    ModalDriver::onNextModal([](QWidget *d) {
        auto *l = static_cast<TFRM_READTAB *>(d);
        EXPECT_TRUE(l->list()->selectedItems().isEmpty());
        l->Conferma();
        EXPECT_TRUE(l->isVisible());
        l->reject();
    });
    lookup.exec();
    EXPECT_EQ(lookup.lookups().results().DecodeResult, "02");
    // Text codes (product groups) are left-aligned, numbers right-aligned.
    lookup.lookups().results().DecodeTableNo = 5;
    lookup.lookups().results().DecodeCode = QStringLiteral("070100");
    ModalDriver::onNextModal([](QWidget *d) {
        auto *l = static_cast<TFRM_READTAB *>(d);
        l->list()->setColumn(0);
        EXPECT_EQ(l->list()->ColumnAlignment(), Qt::AlignLeft);
        EXPECT_EQ(l->list()->currentItem()->text(), "070100|acqua, bibite e birre");
        l->reject();
    });
    lookup.exec();
    // A number without a table lists nothing.
    lookup.lookups().results().DecodeTableNo = 8;
    ModalDriver::onNextModal([](QWidget *d) {
        EXPECT_EQ(static_cast<TFRM_READTAB *>(d)->list()->count(), 0);
        static_cast<QDialog *>(d)->reject();
    });
    lookup.exec();
}

} // namespace

// The key-violation handler asked for before the module is given comes with it; a form
// opened from another uses the module and the lookup catalogue of the one that opened it.
TEST_F(DataFormTest, AFormOpenedFromAnotherUsesItsKeyViolationModuleAndCatalogue)
{
    TDmUtilsBDE utils(prompter);
    TLookupCatalogue lookups(cuvoro(), nullptr);
    TDataForm opener;
    auto *own = new Table(cuvoro(), QStringLiteral("TAB_CASS"), &opener);
    opener.SetKeyViolationHandler();
    EXPECT_FALSE(bool(own->events().onPostError));
    opener.setKeyViolationModule(&utils);
    opener.setCatalogue(&lookups);
    EXPECT_TRUE(bool(own->events().onPostError));

    TDataForm sub(&opener);
    auto *subTable = new Table(cuvoro(), QStringLiteral("TAB_CASS"), &sub);
    sub.SetKeyViolationHandler();
    EXPECT_TRUE(bool(subTable->events().onPostError));
    EXPECT_EQ(sub.catalogue(), &lookups);

    TDataForm alone;
    auto *aloneTable = new Table(cuvoro(), QStringLiteral("TAB_CASS"), &alone);
    alone.SetKeyViolationHandler();
    EXPECT_FALSE(bool(aloneTable->events().onPostError));
    EXPECT_EQ(alone.catalogue(), nullptr);
}

TEST_F(DataFormTest, AFormOpenedFromAnotherUsesItsLookupDialogsAndSettings)
{
    TDeskLookups run(cuvoro());
    TGlobalSettings settings;
    settings.CompanyName = QStringLiteral("Trattoria");
    TDataForm opener;
    opener.setLookups(&run);
    opener.setSettings(&settings);
    TDataForm sub(&opener);
    EXPECT_EQ(&sub.lookups(), &run);
    EXPECT_EQ(sub.runSettings(), &settings);
    EXPECT_EQ(sub.settings().CompanyName, QStringLiteral("Trattoria"));
    // The article lookups open the group tree of their own set.
    EXPECT_EQ(&run.ReadArt().lookups(), &run);
    EXPECT_EQ(&run.ReadArtSett().lookups(), &run);

    // Alone: a set of its own, kept from one call to the next, and the default settings.
    TDataForm alone;
    TDeskLookups &own = alone.lookups();
    EXPECT_NE(&own, &run);
    EXPECT_EQ(&alone.lookups(), &own);
    EXPECT_EQ(alone.runSettings(), nullptr);
    EXPECT_EQ(alone.settings().DBName, QStringLiteral("ZARP"));
    EXPECT_TRUE(alone.settings().CompanyName.isEmpty());
}

TEST_F(DataFormTest, AFormAsksThroughItsOwnPrompterOrItsOpenersAndWithoutOneFailsLoudly)
{
    ScriptedPrompter own;
    TDataForm opener;
    opener.setPrompter(&prompter);
    TDataForm sub(&opener);
    EXPECT_EQ(sub.runPrompter(), &prompter);
    sub.showFailure(QStringLiteral("Codice errato"));
    EXPECT_EQ(prompter.errors, QStringList {QStringLiteral("Codice errato")});
    TDataForm subWithOwn(&opener);
    subWithOwn.setPrompter(&own);
    subWithOwn.showFailure(QStringLiteral("Altro"));
    EXPECT_EQ(own.errors, QStringList {QStringLiteral("Altro")});
    EXPECT_EQ(prompter.errors.size(), 1);

    // Alone: no boxes of its own, the fault named.
    TDataForm alone;
    alone.setObjectName(QStringLiteral("FRM_SOLO"));
    EXPECT_EQ(alone.runPrompter(), nullptr);
    try {
        alone.showFailure(QStringLiteral("Codice errato"));
        ADD_FAILURE() << "a form without a prompter showed a failure";
    } catch (const OperationError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("FRM_SOLO"))) << e.what();
    }

    // Opened from a window that is not a data form (the sale, the menu): the prompter it
    // offers.
    QWidget window;
    TDataForm::offerPrompter(&window, &own);
    TDataForm fromWindow(&window);
    EXPECT_EQ(fromWindow.runPrompter(), &own);

    // The run's lookup dialogs ask through the run's prompter.
    TDeskLookups run(cuvoro(), &own);
    for (TDataForm *dialog :
        std::initializer_list<TDataForm *> {&run.ReadTab(), &run.SearchSelMultipla(),
            &run.ReadArt(), &run.Albgm(), &run.ReadArtSett(), &run.ReadArtForn()})
        EXPECT_EQ(dialog->runPrompter(), &own) << dialog->metaObject()->className();
}

// A dialog with keys of its own: Enter in a field presses its default button instead of
// moving on, Ctrl+Del is not the navigator's, and it opens where its opener put it with
// the focus it chose; the focused field is still painted and hinted as in every form.
TEST_F(DataFormTest, ADialogWithItsOwnKeysLeavesEnterToItsDefaultButton)
{
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "own keys" : "data form keys");
        TDataForm dialog;
        dialog.setPrompter(&prompter);
        if (own)
            dialog.useOwnKeys();
        auto *col = new QVBoxLayout(&dialog);
        auto *first = new QLineEdit(&dialog);
        auto *second = new QLineEdit(&dialog);
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        auto *status = new QLabel(&dialog);
        second->setToolTip(QStringLiteral("Importo pagato"));
        col->addWidget(first);
        col->addWidget(second);
        col->addWidget(ok);
        col->addWidget(status);
        dialog.setStatusPanel(status);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.move(7, 9);
        second->setFocus();
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(dialog.pos() == QPoint(7, 9), own);
        if (!own)
            second->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return second->hasFocus(); }, 5000));
        EXPECT_EQ(status->text(), QStringLiteral("Importo pagato"));
        QTest::keyClick(second, Qt::Key_Return);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, own);
        EXPECT_EQ(dialog.isVisible(), !own);
        dialog.hide();
    }
}

// A screen that names its decode labels itself (its edits without their Tag) keeps what it
// wrote when the form shows; a field of the base's shape is named from the catalogue.
TEST_F(DataFormTest, AtShowOnlyTheDecodeFieldsWithTheirTagAreNamedByTheForm)
{
    TDataForm dialog;
    dialog.setPrompter(&prompter);
    dialog.setCatalogue(catalogue());
    dialog.useOwnKeys();
    auto *col = new QVBoxLayout(&dialog);
    const FormBase::DecodeParts own = FormBase::AddDecode(&dialog, 2, 3, FormBase::OwnDecode());
    const FormBase::DecodeParts tagged
        = FormBase::AddDecode(&dialog, 4, 3, FormBase::ColumnDecode());
    for (const FormBase::DecodeParts &p : {own, tagged})
        col->addLayout(FormBase::DecodeLine(p));
    own.edit->setText(QStringLiteral("1"));
    own.label->setText(QStringLiteral("Menu pranzo"));
    tagged.edit->setText(QStringLiteral("2"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(own.label->text(), QStringLiteral("Menu pranzo"));
    EXPECT_EQ(tagged.label->text(), QStringLiteral("cassa bar"));
}

// Enter in a decode field goes on to the next field, over its "..." (which Tab reaches).
TEST_F(DataFormTest, EnterInADecodeFieldPassesOverItsLookupButton)
{
    form->decodeButton->setFocusPolicy(Qt::StrongFocus);
    form->code->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->code->hasFocus(); }, 5000));
    QTest::keyClick(form->code, Qt::Key_Return);
    QWidget *after = form->focusWidget();
    EXPECT_NE(after, form->decodeButton);
    EXPECT_NE(after, form->code);
    // Where Tab from the button goes; and Tab from the edit stops on the button.
    form->decodeButton->setFocus();
    QTest::keyClick(form->decodeButton, Qt::Key_Tab);
    EXPECT_EQ(form->focusWidget(), after);
    form->code->setFocus();
    QTest::keyClick(form->code, Qt::Key_Tab);
    EXPECT_TRUE(form->decodeButton->hasFocus());
}

// Enter goes on over a search button of the body that it does not press, and from a check
// box or a radio button without choosing it, where it stopped and did nothing; Tab still
// reaches the button and a click still works.
TEST_F(DataFormTest, EnterPassesOverABodyButtonItDoesNotPressAndLeavesAChoice)
{
    auto *search = new QPushButton(QStringLiteral("Ricerca"), form.get());
    search->setAutoDefault(false);
    int clicks = 0;
    QObject::connect(search, &QPushButton::clicked, [&clicks] { ++clicks; });
    form->layout()->addWidget(search);
    QWidget::setTabOrder(form->descr, search);
    QWidget::setTabOrder(search, form->code);
    search->show();
    form->descr->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->descr->hasFocus(); }, 5000));
    QTest::keyClick(form->descr, Qt::Key_Return);
    EXPECT_TRUE(form->code->hasFocus()) << "Enter stopped on the search button";
    EXPECT_EQ(clicks, 0);
    form->descr->setFocus();
    QTest::keyClick(form->descr, Qt::Key_Tab);
    EXPECT_TRUE(search->hasFocus());
    search->click();
    EXPECT_EQ(clicks, 1);
    auto *check = new QCheckBox(QStringLiteral("Compatta"), form.get());
    auto *radio = new QRadioButton(QStringLiteral("Differenza"), form.get());
    for (QAbstractButton *choice : std::initializer_list<QAbstractButton *> {check, radio}) {
        SCOPED_TRACE(choice->metaObject()->className());
        form->layout()->addWidget(choice);
        QWidget::setTabOrder(form->code, choice);
        choice->show();
        choice->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return choice->hasFocus(); }, 5000));
        QTest::keyClick(choice, Qt::Key_Return);
        EXPECT_FALSE(choice->hasFocus()) << "Enter stopped on it";
        EXPECT_FALSE(choice->isChecked());
        EXPECT_TRUE(form->isVisible());
    }
}
