/*
 * Drives the bill module in tests without a screen or a printer. Each dialog call is handed to the
 * function a test has stored for it, and messages and printed documents are collected in lists to
 * be checked later. The fixture's constructor seeds the databases and builds the sale
 * registration; a test then calls ordine to enter the order, passes the resulting bill to apri,
 * works on the returned module and reads the stored sale back with testata, righe or one.
 */
#include "ContoTestDb.h"

#include "ProgramFolder.h"
#include "SqlHelpers.h"
#include "SystemClock.h"

#include <QLocale>
#include <QSqlQuery>
#include <gtest/gtest.h>

ModalResult ScriptedContoUi::Messaggio(TouchMessageKind kind, const QString &text)
{
    messaggi << QString::number(int(kind)) + QLatin1Char(':') + text;
    // Only a Conferma message takes an answer, so the queue stays aligned with the questions even
    // when plain notices come in between.
    if (kind == TouchMessageKind::Conferma && !risposte.isEmpty())
        return risposte.takeFirst();
    return mrOk;
}

namespace {

ModalResult nonPrevisto(const char *dialogo)
{
    // ADD_FAILURE marks the test as failed but does not stop it, so the code under test carries on
    // as if the user had cancelled.
    ADD_FAILURE() << "dialog not expected: " << dialogo;
    return mrCancel;
}

} // namespace

ModalResult ScriptedContoUi::ShowContanti(
    long double &importo, const QString &titolo, const QString &, long double totale)
{
    // importo is passed on by reference, so the script can write the amount the user would have
    // typed; without a script it stays as it was.
    return contanti ? contanti(importo, titolo, totale) : nonPrevisto("ShowContanti");
}

ModalResult ScriptedContoUi::ShowMancia(
    long double &importo, const QString &, const QString &, long double)
{
    return mancia ? mancia(importo) : nonPrevisto("ShowMancia");
}

ModalResult ScriptedContoUi::ShowDettCartaCredito(
    long double &importo, int &tipoCarta, const QString &, const QString &, long double totale)
{
    return carta ? carta(importo, tipoCarta, totale) : nonPrevisto("ShowDettCartaCredito");
}

ModalResult ScriptedContoUi::ShowSconto(long double &importo, double &percentuale,
    const QString &titolo, const QString &, long double totale)
{
    return sconto ? sconto(importo, percentuale, titolo, totale) : nonPrevisto("ShowSconto");
}

ModalResult ScriptedContoUi::ShowScontoMaggiorazione(long double &s, long double &maggiorazione,
    double &percSconto, const QString &, long double, double &percMaggiorazione)
{
    // The script takes its arguments in another order than the dialog: both amounts first, then
    // both percentages, without the total.
    return scontoMagg ? scontoMagg(s, maggiorazione, percSconto, percMaggiorazione)
                      : nonPrevisto("ShowScontoMaggiorazione");
}

ModalResult ScriptedContoUi::ShowTicket(ContoTicket &t, long double netto)
{
    return ticket ? ticket(t, netto) : nonPrevisto("ShowTicket");
}

ModalResult ScriptedContoUi::ShowBadge(ContoBadge &b)
{
    return badge ? badge(b) : nonPrevisto("ShowBadge");
}

ModalResult ScriptedContoUi::CercaCliente(int &c)
{
    return cliente ? cliente(c) : nonPrevisto("CercaCliente");
}

ModalResult ScriptedContoUi::ShowTipoBanchetto(int &tipo)
{
    return banchetto ? banchetto(tipo) : nonPrevisto("ShowTipoBanchetto");
}

int ScriptedContoUi::ShowChiusura(ContoChiusura &c)
{
    return chiusura ? chiusura(c) : nonPrevisto("ShowChiusura");
}

ModalResult ScriptedContoUi::ShowDateAP(QDateTime &arrivo, QDateTime &partenza)
{
    return date ? date(arrivo, partenza) : nonPrevisto("ShowDateAP");
}

ContoTestDb::ContoTestDb()
{
    // Sets the default locale of the whole process, which amounts typed as text depend on: "5,29"
    // needs the comma as decimal sign.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    ProgramFolder::setPath(db.folder());
    Database &c = db.cuvo();
    db.insert(c, "TAB_NUMV", {{"CASSA", 1}, {"PROGRESSIVOVENDITA", 10}, {"NR_OPNONSTAMPATE", 0}});
    db.insert(c, "T_tavolo", {{"ID", 5}, {"FL_STATO", "L"}, {"NR_OP_PROGRESSIVO", 0}});
    // Relies on row 1 of Cliente being there already, because an UPDATE that matches no row
    // changes nothing.
    db.exec(c, "UPDATE Cliente SET RAPPCONVENZIONATO = 'C', CONVLIREEURO = 1936.27 WHERE ID = 1");
    db.insert(c, "Tab_cli",
        {{"ID", 300}, {"RAGIONESOCIALE", "Rossi Prepagato"}, {"RAPPORTO", "P"},
            {"LIQUIDITA", 50.0}});
    db.insert(c, "Tab_cli",
        {{"ID", 301}, {"RAGIONESOCIALE", "Officine Convenzionate"}, {"RAPPORTO", "C"}});
    db.insert(c, "Tab_cli",
        {{"ID", 302}, {"RAGIONESOCIALE", "Studio Sconto"}, {"SCONTO_DOCUMENTO", 10.0}});
    db.insert(
        c, "Tab_cli", {{"ID", 303}, {"RAGIONESOCIALE", "Buoni Pasto Srl"}, {"IM_BUONO", 20.0}});
    db.insert(c, "Badge", {{"BADGE", 77}, {"CLIENTE", 300}, {"IMPORTO", 0.0}});
    db.insert(c, "Badge", {{"BADGE", 78}, {"CLIENTE", 301}, {"IMPORTO", 8.0}});
    db.insert(c, "Tab_tick",
        {{"ID", 12}, {"DESCRIZIONE", "Buonpasto"}, {"IMPORTO1", 5.29}, {"IMPORTO2", 7.0}});
    db.insert(c, "T_CarteCredito", {{"ID", 1}, {"DESCRIZIONE", "Bancomat"}});
    db.insert(c, "T_CarteCredito", {{"ID", 2}, {"DESCRIZIONE", "Carta di credito"}});
    vendita = std::make_unique<SaleRegistrationChain>(db, registrazione, false);
    reg = &vendita->reg;
    // Replaces printing with a record, so document 11 of kind RI is noted as "11 RI". The function
    // captures this, so the fixture must stay at its address.
    reg->StampaDocumento = [this](int n, const QString &tipo, bool, long double, const QString &) {
        documenti << QStringLiteral("%1 %2").arg(n).arg(tipo);
    };
    apertura.tipiDocumento = 15;
    apertura.tipoConto = 1;
    apertura.comandaTavolo = true;
    apertura.offriRipetiBadge = true;
}

TFieldsVenditat ContoTestDb::ordine(bool salva)
{
    int course = 0;
    const auto add = [&](const char *code, int kind, double qty, double price) {
        db.dm().AggiungiElemento({.code = QString::fromLatin1(code),
                                     .kind = kind,
                                     .quantity = qty,
                                     .price = price,
                                     .vat = 10,
                                     .orderTime = SystemClock::now()},
            course);
    };
    // The lines come to 2 x 6 + 2 x 1 + 4 = 18. That sum is written by hand as IMPORTO below and
    // as the total in apri, so a changed price or quantity must be carried to both.
    add("1", 1, 2, 6);
    add("10", 2, 0, 1.0);
    add("2", 1, 1, 4);
    TFieldsVenditat bill;
    InitFieldsVenditat(bill, false);
    bill.DD_TIPO_CONTO = "NO";
    if (salva) {
        QString stato;
        vendita->store.SalvaComanda(bill, 5, stato, false, false);
    }
    bill.IMPORTO = 18;
    return bill;
}

TDmConto &ContoTestDb::apri(const TFieldsVenditat &bill, int tavolo)
{
    // A second call destroys the previous module, and references returned earlier become invalid.
    conto = std::make_unique<TDmConto>(db.dm(), *reg, settings, ui);
    // The table and the total are overwritten here on every call; the other fields of apertura can
    // be changed by a test before it calls apri.
    apertura.tavolo = tavolo;
    apertura.totale = [] { return 18.0L; };
    conto->ImpostaConto(bill, apertura);
    return *conto;
}

QVariant ContoTestDb::one(const QString &sql, const QVariantMap &p)
{
    return SqlHelpers::primo(db.cuvo(), sql, p);
}

QSqlRecord ContoTestDb::testata(int numero)
{
    QSqlQuery q = db.cuvo().exec(
        "SELECT * FROM Venditat WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1", {{"P", numero}});
    // With no matching sale the record is empty, so a check on one of its fields fails instead of
    // reading another sale.
    return q.next() ? q.record() : QSqlRecord();
}

int ContoTestDb::righe(int numero)
{
    // Counts the lines of all splits of the sale, whereas testata reads the heading of split 1
    // only.
    return one("SELECT COUNT(*) FROM Venditad WHERE PROGRESSIVO = :P", {{"P", numero}}).toInt();
}
