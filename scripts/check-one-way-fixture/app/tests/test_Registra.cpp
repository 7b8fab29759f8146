// In a test only the Qt Test macros are refused: its faults are set up by hand.
#include "Database.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(Registra, WaitsForTheRow)
{
    Database db;
    db.exec(QStringLiteral("BEGIN"));
    const QDate oggi = QDate::currentDate();
    try {
        db.exec(QStringLiteral("DELETE FROM T"));
    } catch (...) {
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return db.isOpen(); }, 5000));
    QTRY_VERIFY(db.isOpen()); // expect: qt-test-macro
    QTRY_COMPARE_WITH_TIMEOUT(db.rows(), 3, 10000); // expect: qt-test-macro
    QVERIFY(db.isOpen()); // expect: qt-test-macro
    QCOMPARE(db.rows(), 3); // expect: qt-test-macro
    if (!db.isOpen())
        QSKIP("manca il server"); // expect: qt-test-macro
}
