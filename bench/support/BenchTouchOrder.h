#pragma once

#include "TouchOrderSettings.h"
#include "TouchOrderUi.h"

// The touch program's order settings and user interface as the order benchmarks run
// them: rooms on, one cash desk, no receipt shown, no files, logs or timers; every
// message answered at once and no menu article chosen.
struct BenchOrderSettings : TouchOrderSettings {
    bool GestioneSale() const override { return true; }
    bool VisualizzaScontrino() const override { return false; }
    int DriverCassa() const override { return 0; }
    int SecondiAttesaStampa() const override { return 0; }
    QString PathFile() const override { return {}; }
    QString EstensioneFileOk() const override { return {}; }
    QString EstensioneFileErr() const override { return {}; }
    bool ScriviFileLog() const override { return false; }
    QString LogDir() const override { return {}; }
    int Cassa() const override { return 1; }
    bool GestionePunti() const override { return false; }
    QString IdenMessaggio() const override { return {}; }
    bool StampaDatiPrenotazione() const override { return false; }
    QString Personalizzazione() const override { return {}; }
    bool VisualizzaTotaleSubito() const override { return false; }
    bool StampaConTimer() const override { return false; }
};

struct SilentOrderUi : TouchOrderUi {
    ModalResult ShowMessage(TouchMessageKind, const QString &) override { return mrOk; }
    void Beep() override { }
    void SetBusy(bool) override { }
    ModalResult ScegliArticoloMenu(const QString &, TScegliArticoloMenuList &) override
    {
        return mrCancel;
    }
};
