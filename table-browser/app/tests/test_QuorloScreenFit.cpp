// The table browser at the screen sizes of a till and of the VNC default, without a
// window manager: on every tab the window lies inside the screen without scrolling and
// every button can be reached. With POS_SHOTS_DIR set, each tab is saved there as PNG.
#include "QuorloFixture.h"
#include "QuorloPrompter.h"
#include "ScreenFit.h"
#include "TFRM_TBBROWSE.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "WindowFit.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

using namespace quorlo;

namespace {

class Silent : public QuorloPrompter {
public:
    bool Conferma(const QString &) override { return false; }
    void Messaggio(const QString &) override { }
};

} // namespace

TEST(QuorloScreenFit, EveryTabFitsTheScreen)
{
    QTemporaryDir dir;
    const auto venue = QuorloVenue::create(dir.filePath(QStringLiteral("locale")));
    WindowFit fit;
    qApp->installEventFilter(&fit);
    {
        Silent ui;
        TFRM_TBBROWSE w {TestSupport::session(), &ui};
        w.Avvia();
        w.show();
        for (int tab = 0; tab < w.TabbedNotebook1->count(); ++tab) {
            w.TabbedNotebook1->setCurrentIndex(tab);
            ASSERT_TRUE(TestSupport::settle(&w));
            ScreenFit::expectWhole(&w, QStringLiteral("tab %1").arg(tab));
            EXPECT_EQ(WindowFit::scrollAreaOf(&w), nullptr) << "tab " << tab << " scrolls";
            ScreenFit::shot(
                &w, QStringLiteral("quorlo-%1-%2.png").arg(tab).arg(ScreenFit::screenName()));
        }
        ScreenFit::expectClosesFromItsButton(&w);
    }
    qApp->removeEventFilter(&fit);
}
