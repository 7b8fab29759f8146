#pragma once

#include "RecordedMessages.h"
#include "TDmRistampaComanda.h"

#include <QStringList>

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
