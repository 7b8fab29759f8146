#pragma once

#include "ContoUi.h"
#include "FixedRegistrationSettings.h"
#include "OrderTestDb.h"
#include "SaleRegistrationChain.h"
#include "TDmConto.h"
#include "TouchMessageKind.h"

#include <QSqlRecord>
#include <QStringList>
#include <functional>
#include <memory>

// Scripted answers of the bill window's dialogs; a dialog without a script is a test
// failure and answers "Annulla". Messages are recorded as "kind:text"; questions
// (kind 3) take the next answer of `risposte`, mrOk when none is left.
struct ScriptedContoUi : ContoUi {
    QStringList messaggi;
    QList<ModalResult> risposte;
    int attese = 0;
    std::function<ModalResult(long double &importo, const QString &titolo, long double totale)>
        contanti;
    std::function<ModalResult(long double &importo)> mancia;
    std::function<ModalResult(long double &importo, int &tipo, long double totale)> carta;
    std::function<ModalResult(
        long double &importo, double &percentuale, const QString &titolo, long double totale)>
        sconto;
    std::function<ModalResult(
        long double &sconto, long double &magg, double &percSconto, double &percMagg)>
        scontoMagg;
    std::function<ModalResult(ContoTicket &t, long double netto)> ticket;
    std::function<ModalResult(ContoBadge &b)> badge;
    std::function<ModalResult(int &cliente)> cliente;
    std::function<ModalResult(int &tipo)> banchetto;
    std::function<int(ContoChiusura &c)> chiusura;
    std::function<ModalResult(QDateTime &arrivo, QDateTime &partenza)> date;

    ModalResult Messaggio(TouchMessageKind kind, const QString &text) override;
    void Attesa(bool on) override { attese += on ? 1 : -1; }
    ModalResult ShowContanti(
        long double &importo, const QString &titolo, const QString &, long double totale) override;
    ModalResult ShowMancia(
        long double &importo, const QString &, const QString &, long double) override;
    ModalResult ShowDettCartaCredito(long double &importo, int &tipoCarta, const QString &,
        const QString &, long double totale) override;
    ModalResult ShowSconto(long double &importo, double &percentuale, const QString &titolo,
        const QString &, long double totale) override;
    ModalResult ShowScontoMaggiorazione(long double &sconto, long double &maggiorazione,
        double &percSconto, const QString &, long double, double &percMaggiorazione) override;
    ModalResult ShowTicket(ContoTicket &t, long double netto) override;
    ModalResult ShowBadge(ContoBadge &b) override;
    ModalResult CercaCliente(int &c) override;
    ModalResult ShowTipoBanchetto(int &tipo) override;
    int ShowChiusura(ContoChiusura &c) override;
    ModalResult ShowDateAP(QDateTime &arrivo, QDateTime &partenza) override;
};

// The order module's databases with a till, a table, customers, a badge and meal-ticket
// issuers, the open-order unit and the sale registration over them, and a bill module
// with scripted dialogs:
//   till 1 (sale counter 10), table 5 free, articles of OrderTestDb;
//   customer 300 prepaid (relation "P", LIQUIDITA 50), its badge 77 (credit 0);
//   customer 301 affiliated (relation "C" = Cliente RAPPCONVENZIONATO), badge 78 (credit 8);
//   customer 302 with a 10 % document discount; customer 303 with a voucher IM_BUONO 20;
//   meal-ticket issuer 12 "Buonpasto" (5.29, 7.00).
class ContoTestDb {
public:
    ContoTestDb();

    // Pizza x2 (6.00), a variant 1.00 on each and a beer 4.00 in the order (18.00); with
    // salva, saved as table 5's open order. The bill of the order as the order screen
    // passes it.
    TFieldsVenditat ordine(bool salva = true);
    // The bill module over the order, opened as the order screen opens it.
    TDmConto &apri(const TFieldsVenditat &bill, int tavolo = 5);

    QVariant one(const QString &sql, const QVariantMap &p = {});
    QSqlRecord testata(int numero);
    int righe(int numero);

    OrderTestDb db;
    FixedRegistrationSettings registrazione;
    ContoSettings settings;
    ScriptedContoUi ui;
    ContoApertura apertura;
    std::unique_ptr<SaleRegistrationChain> vendita;
    TDmRegistraVendita *reg = nullptr; // vendita's registration, which the bill closes through
    std::unique_ptr<TDmConto> conto;
    QStringList documenti; // "number kind" of every document printed
};
