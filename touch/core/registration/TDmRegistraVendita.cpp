#include "TDmRegistraVendita.h"

#include "Database.h"
#include "DbError.h"
#include "ERighePalmari.h"
#include "ESalvaComanda.h"
#include "ReceiptDriver.h"
#include "RowWrite.h"
#include "SaleRowSql.h"
#include "SystemClock.h"
#include "TDmOpenOrder.h"
#include "TDmTouchTables.h"
#include "TestBillStore.h"
#include "TouchCodeTables.h"
#include "TouchOrderUi.h"
#include "TouchRegistrationSettings.h"
#include "Transaction.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace SaleRowSql;

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

bool filled(const QDateTime &t)
{
    return t.isValid() && !t.isNull();
}

// The tables a close writes, flushed once it is over.
const char *const kFlushed[] = {"Venditat", "Venditad", "M_Varianti", "W_Messaggi", "TempVenditat",
    "TempVenditad", "W_Varianti", "TAB_NUMV", "Tab_numr", "Tab_numf", "Badge", "Tab_cli",
    "Tab_arti", "T_tavolo"};

} // namespace

TDmRegistraVendita::TDmRegistraVendita(TDmTouchTables &dm, TDmTouchLookup &lookup,
    TDmOpenOrder &openOrder, TestBillStore &sondeo, const TouchRegistrationSettings &settings,
    TouchOrderUi &ui, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_lookup(lookup)
    , m_open(openOrder)
    , m_sondeo(sondeo)
    , m_settings(settings)
    , m_ui(ui)
    , m_cuvo(*dm.databases().cuvo)
    , m_temp(*dm.databases().temp)
    , m_cassa(dm.Cassa())
{
}

// ---- the close

void TDmRegistraVendita::ChiusuraOperazioneNorm(bool stampa, bool parcheggia, long double subtotale,
    TFieldsVenditat &bill, int tavolo, const QString &tipoPrecedente)
{
    Q_UNUSED(tipoPrecedente);
    m_riga = 0;
    m_tavolo = tavolo;
    if (bill.FL_CHIUSURA == QLatin1String("S")) {
        m_ui.ShowMessage(TouchMessageKind::Errore,
            QStringLiteral("ATTENZIONE!!!\n\rComanda nr. ") + QString::number(bill.PROGRESSIVO)
                + QStringLiteral(" chiusa definitivamente") + QStringLiteral("\n\r")
                + QStringLiteral("Modifiche non registrate"));
        flushVendita();
        return;
    }

    // The bill and the module's state change only once the sale is committed.
    TFieldsVenditat nuovo = bill;
    Chiusura c;
    c.stampa = stampa;
    c.parcheggia = parcheggia;
    c.subtotale = subtotale;
    c.tavolo = tavolo;
    c.tipo = nuovo.TIPODOCUMENTO;
    c.keep = parcheggia;
    if (parcheggia && c.tipo == QLatin1String("SC")) {
        c.keep = false;
        c.preConto = true;
    }
    controllaIntestatario(nuovo);
    // A fiscal receipt is stored as printed only once the printer confirms it (the
    // document output marks it): registered as not printed, a receipt the printer did
    // not take, or a till stopped before it went out, is never taken for printed.
    c.daEsportare = m_settings.TipoDocDaEsp();
    c.scontrinoInAttesa = stampa && c.tipo == QLatin1String("SC") && !c.preConto
        && !(!c.daEsportare.isEmpty() && c.tipo == c.daEsportare);
    int numero = 0;
    int saldoPrecedente = m_saldoPrecedente;
    try {
        numero = registraChiusura(c, nuovo, saldoPrecedente);
    } catch (...) {
        flushVendita();
        throw;
    }
    bill = nuovo;
    m_numeroVendita = numero;
    m_vendita = nuovo;
    m_saldoPrecedente = saldoPrecedente;
    flushVendita();
    dopoRegistrazione(c, numero, bill);
    flushVendita();
}

void TDmRegistraVendita::flushVendita()
{
    for (const char *t : kFlushed)
        m_cuvo.flushTable(QLatin1String(t));
}

int TDmRegistraVendita::registraChiusura(
    const Chiusura &c, TFieldsVenditat &nuovo, int &saldoPrecedente)
{
    int numero = 0;
    Transaction tx(m_cuvo, Transaction::joinCaller);
    if (!c.keep)
        controllaRighePalmari(nuovo, c.tavolo);
    numero = salvaTestataVendita(nuovo, c.tavolo, c.subtotale, c.stampa, c.scontrinoInAttesa);
    try {
        // Inside the close's transaction a failed regroup throws and undoes the close.
        if (!m_dm.RaggruppaComanda())
            throw OperationError(QStringLiteral("raggruppamento della comanda non riuscito"));
        salvaRighe(numero, c.parcheggia);
        if (!c.keep) {
            m_open.EliminaComandaAperta(numero);
            liberaTavolo(c.tavolo, numero);
        }
        const int prima = m_saldoPrecedente;
        aggiornaCliente(nuovo, false);
        saldoPrecedente = m_saldoPrecedente;
        m_saldoPrecedente = prima;
        tx.commit();
    } catch (const std::exception &e) {
        throwOperationError(QStringLiteral("TDmRegistraVendita"),
            QStringLiteral("ChiusuraOperazioneNorm"),
            QStringLiteral("Errore nella registrazione della vendita nr. %1").arg(numero), e);
    }
    return numero;
}

// From here on the sale is registered: a document or an export that fails is told to
// the operator, and the close still counts as done.
void TDmRegistraVendita::dopoRegistrazione(const Chiusura &c, int numero, TFieldsVenditat &bill)
{
    bool stampaDocumento = c.stampa;
    if (c.stampa) {
        if (ScriviLogConto)
            ScriviLogConto(bill);
        if (!c.daEsportare.isEmpty() && c.tipo == c.daEsportare)
            stampaDocumento = false;
    }
    if (stampaDocumento)
        emettiDocumento(numero, c.tipo, c.preConto, bill);

    try {
        if (!(ReceiptDriverFrom(m_settings.DriverCassa()) == ReceiptDriver::AnsweredFile
                && c.tipo == QLatin1String("SC")))
            completaChiusura(c.keep, c.stampa, bill, c.tavolo);
    } catch (const std::exception &e) {
        m_ui.ShowMessage(TouchMessageKind::Errore,
            QString::fromUtf8(e.what())
                + QStringLiteral("\n\rLa vendita nr. %1 è registrata.").arg(numero));
    }
    m_vendita = bill;
    // The messages of the closed sale served the document and the export only; the
    // open order's own messages (fraction 0) stay with it. Left behind they would reach
    // the next document of this number, so the operator is told.
    try {
        m_cuvo.exec(s("DELETE FROM W_Messaggi WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1"),
            {{s("P"), numero}});
    } catch (const std::exception &e) {
        m_ui.ShowMessage(TouchMessageKind::Errore,
            operationMessage(s("TDmRegistraVendita"), s("ChiusuraOperazioneNorm"),
                QStringLiteral("Messaggi della vendita nr. %1 non eliminati").arg(numero), e)
                + QStringLiteral("\n\rLa vendita nr. %1 è registrata.").arg(numero));
    }
}

// The document of a registered sale through the program's document output; without
// one, or when it fails, the operator is told that the sale is registered unprinted.
void TDmRegistraVendita::emettiDocumento(
    int numero, const QString &tipo, bool preConto, const TFieldsVenditat &bill)
{
    if (!StampaDocumento) {
        m_ui.ShowMessage(TouchMessageKind::Avvertimento,
            QStringLiteral("ATTENZIONE!!! Nessuna stampa dei documenti configurata.\n\r"
                           "La vendita nr. %1 è registrata ma il documento non è stato stampato.")
                .arg(numero));
        return;
    }
    try {
        StampaDocumento(numero, tipo, preConto, bill.RESTO_BUONO, bill.DD_TIPO_CONTO);
    } catch (const RefusedError &e) {
        // The output's own text for the cashier: what did not go out and what to check.
        m_ui.ShowMessage(TouchMessageKind::Errore, e.message());
    } catch (const std::exception &e) {
        m_ui.ShowMessage(TouchMessageKind::Errore,
            QStringLiteral("Errore nella stampa del documento della vendita nr. %1\n\r%2\n\r"
                           "La vendita è registrata.")
                .arg(numero)
                .arg(QString::fromUtf8(e.what())));
    }
}

// An invoice is issued to its customer: without one (heading, badge or voucher customer)
// no invoice number is drawn and nothing is written. An invoice issued before (closed
// again after a recall or a park) keeps its number and its heading.
void TDmRegistraVendita::controllaIntestatario(const TFieldsVenditat &b)
{
    if (b.TIPODOCUMENTO != QLatin1String("FA") || b.CLIENTEINTESTA != 0 || b.CLIENTEBADGE != 0
        || b.CLIENTEBUONO != 0)
        return;
    if (b.PROGRESSIVO != 0 && b.NR_OPNONSTAMPATE <= 0
        && scalar(m_cuvo,
               s("SELECT NUMEROFATTURA FROM Venditat WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1 "
                 "AND TIPODOCUMENTO = 'FA'"),
               {{s("P"), b.PROGRESSIVO}})
                .toInt()
            > 0)
        return;
    throwRefused(QStringLiteral("ATTENZIONE!!! La fattura deve essere intestata a un cliente.\n\r"
                                "Scegliere il cliente con \"Intesta doc. e chiudi\"."));
}

int TDmRegistraVendita::salvaTestataVendita(
    TFieldsVenditat &b, int tavolo, long double subtotale, bool stampa, bool inAttesa)
{
    const int numero = numeroTestata(b);
    try {
        const QVariantMap key = saleKey(numero, 1);
        QSqlQuery q = m_cuvo.exec(s("SELECT NTAVOLO FROM Venditat WHERE PROGRESSIVO = :PROGRESSIVO "
                                    "AND FRAZIONAMENTO = :FRAZIONAMENTO"),
            key);
        const bool esiste = q.next();
        const int nTavolo = esiste ? q.value(QStringLiteral("NTAVOLO")).toInt() : 0;

        QVariantMap v = valoriTestata(b, subtotale, stampa);
        if (inAttesa)
            v.insert(s("DOCUMENTOSTAMPATO"), s("N"));
        if (m_settings.GestioneSale() && nTavolo == 0)
            v.insert(s("NTAVOLO"), tavolo);
        numeraDocumento(b, v, numero, !esiste, stampa);

        if (b.IMPBADGE > 0 && b.CLIENTEBADGE != 0) {
            const QVariant affiliato = scalar(m_cuvo,
                s("SELECT 1 FROM Tab_cli WHERE ID = :C AND COALESCE(RAPPORTO, '') = "
                  "COALESCE((SELECT "
                  "RAPPCONVENZIONATO FROM Cliente WHERE ID = 1), '')"),
                {{s("C"), b.CLIENTEBADGE}});
            if (affiliato.isValid() && b.CLIENTEBADGE != m_dm.GetClienteHotel())
                v.insert(s("DATA_CHIUSURA"), SystemClock::now());
        }

        if (!esiste || !updateRow(m_cuvo, s("Venditat"), v, key)) {
            v.insert(key);
            insertRow(m_cuvo, s("Venditat"), v);
        }
    } catch (const std::exception &e) {
        throwOperationError(QStringLiteral("TDmRegistraVendita"),
            QStringLiteral("SalvaTestataVendita"),
            s("Errore nella memorizzazione della testata di vendita"), e);
    }
    return numero;
}

int TDmRegistraVendita::numeroTestata(TFieldsVenditat &b)
{
    int numero = b.PROGRESSIVO;
    if (numero != 0) {
        // A recalled or parked sale is written again whole.
        for (const char *t : {"Venditad", "M_Varianti"})
            deleteSaleRows(m_cuvo, QLatin1String(t), numero);
        return numero;
    }
    numero = GetNuovoProgressivo();
    if (numero <= 0)
        throw ESalvaComanda(s("TDmRegistraVendita.SalvaTestataVendita: Errore "
                              "nell'assegnazione del progressivo di comanda"));
    b.PROGRESSIVO = numero;
    return numero;
}

QVariantMap TDmRegistraVendita::valoriTestata(
    TFieldsVenditat &b, long double subtotale, bool stampa)
{
    QVariantMap v = auditStamp();
    v.insert(
        {{s("CASSA"), m_cassa}, {s("OPERATORE"), b.OPERATORE}, {s("IMPORTO"), double(b.IMPORTO)},
            {s("SCONTO"), b.SCONTO}, {s("IMPORTOSCONTATO"), double(b.IMPORTOSCONTATO)},
            {s("MAGGIORAZIONEPERC"), b.MAGGIORAZIONEPERC},
            {s("MAGGIORAZIONEIMP"), double(b.MAGGIORAZIONEIMP)},
            {s("IMPORTONETTO"), double(b.IMPORTONETTO)}, {s("IMPBADGE"), double(b.IMPBADGE)},
            {s("IMPBUONO"), double(b.IMPBUONO)}, {s("IMPTICKET"), double(b.IMPTICKET)},
            {s("IMPCONTANTI"), double(b.IMPCONTANTI)},
            {s("IMPCARTACREDITO"), double(b.IMPCARTACREDITO)}, {s("IMPEURO"), double(b.IMPEURO)},
            {s("IMPMANCIA"), double(b.IMPMANCIA)}, {s("RESTO"), double(b.RESTO)},
            {s("SUBTOTALE"), double(subtotale)}, {s("TIPODOCUMENTO"), b.TIPODOCUMENTO},
            {s("TIPOCONTO"), parteDiContoDiviso() ? s("DI") : s("NO")},
            {s("CLIENTEBUONO"), b.CLIENTEBUONO}, {s("CLIENTEBADGE"), b.CLIENTEBADGE},
            {s("CLIENTEINTESTA"), b.CLIENTEINTESTA}, {s("NUMEROBADGE"), b.NUMEROBADGE},
            {s("DD_TIPO_ATTIVITA"), b.DD_TIPO_ATTIVITA}, {s("DD_TIPO_CONTO"), b.DD_TIPO_CONTO},
            {s("CT_CARTACREDITO"), b.CT_CARTACREDITO}});
    ScriviTicketFieldsVenditat(b, v);
    if (filled(b.DATASCADENZABADGE))
        v.insert(s("DATASCADENZABADGE"), b.DATASCADENZABADGE.date());
    if (b.TIPODOCUMENTO == QLatin1String("FA"))
        v.insert(s("IVA"), GetIvaCassa());
    if (stampa)
        v.insert(s("DOCUMENTOSTAMPATO"), s("S"));
    if (b.FL_DIGITATA_A_MANO.isEmpty())
        b.FL_DIGITATA_A_MANO = s("S");
    v.insert(s("FL_DIGITATA_A_MANO"), b.FL_DIGITATA_A_MANO);
    if (filled(b.DT_ARRIVO))
        v.insert(s("DT_ARRIVO"), b.DT_ARRIVO);
    if (filled(b.DT_PARTENZA))
        v.insert(s("DT_PARTENZA"), b.DT_PARTENZA);
    return v;
}

// The lines of a part of a bill divided in equal parts stand for parts of the order's
// lines: the sale is marked "DI", as the back office marks its divided bills, so that the
// summaries count each article of the order once.
bool TDmRegistraVendita::parteDiContoDiviso()
{
    return scalar(
               m_temp, s("SELECT COUNT(*) FROM M_COMANDA_TOUCH WHERE QTA_CONTEGGIATA IS NOT NULL"))
               .toInt()
        > 0;
}

void TDmRegistraVendita::numeraDocumento(
    TFieldsVenditat &b, QVariantMap &v, int numero, bool nuova, bool stampa)
{
    const QString tipo = b.TIPODOCUMENTO;
    const auto numeroDocumento = [&](int n) {
        if (tipo == QLatin1String("FA"))
            v.insert(s("NUMEROFATTURA"), n);
        else if (tipo == QLatin1String("RI"))
            v.insert(s("NUMERORICEVUTA"), n);
    };
    if (nuova) {
        QDateTime inserimento = SystemClock::now();
        if (m_settings.DataOperazioneComePrenotazione()) {
            const QVariant aperta = aperturaComanda(numero);
            if (aperta.isValid())
                inserimento = aperta.toDateTime();
        }
        b.DATAINSERIMENTO = inserimento;
        v.insert(s("DATAINSERIMENTO"), inserimento);
        numeroDocumento(GetNuovoNumeroDocumento(tipo));
        if (stampa)
            v.insert(s("DATAEMISSIONEDOC"), dataEmissione(numero));
        v.insert(s("FL_CHIUSURA"), s("N"));
    } else if (b.NR_OPNONSTAMPATE > 0) {
        // A test bill turned into a receipt gets its number now.
        numeroDocumento(GetNuovoNumeroDocumento(tipo));
        if (tipo == QLatin1String("RI"))
            b.NR_OPNONSTAMPATE = 0;
        v.insert(s("DATAEMISSIONEDOC"), dataEmissione(numero));
    }
    v.insert(s("NR_OPNONSTAMPATE"), b.NR_OPNONSTAMPATE);
}

QVariant TDmRegistraVendita::aperturaComanda(int numero)
{
    return scalar(m_cuvo,
        s("SELECT DATAINSERIMENTO FROM TempVenditat WHERE PROGRESSIVO = :P ORDER BY "
          "FRAZIONAMENTO"),
        {{s("P"), numero}});
}

// The document date when the order's opening time stands for the operation: the open
// order's DATAINSERIMENTO (a bare date at 00.00.01), else now.
QDateTime TDmRegistraVendita::dataEmissione(int numero)
{
    if (m_settings.DataOperazioneComePrenotazione()) {
        const QDateTime aperta = aperturaComanda(numero).toDateTime();
        if (filled(aperta))
            return aperta.time() == QTime(0, 0) ? QDateTime(aperta.date(), QTime(0, 0, 1)) : aperta;
    }
    return SystemClock::now();
}

void TDmRegistraVendita::salvaRighe(int numero, bool parcheggia)
{
    QSqlQuery q
        = m_temp.exec(s("SELECT * FROM M_COMANDA_TOUCH ORDER BY NR_PROGR_PADRE, NR_PROGRESSIVO"));
    std::vector<QSqlRecord> righe;
    while (q.next())
        righe.push_back(q.record());
    // A sale written for the first time has nothing to rewrite: its rows go straight in.
    QStringList stored;
    for (const char *table : {"Venditad", "M_Varianti", "W_Messaggi"})
        stored << QStringLiteral(
            "EXISTS (SELECT 1 FROM %1 WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1)")
                      .arg(QLatin1String(table));
    const bool nuova = scalar(m_cuvo,
                           QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END")
                               .arg(stored.join(QStringLiteral(" OR "))),
                           {{s("P"), numero}})
                           .toInt()
        == 0;
    const auto tipo = [&](size_t i) {
        return GetElementoTipoIndice(righe[i].value(s("FT_CATEGORIA")).toInt());
    };
    // A child twice under one line is written once, then rewritten, as before.
    QSet<QString> scritti;
    const auto primo = [&](QChar kind, const QSqlRecord &r) {
        const QString key = QStringLiteral("%1/%2/%3")
                                .arg(kind)
                                .arg(m_riga)
                                .arg(r.value(s("ID_ELEMENTO")).toInt());
        if (scritti.contains(key))
            return false;
        scritti.insert(key);
        return true;
    };
    double qtaRiga = 0;
    // The line whose children flag was written with it.
    int marcata = 0;
    // Any failure among the lines undoes the whole close: no savepoint a statement.
    const StatementSavepointsOff senzaSavepoint(m_cuvo);
    m_righeNuove = {};
    m_scarichi.clear();
    for (size_t i = 0; i < righe.size(); ++i) {
        const QSqlRecord &r = righe[i];
        switch (tipo(i)) {
        case 1: {
            const bool conFigli
                = nuova && i + 1 < righe.size() && (tipo(i + 1) == 2 || tipo(i + 1) == 3);
            salvaRigaVendita(numero, r, parcheggia, qtaRiga, nuova, conFigli);
            if (conFigli)
                marcata = m_riga;
            break;
        }
        case 2:
            if (m_riga > 0) {
                salvaVarianteVendita(numero, r, qtaRiga, nuova && primo(QLatin1Char('V'), r));
                if (marcata != m_riga)
                    setFlagVariantiMessaggi(numero);
            }
            break;
        case 3:
            if (m_riga > 0) {
                salvaMessaggioVendita(numero, r, nuova && primo(QLatin1Char('M'), r));
                if (marcata != m_riga)
                    setFlagVariantiMessaggi(numero);
            }
            break;
        default:
            break;
        }
    }
    scriviRigheNuove();
    scaricaGiacenze();
}

void TDmRegistraVendita::scaricaGiacenze()
{
    QList<std::pair<int, qint64>> scarichi;
    std::swap(scarichi, m_scarichi);
    const QString giacenza = s("UPDATE Tab_arti SET NR_GIACENZA = CASE WHEN COALESCE(NR_GIACENZA, "
                               "0) - %1 > 0 THEN COALESCE(NR_GIACENZA, 0) - %1 ELSE 0 END WHERE "
                               "%2 AND TIPOPRODOTTO IN (SELECT ID FROM TAB_TIPR WHERE "
                               "GIACENZA = 'S')");
    // Lines of one article taken off one after another leave the stock that their sum
    // taken off at once leaves, as long as none of them gives stock back: those go in
    // one statement for every article; an article with a line that gives back keeps a
    // statement a line, in order.
    QSet<int> restituiti;
    for (const auto &[articolo, quantita] : std::as_const(scarichi)) {
        if (quantita < 0)
            restituiti.insert(articolo);
    }
    QMap<int, qint64> somme;
    for (const auto &[articolo, quantita] : std::as_const(scarichi)) {
        if (!restituiti.contains(articolo)) {
            somme[articolo] += quantita;
            continue;
        }
        m_cuvo.execCached(
            giacenza.arg(s(":Q"), s("ID = :ID")), {{s("Q"), quantita}, {s("ID"), articolo}});
    }
    constexpr int perStatement = 100;
    for (auto it = somme.cbegin(); it != somme.cend();) {
        QStringList casi;
        QStringList articoli;
        QVariantMap valori;
        for (int n = 0; n < perStatement && it != somme.cend(); ++n, ++it) {
            casi << QStringLiteral("WHEN :A%1 THEN :Q%1").arg(n);
            articoli << QStringLiteral(":A%1").arg(n);
            valori.insert(QStringLiteral("A%1").arg(n), it.key());
            valori.insert(QStringLiteral("Q%1").arg(n), it.value());
        }
        m_cuvo.execCached(
            giacenza.arg(QStringLiteral("(CASE ID %1 ELSE 0 END)").arg(casi.join(QLatin1Char(' '))),
                QStringLiteral("ID IN (%1)").arg(articoli.join(QStringLiteral(", ")))),
            valori);
    }
}

void TDmRegistraVendita::scriviRigheNuove()
{
    RigheNuove righe;
    std::swap(righe, m_righeNuove);
    RowWrite::insertRows(m_cuvo, s("Venditad"), righe.venditad);
    RowWrite::insertRows(m_cuvo, s("M_Varianti"), righe.varianti);
    RowWrite::insertRows(m_cuvo, s("W_Messaggi"), righe.messaggi);
}

void TDmRegistraVendita::salvaRiga(const QString &tabella, QVariantMap v, const QVariantMap &key,
    bool nuova, QList<QVariantMap> &nuove)
{
    if (nuova) {
        v.insert(key);
        nuove << v;
        return;
    }
    scriviRigheNuove();
    if (!updateRow(m_cuvo, tabella, v, key)) {
        v.insert(key);
        insertRow(m_cuvo, tabella, v);
    }
}

void TDmRegistraVendita::salvaRigaVendita(
    int numero, const QSqlRecord &r, bool parcheggia, double &qtaRiga, bool nuova, bool conFigli)
{
    ++m_riga;
    const int articolo = r.value(s("ID_ELEMENTO")).toInt();
    qtaRiga = r.value(s("QTA_ORDINATA")).toDouble();
    QVariantMap v = auditStamp();
    v.insert(ValoriRigaComanda(r));
    if (conFigli)
        v.insert(s("FL_VARIANTIMESSAGGI"), s("S"));
    // A line of one equal part: one at its share, standing for its part of the order
    // line, which is what leaves the stock.
    const QVariant parte = r.value(s("QTA_CONTEGGIATA"));
    if (!parte.isNull()) {
        v.insert(s("QTACONTEGGIATA"), parte.toDouble());
        v.insert(s("PREZZOUNITARIOTOTRIC"), r.value(s("IM_PREZZO_TOTRIC")).toDouble());
    }
    QVariantMap key = saleKey(numero, 1);
    key.insert(s("RIGA"), m_riga);
    salvaRiga(s("Venditad"), std::move(v), key, nuova, m_righeNuove.venditad);
    const double scarico = parte.isNull() ? qtaRiga : parte.toDouble();
    if (parcheggia)
        return;
    // Whole units, halves to even; stock never goes below 0.
    const double quantita = std::nearbyint(scarico);
    if (quantita != 0)
        m_scarichi.append({articolo, qint64(quantita)});
}

void TDmRegistraVendita::salvaVarianteVendita(
    int numero, const QSqlRecord &r, double qtaRiga, bool nuova)
{
    // The order prices a variant for its article's whole quantity, the sale per unit.
    const double prezzo = r.value(s("IM_PREZZO_UNITARIO")).toDouble();
    QVariantMap v = auditStamp();
    v.insert({{s("DESCRIZIONE"), r.value(s("DD_DESCRIZIONE_ELEMENTO")).toString()},
        {s("PREZZO"), qtaRiga != 0 ? prezzo / qtaRiga : 0.0}});
    QVariantMap key = saleKey(numero, 1);
    key.insert({{s("RIGA"), m_riga}, {s("ID_VARIANTE"), r.value(s("ID_ELEMENTO")).toInt()}});
    salvaRiga(s("M_Varianti"), std::move(v), key, nuova, m_righeNuove.varianti);
}

void TDmRegistraVendita::salvaMessaggioVendita(int numero, const QSqlRecord &r, bool nuova)
{
    QVariantMap v = {{s("DESCRIZIONE"), r.value(s("DD_DESCRIZIONE_ELEMENTO")).toString()}};
    QVariantMap key = saleKey(numero, 1);
    key.insert({{s("RIGA"), m_riga}, {s("ID_MESSAGGIO"), r.value(s("ID_ELEMENTO")).toInt()}});
    salvaRiga(s("W_Messaggi"), std::move(v), key, nuova, m_righeNuove.messaggi);
}

void TDmRegistraVendita::setFlagVariantiMessaggi(int numero)
{
    scriviRigheNuove();
    QVariantMap p = auditStamp();
    p.insert({{s("P"), numero}, {s("R"), m_riga}});
    m_cuvo.execCached(
        s("UPDATE Venditad SET FL_VARIANTIMESSAGGI = 'S', UTENTE = :UTENTE, DATAMODIFICA = "
          ":DATAMODIFICA, "
          "STATORECORD = :STATORECORD WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1 AND "
          "RIGA = :R AND "
          "COALESCE(FL_VARIANTIMESSAGGI, '') <> 'S'"),
        p);
}

// The table is free once the sale that held it is closed; a table that holds another
// operation by now (a part of a split bill closed on its own) keeps it.
// The handheld lines parked for the table while this station held it belong to the
// bill that frees it: closed without them, the dish would be missing from the bill and
// would land on the next guests' order once the table is free. Read under the lock row
// inside the close's transaction, so none can be parked for the table until the close
// is committed.
void TDmRegistraVendita::controllaRighePalmari(const TFieldsVenditat &bill, int tavolo)
{
    if (tavolo <= 0)
        return;
    const int opTavolo = scalar(m_cuvo, s("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = :T"),
        {{s("T"), tavolo}}).toInt();
    // Another sale of the table (a part of a split bill, a recalled sale) leaves the
    // table's own order open.
    if (opTavolo != 0 && opTavolo != bill.PROGRESSIVO)
        return;
    const int righe = m_open.RighePalmariInAttesa(tavolo);
    if (righe < 0)
        throw RefusedError(
            QStringLiteral("ATTENZIONE!!! Gli archivi sono temporaneamente occupati\n\r"
                           "dall'acquisizione automatica degli ordini."));
    if (righe > 0)
        throw ERighePalmari(righe);
}

void TDmRegistraVendita::liberaTavolo(int tavolo, int numero)
{
    if (tavolo <= 0)
        return;
    const QVariant op = scalar(
        m_cuvo, s("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = :T"), {{s("T"), tavolo}});
    if (!op.isValid() || op.toInt() != numero)
        return;
    QString stato;
    m_dm.AggiornaStatoTavolo(stato, tavolo, false, 0);
}

// The badge customer after a close (restituisci false) or a recall (true): the prepaid
// credit, the last swipe and the loyalty points.
void TDmRegistraVendita::aggiornaCliente(const TFieldsVenditat &b, bool restituisci)
{
    if (b.NUMEROBADGE == 0)
        return;
    const int cliente = scalar(m_cuvo, s("SELECT CLIENTE FROM Badge WHERE BADGE = :B"),
        {{s("B"),
            b.NUMEROBADGE}}).toInt();
    if (cliente != 0) {
        QSqlQuery c = m_cuvo.exec(
            s("SELECT CASE WHEN COALESCE(RAPPORTO, '') = COALESCE((SELECT RAPPCONVENZIONATO FROM "
              "Cliente WHERE "
              "ID = 1), '') THEN 1 ELSE 0 END AS AFFILIATO, FT_STRISCIATAGG FROM Tab_cli "
              "WHERE ID = :C"),
            {{s("C"), cliente}});
        const bool trovato = c.next();
        const bool affiliato = trovato && c.value(s("AFFILIATO")).toInt() == 1;
        const bool strisciataGg
            = trovato && c.value(s("FT_STRISCIATAGG")).toString() == QLatin1String("S");
        if (trovato && !affiliato) {
            const double importo = double(restituisci ? b.IMPBADGE : -b.IMPBADGE);
            m_cuvo.exec(
                s("UPDATE Tab_cli SET LIQUIDITA = COALESCE(LIQUIDITA, 0) + :I WHERE ID = :C"),
                {{s("I"), importo}, {s("C"), cliente}});
        }
        if (strisciataGg) {
            const QVariant ultima
                = scalar(m_cuvo, s("SELECT DD_ULTIMASTRISCIATA FROM Badge WHERE BADGE = :B"),
                    {{s("B"), b.NUMEROBADGE}});
            const QDate data = ultima.toDate();
            const QDateTime inserimento = b.DATAINSERIMENTO;
            if (!restituisci) {
                if (!data.isValid() || QDateTime(data, QTime(0, 0)) < inserimento.addDays(-1))
                    m_cuvo.exec(s("UPDATE Badge SET DD_ULTIMASTRISCIATA = :D WHERE BADGE = :B"),
                        {{s("D"), inserimento.date()}, {s("B"), b.NUMEROBADGE}});
            } else if (data.isValid() && data == SystemClock::today()
                && QDateTime(data, QTime(0, 0)) < inserimento) {
                m_cuvo.exec(s("UPDATE Badge SET DD_ULTIMASTRISCIATA = NULL WHERE BADGE = :B"),
                    {{s("B"), b.NUMEROBADGE}});
            }
        }
    }
    if (m_settings.GestionePunti() && b.CLIENTEBADGE != 0) {
        QSqlQuery p
            = m_cuvo.exec(s("SELECT RAPP_PUNTI_EURO, SALDOPUNTI FROM Tab_cli WHERE ID = :C"),
                {{s("C"), b.CLIENTEBADGE}});
        if (p.next() && p.value(QStringLiteral("RAPP_PUNTI_EURO")).toDouble() > 0) {
            const double punti = b.PUNTI_GUADAGNATI + b.PUNTI_SPESI;
            if (!restituisci)
                m_saldoPrecedente = p.value(QStringLiteral("SALDOPUNTI")).toInt();
            m_cuvo.exec(
                s("UPDATE Tab_cli SET SALDOPUNTI = COALESCE(SALDOPUNTI, 0) + :P WHERE ID = :C"),
                {{s("P"), restituisci ? -punti : punti}, {s("C"), b.CLIENTEBADGE}});
        }
    }
}

// ---- completion: export and test-bill filing

void TDmRegistraVendita::completaChiusura(bool keep, bool stampa, TFieldsVenditat &b, int tavolo)
{
    const QString tipo = b.TIPODOCUMENTO;
    const int numero = b.PROGRESSIVO;
    if (stampa) {
        const QString daEsportare = m_settings.TipoDocDaEsp();
        if (b.PROGRESSIVO_PRECHIUSURA == 0 && tipo != daEsportare && m_settings.ForzaTavolo()) {
            const long double resto = b.IMPBADGE + b.IMPTICKET - std::fabs(double(b.IMPORTONETTO));
            const long double buono = resto > 0 ? resto : 0;
            if (m_settings.UsaStampaSettori()) {
                if (EsportaComanda)
                    EsportaComanda(tavolo, b.IMPORTOSCONTATO, false, true, b.OPERATORE);
            } else if (EsportaVendita) {
                EsportaVendita(numero, 1, buono, m_cassa);
            }
        } else if (m_settings.GestioneSale() && tipo == daEsportare) {
            if (EsportaComanda)
                EsportaComanda(tavolo, b.IMPORTOSCONTATO, true,
                    b.FL_DIGITATA_A_MANO == QLatin1String("S"), b.OPERATORE);
        }
    }
    if (tipo == QLatin1String("CP"))
        archiviaContoProva(keep, b);
    else if (m_settings.SalvaSondeo())
        m_sondeo.CancellaContoProva(numero);
}

// A test bill leaves the sales: it becomes an unprinted receipt, or moves to the
// test-bill database (with SalvaSondeo) or is dropped. The test-bill database commits
// first: should the sale database then fail, the sale stays as it was and the copy it
// left is rewritten by the next close of the same number (or removed by a real one).
void TDmRegistraVendita::archiviaContoProva(bool keep, TFieldsVenditat &b)
{
    const int numero = b.PROGRESSIVO;
    Database &prova = *m_sondeo.database();
    Transaction tx(m_cuvo, Transaction::joinCaller);
    try {
        int nonStampate = b.NR_OPNONSTAMPATE;
        if (ConvertiCPInRicevuta(
                numero, b.CLIENTEBADGE, nonStampate, b.IMPBUONO, b.IMPTICKET, b.NUMEROBADGE)) {
            tx.commit();
            b.NR_OPNONSTAMPATE = nonStampate;
            return;
        }
        std::optional<Transaction> txProva;
        if (m_settings.SalvaSondeo() && !keep) {
            txProva.emplace(prova, Transaction::joinCaller);
            CopiaInArchivioProva(numero, prova);
        }
        for (const char *t : {"Venditat", "Venditad", "M_Varianti"})
            deleteSaleRows(m_cuvo, QLatin1String(t), numero);
        if (txProva)
            txProva->commit();
        tx.commit();
    } catch (const std::exception &e) {
        throwOperationError(QStringLiteral("TDmRegistraVendita"),
            QStringLiteral("CompletaChiusura"),
            QStringLiteral("Errore nell'archiviazione del conto prova nr. %1").arg(numero), e);
    }
    for (const char *t : {"Venditat", "Venditad", "M_Varianti"})
        prova.flushTable(QLatin1String(t));
}
