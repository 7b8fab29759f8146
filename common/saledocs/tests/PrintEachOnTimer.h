#pragma once

#include "PseudoTerminal.h"
#include "SaleDocumentPrinter.h"

#include <QObject>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Each document type started by print and sent on the printer's own timer, the pseudo
// terminal read until the printer is idle again; how many documents finished, each
// expected to finish without an error.
inline int PrintEachOnTimer(SaleDocumentPrinter &printer, PseudoTerminal &pty,
    const QStringList &types, const std::function<void(const QString &type)> &print)
{
    int finished = 0;
    const QMetaObject::Connection counting = QObject::connect(
        &printer, &SaleDocumentPrinter::documentFinished, [&finished](const QString &error) {
            EXPECT_EQ(error, QString());
            ++finished;
        });
    for (const QString &type : types) {
        print(type);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                pty.read();
                return !printer.busy();
            },
            60000))
            << type.toStdString();
    }
    QObject::disconnect(counting);
    return finished;
}
