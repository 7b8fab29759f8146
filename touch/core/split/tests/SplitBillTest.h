#pragma once

#include "ContiDivisiModel.h"
#include "ContoTestDb.h"
#include "TDmContiDivisi.h"
#include "TDmSaleTouch.h"
#include "TouchRoomsUi.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The cashier's answers to the split-bill form. Messages are recorded as "kind:text";
// questions take the next answer of `risposte`, mrOk when none is left. The keypads
// answer `qta` and `numero`. Each part's bill window closes the part with "Scontrino"
// through the real bill module, unless `esitiConto` scripts another result for it.
struct ScriptedContiDivisiUi : ContiDivisiUi {
    explicit ScriptedContiDivisiUi(ContoTestDb &t)
        : t(t)
    {
    }
    ModalResult Messaggio(TouchMessageKind kind, const QString &text) override
    {
        messaggi << QString::number(int(kind)) + QLatin1Char(':') + text;
        return kind == TouchMessageKind::Conferma && !risposte.isEmpty() ? risposte.takeFirst()
                                                                         : mrOk;
    }
    void Beep() override { ++beep; }
    ModalResult ShowDouble(double &valore, const QString &, const QString &) override
    {
        valore = qta;
        return mrOk;
    }
    ModalResult ShowNumero(int &valore, const QString &, const QString &) override
    {
        valore = numero;
        return mrOk;
    }
    ModalResult ApriConto(TFieldsVenditat &parte, const ContoApertura &a) override
    {
        titoli << a.titolo;
        importi.push_back(parte.IMPORTO);
        const ModalResult esito = esitiConto.isEmpty() ? mrOk : esitiConto.takeFirst();
        if (esito != mrOk)
            return esito;
        t.conto = std::make_unique<TDmConto>(t.db.dm(), *t.reg, t.settings, t.ui);
        t.conto->ImpostaConto(parte, a);
        t.conto->BtnScontrinoClick();
        t.conto->RestituisciConto(parte);
        return t.conto->Esito();
    }
    void AttendiStampa() override { }

    ContoTestDb &t;
    QStringList messaggi;
    QList<ModalResult> risposte;
    int beep = 0;
    double qta = 0;
    int numero = 0;
    QList<ModalResult> esitiConto;
    QStringList titoli;
    std::vector<long double> importi;
};

// The bill station of ContoTestDb with the split-bill modules over its databases.
class SplitBillTest : public ::testing::Test {
protected:
    // The rooms, split and form modules, with split bills on; after the order is made.
    void apriModuli()
    {
        rooms = std::make_unique<TDmSaleTouch>(t.db.cuvo(), t.vendita->numeri, 1, noUi);
        dm = std::make_unique<TDmContiDivisi>(t.db.cuvo(), t.db.dm(), *rooms);
        model = std::make_unique<ContiDivisiModel>(*dm, t.db.dm(), t.vendita->store, ui);
        t.db.dm().contiDivisi = true;
    }

    ContoTestDb t;
    ScriptedContiDivisiUi ui {t};
    NoRoomsUi noUi;
    std::unique_ptr<TDmSaleTouch> rooms;
    std::unique_ptr<TDmContiDivisi> dm;
    std::unique_ptr<ContiDivisiModel> model;
};
