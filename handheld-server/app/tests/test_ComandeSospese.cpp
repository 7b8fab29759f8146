// The orders waiting for their answer, as the next start of the server reads them.
#include "ComandeSospese.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

ComandeSospese::Comanda comanda(const QString &chiave, const QString &palmare)
{
    // A text with the file's own separators in it.
    return {chiave, palmare, QStringLiteral("1|1001|T%1|A20+2|\tè\n").arg(chiave),
        QStringLiteral("norm ") + chiave, {21, 4}, false};
}

} // namespace

// What a run leaves in the file is what the next run finds: the orders still waiting,
// each handheld's last one, with its printed mark; a line cut by the end of the program
// is not read, and what was answered or given up is gone.
TEST(ComandeSospese, TheNextStartFindsTheOrdersStillWaiting)
{
    QTemporaryDir dir;
    const QString percorso = dir.filePath(QStringLiteral("Sospese.dat"));
    {
        ComandeSospese s(percorso);
        EXPECT_TRUE(s.vuota());
        s.Registra(comanda(QStringLiteral("a"), QStringLiteral("TESSARO1")));
        s.Registra(comanda(QStringLiteral("b"), QStringLiteral("TESSARO2")));
        s.Registra(comanda(QStringLiteral("c"), QStringLiteral("TESSARO3")));
        ASSERT_TRUE(s.Scrivi());
        s.Stampata(QStringLiteral("b"));
        s.Togli(QStringLiteral("c"));
        // The handheld's next order takes the place of its last.
        s.Registra(comanda(QStringLiteral("d"), QStringLiteral("TESSARO1")));
        ASSERT_TRUE(s.Scrivi());
        // Registered, never written: its commit never came.
        s.Registra(comanda(QStringLiteral("e"), QStringLiteral("TESSARO4")));
    }
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("+\tf\tTESSARO5\tx");
    file.close();

    ComandeSospese s(percorso);
    const auto primo = s.DelPalmare(QStringLiteral("TESSARO1"));
    ASSERT_TRUE(primo);
    EXPECT_EQ(primo->chiave, QStringLiteral("d"));
    EXPECT_EQ(primo->testo, comanda(QStringLiteral("d"), QString()).testo);
    EXPECT_EQ(primo->normalizzata, QStringLiteral("norm d"));
    EXPECT_EQ(primo->tavoli, (QList<int> {21, 4}));
    EXPECT_FALSE(primo->stampata);
    const auto secondo = s.DelPalmare(QStringLiteral("TESSARO2"));
    ASSERT_TRUE(secondo);
    EXPECT_TRUE(secondo->stampata);
    for (const char *palmare : {"TESSARO3", "TESSARO4", "TESSARO5"})
        EXPECT_FALSE(s.DelPalmare(QString::fromLatin1(palmare))) << palmare;

    // Once nothing waits the file is empty, and a start after that finds nothing.
    s.Togli(QStringLiteral("d"));
    s.Togli(QStringLiteral("b"));
    EXPECT_TRUE(s.vuota());
    EXPECT_EQ(QFile(percorso).size(), 0);
    EXPECT_TRUE(ComandeSospese(percorso).vuota());
}
