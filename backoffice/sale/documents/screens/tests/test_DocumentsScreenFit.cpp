// The documents' windows the menu does not open on the demo (the receipt utility wants the
// fiscal printer, the reprint of documents has no menu item), at the screen sizes of a till
// and of the VNC default: each inside the screen, every control reachable, every page of
// its tabs too. Each is written into POS_DUMP_DIR as the screen tests write the others.
#include "AliasParams.h"
#include "Database.h"
#include "DatabaseSchema.h"
#include "DeskSaleDocuments.h"
#include "FakePort.h"
#include "FiscalJobFileDriver.h"
#include "FiscalPrinterSimulator.h"
#include "FiscalPrompter.h"
#include "IniFile.h"
#include "ProgramFolder.h"
#include "ScreenFit.h"
#include "TDmPrintRicevutePark.h"
#include "TFRM_REPDOCUMENTI.h"
#include "TKvoElami.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "TfmUtyScontrini.h"
#include "VenditaFixture.h"
#include "WidgetDump.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The driver component's questions, answered no and kept.
struct FiscalAnswers : FiscalPrompter {
    QStringList told;
    bool ChiediConferma(const QString &t) override
    {
        told << t;
        return false;
    }
    void Informazione(const QString &t) override { told << t; }
    void Errore(const QString &t) override { told << t; }
};

class DocumentsScreenFitTest : public VenditaTest {
protected:
    void SetUpVenue() override { ASSERT_TRUE(m_dir.isValid()); }

    // Shown as the program shows it; then each other page of its tabs.
    void expectWhole(QWidget *w, const QString &name)
    {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << name.toStdString();
        expectPage(w, name);
        ScreenFit::eachOtherTabPage(w, name, [&](const QString &page) { expectPage(w, page); });
    }
    void expectPage(QWidget *w, const QString &name)
    {
        EXPECT_TRUE(TestSupport::settle(w)) << name.toStdString();
        const QString at = ScreenFit::screenName();
        const QStringList cut = ScreenFit::unreachable(w);
        EXPECT_TRUE(cut.isEmpty()) << name.toStdString() << " at " << at.toStdString() << ": "
                                   << cut.join(QStringLiteral("; ")).toStdString();
        const QStringList texts = ScreenFit::cutTexts(w);
        EXPECT_TRUE(texts.isEmpty()) << name.toStdString() << " at " << at.toStdString() << ": "
                                     << texts.join(QStringLiteral("; ")).toStdString();
        ScreenFit::shot(w, QStringLiteral("desk-%1-%2.png").arg(name, at));
        WidgetDump::save(w, QStringLiteral("desk-%1-%2.txt").arg(name, at));
    }

    QTemporaryDir m_dir;
};

TEST_P(DocumentsScreenFitTest, TheReceiptUtilityAndTheReprintOfDocumentsFitTheScreen)
{
    ProgramFolder::setPath(m_dir.path());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Temp")));
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("ee/EE_IN")));
    const QString iniName = QDir(m_dir.path()).filePath(QStringLiteral("Cuvodesk.ini"));
    {
        IniFile ini(iniName);
        // The file exchange, so that the utility opens without the fiscal printer.
        ini.writeString(QStringLiteral("ELA EXECUTE Path"), QStringLiteral("Path"),
            QDir(m_dir.path()).filePath(QStringLiteral("ee")));
        ini.writeString(QStringLiteral("Stampe documenti vendita"), QStringLiteral("CodStampante"),
            QStringLiteral("1"));
    }
    IniFile settings(iniName);
    {
        // The header page starts the driver component: a simulated printer answers it.
        const QString crf = QDir(m_dir.path()).filePath(QStringLiteral("crf"));
        FiscalPrinterSimulator printer(crf);
        printer.start(5);
        FiscalJobFileDriver driver(crf);
        driver.setTimeoutMs(30000);
        QStringList errors;
        TfmUtyScontrini utility(&db(), &settings, nullptr, &driver);
        utility.kvoElami().SetIniFileName(iniName);
        FiscalAnswers answers;
        utility.SetPrompter(&answers);
        utility.errorHandler = [&errors](const QString &m) { errors << m; };
        expectWhole(&utility, QStringLiteral("fmUtyScontrini"));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    }

    AliasParams p;
    p.name = QLatin1String(Alias::Temp);
    p.path = m_dir.path();
    p.fileName = QStringLiteral("cuvotemp.sqlite");
    Database temp(TestSupport::session());
    temp.open(p);
    createSchema(temp, QLatin1String(Alias::Temp));
    desk::DeskSaleDocuments docs(db());
    desk::TDmPrintRicevutePark dm(db(), temp, docs, 1, QStringLiteral("CASSA"));
    FakePort port;
    desk::TFRM_REPDOCUMENTI reprint(dm, docs, settings, prompter, &port);
    expectWhole(&reprint, QStringLiteral("FRM_REPDOCUMENTI"));
}

POS_INSTANTIATE_ON_ENGINES(DocumentsScreenFitTest);

} // namespace
