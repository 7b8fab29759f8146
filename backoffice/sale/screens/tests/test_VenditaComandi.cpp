/*
 * Drives the sale form with key presses and button clicks and checks what the cashier would meet:
 * cell colours, the calculator, the pop-up menu and the export files. Tests build the form with
 * vendita(); those that need sale lines pass it to avvia(), which shows it, begins an operation
 * and enters the articles. A modal dialog holds up the call that opens it, so its answer is
 * registered with ModalDriver before the key or click. The prompter stands in for message boxes:
 * its answers are queued ahead, and its errors and messages are read afterwards.
 */
#include "CalcolatriceDialog.h"
#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "DeskComandaExport.h"
#include "IniFile.h"
#include "ModalDriver.h"
#include "TDmVendita.h"
#include "TFRM_VENDITA.h"
#include "TWnEsportaComanda.h"
#include "Table.h"
#include "TempAliases.h"
#include "VenditaComandi.h"
#include "VenditaEsportazione.h"
#include "VenditaFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The sale form in counter mode on the demo venue, with a new operation of two lines.
class VenditaComandiTest : public VenditaTest {
protected:
    // The form comes back hidden and without an operation, so a test can still set it up, as the
    // export test does with setEsportazione(). The numbering lambda captures the fixture, so the
    // form must not outlive the test.
    std::unique_ptr<TFRM_VENDITA> vendita()
    {
        TVenditaComanda::Settings s;
        s.cassa = 1;
        s.nuovoProgressivo = [this] { return nuovoNumero(); };
        auto f = std::make_unique<TFRM_VENDITA>(dm(), s, prompter);
        // boundedTo takes the smaller of each dimension on its own: a 1920x1040 desktop gives
        // 1024x768, an 800x600 one gives 800x600.
        f->resize(
            QApplication::primaryScreen()->availableGeometry().size().boundedTo(QSize(1024, 768)));
        return f;
    }
    // It returns void because the ASSERT macros leave the function they stand in with a plain
    // return.
    static void avvia(TFRM_VENDITA &f, std::initializer_list<int> articoli)
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.AvviaOperazione();
        ASSERT_TRUE(f.comanda().inCorso());
        for (int articolo : articoli) {
            // Insert opens a new line, the article goes straight into the dataset instead of being
            // typed in the cell, and Return confirms the line.
            f.DBGVendita->setFocus();
            QTest::keyClick(f.DBGVendita, Qt::Key_Insert);
            f.comanda().TB_VENDITAD().setValue("ARTICOLO", articolo);
            QTest::keyClick(f.DBGVendita, Qt::Key_Return);
        }
    }
    // One letter for each line in RIGA order, so two exported lines read "SS" and two unmarked
    // ones "NN". A null flag would add nothing and shorten the string.
    QString flags(int progressivo) const
    {
        QString out;
        QSqlQuery q = db().exec("SELECT FL_RECORDESPORTATO FROM TempVenditad WHERE PROGRESSIVO "
                                "= :P ORDER BY RIGA",
            {{"P", progressivo}});
        while (q.next())
            out += q.value("FL_RECORDESPORTATO").toString();
        return out;
    }
};

TEST_P(VenditaComandiTest, TheNumberCellOfALineWithVariantsIsWhiteOnBlue)
{
    auto f = vendita();
    avvia(*f, {50, 70});
    // The variant belongs to the current line, so the first line must be current before Insert is
    // pressed in the variants grid.
    f->comanda().TB_VENDITAD().first();
    f->DgVarianti->setFocus();
    QTest::keyClick(f->DgVarianti, Qt::Key_Insert);
    f->comanda().TtWVarianti().setValue("ID_VARIANTE", 4);
    QTest::keyClick(f->DgVarianti, Qt::Key_Return);
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    f->comanda().TB_VENDITAD().last();
    f->DBGVendita->setFocus();
    QApplication::processEvents();

    const QAbstractItemModel *m = f->DBGVendita->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_TRUE(RigaVariantiDelegate::Evidenziata(m->index(0, 0)));
    EXPECT_FALSE(RigaVariantiDelegate::Evidenziata(m->index(1, 0))) << "a line without variants";
    EXPECT_FALSE(RigaVariantiDelegate::Evidenziata(m->index(0, 1))) << "only the \"N.\" cell";

    // Painted so: the corner of line 1's "N." cell is blue, that of line 2 is not.
    const QImage img = f->DBGVendita->viewport()->grab().toImage();
    // Two pixels in from the corner lands on the cell's background, clear of its border and of the
    // number.
    const QPoint uno = f->DBGVendita->visualRect(m->index(0, 0)).topLeft() + QPoint(2, 2);
    const QPoint due = f->DBGVendita->visualRect(m->index(0, 1)).topLeft() + QPoint(2, 2);
    // visualRect() is in logical pixels while the grabbed image is in device pixels: at a ratio of
    // 2, the point (2, 2) is read at (4, 4).
    EXPECT_EQ(img.pixelColor(uno * img.devicePixelRatio()), QColor(Qt::blue));
    EXPECT_NE(img.pixelColor(due * img.devicePixelRatio()), QColor(Qt::blue));
    prompter.answers = {true, true};
    f->close();
}

TEST_P(VenditaComandiTest, F12OpensTheCalculatorAndThePopUpMenuLeavesWithAltU)
{
    auto f = vendita();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QStringList menu;
    // With Qt::ActionsContextMenu the grid's own actions are its pop-up menu, so both their order
    // and their shortcuts are compared.
    for (QAction *a : f->DBGVendita->actions())
        menu << a->text() + " " + a->shortcut().toString();
    EXPECT_EQ(menu, (QStringList {"Calcolatrice F12", QString::fromUtf8("Ritorno al menù Alt+U")}));
    EXPECT_EQ(f->DBGVendita->contextMenuPolicy(), Qt::ActionsContextMenu);

    QString titolo;
    // Registered before F12 is sent, because the key press does not return until the dialog
    // closes. If no calculator appears, titolo stays empty and the comparison below fails.
    ModalDriver::whenShown<CalcolatriceDialog>([&](CalcolatriceDialog *d) {
        titolo = d->windowTitle();
        d->reject();
    });
    // F12 is pressed in CBOp and not in the grid that owns the action, so the key is shown to work
    // from elsewhere on the form.
    f->CBOp->setFocus();
    QTest::keyClick(f->CBOp, Qt::Key_F12);
    EXPECT_EQ(titolo, "Calcolatrice");

    // No operation in progress: the form leaves at once.
    f->activateWindow();
    // Qt matches a shortcut against the active window, and the dialog has just taken that role, so
    // the form must have it back before Alt+U.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    QTest::keyClick(f->CBOp, Qt::Key_U, Qt::AltModifier);
    EXPECT_FALSE(f->isVisible());
}

// The buttons send the order to the export files of the back-office INI and say so.
TEST_P(VenditaComandiTest, TheOrderAndOneLineGoToTheExportFiles)
{
    exec("UPDATE Cliente SET FL_ESPORTACOMANDA = 'S' WHERE ID = 1");
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    // Two INI files work together. The first names the second and a section in it, and
    // ParamPathFileExport names the key there that holds the folder. Here that key is PathExport
    // with the value "Ordini", taken relative to Obri.ini, so with COM and TXT the first export
    // lands in Ordini/COM1.TXT.
    const QString obri = cartella.filePath("Obri.ini");
    IniFile(obri).writeString("Nuvex", "PathExport", "Ordini");
    IniFile ini(cartella.filePath("Cuvodesk.ini"));
    ini.writeString("Tabelle da esportare", "MonitorFileIni", obri);
    ini.writeString("Tabelle da esportare", "MonitorFileIniSection", "Nuvex");
    ini.writeString("Esporta Comanda", "ParamPathFileExport", "PathExport");
    ini.writeString("Esporta Comanda", "NomeFile", "COM");
    ini.writeString("Esporta Comanda", "EstensioneFile", "TXT");
    ini.writeString("Esporta Comanda", "IDEN_ARTICOLO", "A");
    // Declared ahead of the form, so it is destroyed after it. The last part of the test changes
    // ini while this object is in use and expects the new path to count at the next export.
    DeskComandaExport esporta(dm().ContoPers(), ini, 1);

    auto f = vendita();
    f->setEsportazione(EsportazioneComanda(esporta, prompter));
    avvia(*f, {50, 70});
    ASSERT_TRUE(f->BbEsportaTutto->isVisible());
    const int p = f->comanda().progressivo();
    ModalDriver::whenShown<TWnEsportaComanda>([](TWnEsportaComanda *d) { d->BtnOk()->click(); });
    f->BbEsportaTutto->click();
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_EQ(prompter.messages, QStringList {"Esportazione terminata"});
    EXPECT_EQ(flags(p), "SS");
    QFile primo(cartella.filePath("Ordini/COM1.TXT"));
    ASSERT_TRUE(primo.open(QIODevice::ReadOnly));
    // IDEN_ARTICOLO is "A", so an article record shows as a line break followed by A, one for each
    // of the two lines.
    EXPECT_EQ(primo.readAll().count("\r\nA"), 2);

    // The second export gets the next number, COM2.TXT, and holds just the current line, whose
    // article 50 is written as 050.
    prompter.answers = {true};
    f->comanda().TB_VENDITAD().first();
    f->BbEsportaRiga->click();
    EXPECT_EQ(prompter.messages.size(), 2);
    QFile secondo(cartella.filePath("Ordini/COM2.TXT"));
    ASSERT_TRUE(secondo.open(QIODevice::ReadOnly));
    EXPECT_EQ(secondo.readAll().count("\r\nA050+001;"), 1);

    // A folder that cannot be written: the error reaches the operator, nothing is marked.
    exec("UPDATE TempVenditad SET FL_RECORDESPORTATO = 'N' WHERE PROGRESSIVO = :P", {{"P", p}});
    ASSERT_TRUE(QDir(cartella.path()).mkdir("manca"));
    ini.writeString("Tabelle da esportare", "MonitorFileIni", cartella.filePath("manca/Obri.ini"));
    IniFile(cartella.filePath("manca/Obri.ini")).writeString("Nuvex", "PathExport", "Ordini");
    // A plain file takes the name the export folder needs. This blocks the export even for a user
    // whom permission bits would not stop.
    QFile blocco(cartella.filePath("manca/Ordini"));
    ASSERT_TRUE(blocco.open(QIODevice::WriteOnly));
    blocco.close();
    ModalDriver::whenShown<TWnEsportaComanda>([](TWnEsportaComanda *d) { d->BtnOk()->click(); });
    f->BbEsportaTutto->click();
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(flags(p), "NN");
    prompter.answers = {true, true};
    f->close();
}

POS_INSTANTIATE_ON_ENGINES(VenditaComandiTest);

} // namespace
