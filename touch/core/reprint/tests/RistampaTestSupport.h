#pragma once

#include "OrderTestDb.h"
#include "RecordedMessages.h"
#include "TDmRistampaComanda.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

// The reprint's outputs recorded in order: the pole display's two lines joined,
// "page:<layout>:<sale>:<fraction>" and "serial:<sale>:<fraction>:timer|pagina"; the
// points of the last serial document.
struct RecordingRistampaOutput : RistampaOutput {
    QStringList calls;
    RistampaPunti punti;
    void ShowTotals(const QString &riga1, const QString &riga2) override { calls << riga1 + riga2; }
    void PrintPageReceipt(const QString &layout, int numero, int fraz) override
    {
        calls << QStringLiteral("page:%1:%2:%3").arg(layout).arg(numero).arg(fraz);
    }
    void PrintSerialDocument(int numero, int fraz, const RistampaPunti &p, bool conTimer) override
    {
        punti = p;
        calls << QStringLiteral("serial:%1:%2:%3")
                     .arg(numero)
                     .arg(fraz)
                     .arg(conTimer ? "timer" : "pagina");
    }
    bool Printing() const override { return false; }
};

// The reprint's messages, recorded.
struct RecordingRistampaUi : RistampaUi, RecordedMessages {
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override
    {
        return record(kind, text);
    }
    void Beep() override { }
};

// The order databases with tables 1 ("A1") and 2 of room 1, and the reprint module over
// them with its outputs and messages recorded.
class RistampaTestBase : public ::testing::Test {
protected:
    RistampaTestBase()
    {
        db.insert(db.cuvo(), QStringLiteral("T_tavolo"),
            {{"ID", 1}, {"ID_SALA", 1}, {"ID_ALTERNATIVO", "A1"}});
        db.insert(db.cuvo(), QStringLiteral("T_tavolo"), {{"ID", 2}, {"ID_SALA", 1}});
    }
    // A closed sale of table tavolo, paid netto in cash; printed unless stampato is "N".
    void vendita(int numero, int tavolo, int cameriere, const QDateTime &quando, double netto,
        const char *stampato = "S", const QVariantMap &altro = {})
    {
        QVariantMap v {{"PROGRESSIVO", numero}, {"FRAZIONAMENTO", 1}, {"NTAVOLO", tavolo},
            {"OPERATORE", cameriere}, {"DATAINSERIMENTO", quando}, {"DATAEMISSIONEDOC", quando},
            {"IMPORTONETTO", netto}, {"IMPCONTANTI", netto}, {"DOCUMENTOSTAMPATO", stampato},
            {"TIPOCONTO", "NO"}};
        v.insert(altro);
        db.insert(db.cuvo(), QStringLiteral("Venditat"), v);
    }

    OrderTestDb db;
    RistampaSettings settings;
    RecordingRistampaOutput output;
    RecordingRistampaUi ui;
    TDmRistampaComanda dm {db.cuvo(), settings, output, ui};
};
