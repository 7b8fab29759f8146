/*
 * Runs one counter sale whose receipt goes to a device that refuses the bytes, then checks the
 * cashier's error message and the stored sale. The port is set from an INI file before the closing
 * module receives it, and the form reaches that module through its Chiusura. A lambda replaces the
 * closing dialog, so the F2 key goes straight to print and close. Printing goes on after the key
 * press, so the results are read once the printer is idle.
 */
#include "DatasetGrid.h"
#include "DeskSaleDocuments.h"
#include "IniFile.h"
#include "PrinterPort.h"
#include "SaleDocumentPrinter.h"
#include "TChiusuraVendita.h"
#include "TDmModificaTavolo.h"
#include "TFRM_VENDITA.h"
#include "TVenditaComanda.h"
#include "Table.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "VenditaFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class VenditaStampaTest : public VenditaTest { };

} // namespace

// A receipt whose printer stops taking bytes half way (a full device): the sale is
// registered and the cashier reads which printer failed, as the document ends.
TEST_P(VenditaStampaTest, AReceiptStoppedByThePrinterNamesItToTheCashier)
{
    // On Linux this device can be opened, but each write to it fails as if the disk were full.
    // Systems without it skip the test.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    TDmModificaTavolo numeri(&db());
    desk::DeskSaleDocuments documenti(db());
    PrinterPort porta;
    QTimer timer;
    QTemporaryDir dir;
    const QString ini = TestSupport::writeFile(dir.filePath(QStringLiteral("Cuvodesk.ini")),
        "[Stampe documenti vendita]\r\nCodStampante=1\r\nPortaStampante=/dev/full\r\n");
    IniFile settings(ini);
    documenti.LoadDocPrinterSettings(settings, &porta);
    documenti.printers().ResetDocPrintTimer(timer);
    // The modules are declared before the form and so are destroyed after it, which matters
    // because the form keeps a pointer to this one.
    TChiusuraVendita chiusura(dm(), numeri, nullptr, &documenti);
    chiusura.setStampante(&porta, &timer);
    TVenditaComanda::Settings s;
    s.cassa = 1;
    s.nuovoProgressivo = [this] { return nuovoNumero(); };
    TFRM_VENDITA f(dm(), s, prompter, nullptr);
    f.resize(QApplication::primaryScreen()->availableGeometry().size().boundedTo(QSize(1024, 768)));
    TFRM_VENDITA::Chiusura c;
    c.modulo = &chiusura;
    c.dialogo
        = [](const QString &, Dataset &, bool, int) { return TChiusuraVendita::StampaEChiudi; };
    f.setChiusura(c);
    f.Execute(0, TVenditaComanda::ModoBanco);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.CBOp->setFocus();
    QTest::keyClick(f.CBOp, Qt::Key_Return);
    f.DBGVendita->setFocus();
    QTest::keyClick(f.DBGVendita, Qt::Key_Insert);
    f.comanda().TB_VENDITAD().setValue(QStringLiteral("ARTICOLO"), 50);
    QTest::keyClick(f.DBGVendita, Qt::Key_Return);
    // Taken before F2, while the operation is still the current one; the final query looks the
    // sale up by it.
    const int numero = f.comanda().progressivo();
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_TRUE(TestSupport::waitFor([&] { return !documenti.printer().busy(); }));
    EXPECT_TRUE(prompter.errors.contains(QStringLiteral("Errore di scrittura su: /dev/full")))
        << prompter.errors.join(QStringLiteral("; ")).toStdString();
    // Exactly one header must be stored: the failed print neither undoes the sale nor registers it
    // twice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM Venditat WHERE PROGRESSIVO = :P "
                                    "AND FRAZIONAMENTO = 1"),
                  {{QStringLiteral("P"), numero}})
                  .toInt(),
        1);
}

POS_INSTANTIATE_ON_ENGINES(VenditaStampaTest);
