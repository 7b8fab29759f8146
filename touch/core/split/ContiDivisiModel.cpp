/*
 * Splits the bill of a table, either by moving rows of its order into a selection that is billed
 * on its own, or by billing the whole order in equal parts. Imposta loads the order and must run
 * first. BtnOkClick then fills the local order table, prepares the amounts and opens the bill
 * form. After a paid bill the totals are updated and the rest of the order is written back, or the
 * table is freed when nothing is left. An amount whose write failed is kept and goes with the next
 * write. The int results tell the form whether to stay open.
 */
#include "ContiDivisiModel.h"

#include "FieldKind.h"
#include "MemTable.h"
#include "SystemClock.h"
#include "TDmContiDivisi.h"
#include "TDmConto.h"
#include "TDmOpenOrder.h"
#include "TDmTouchTables.h"
#include "TouchSaleUtils.h"
#include "UtilsCurrency.h"

#include <QDateTime>
#include <QStringList>
#include <QtGlobal>
#include <vector>

using namespace ContiDivisiRighe;

namespace {
const QString TitoloQta = QStringLiteral("Spostamento Quantità");
const QString EtichettaQta = QStringLiteral("Q.tà da spostare");
const QString QtaEccessiva
    = QStringLiteral("Non e' possibile spostare una q.tà maggiore di quella in comanda");
const QString OpOk = QStringLiteral("TfmContiDivisi.BtnOkClick");

// For the field names below, which are plain ASCII. Accented text from this source would come out
// wrong through fromLatin1.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}
} // namespace

ContiDivisiModel::ContiDivisiModel(
    TDmContiDivisi &dm, TDmTouchTables &tables, TDmOpenOrder &openOrder, ContiDivisiUi &ui)
    : m_dm(dm)
    , m_tables(tables)
    , m_open(openOrder)
    , m_ui(ui)
{
}

// From Imposta on, m_dm holds pointers to the two row lists of this object. They are cleared here
// so that it is not left pointing at destroyed lists, which also means that m_dm must outlive the
// model.
ContiDivisiModel::~ContiDivisiModel()
{
    m_dm.SetSorgente(nullptr);
    m_dm.SetDestinazione(nullptr);
}

// Adds a line such as "[25/03/2013 20:15:00][TfmContiDivisi.BtnOkClick]: inizio" to Debug.log, and
// does nothing unless debugScrivi is set. The result of the write is dropped on purpose: a log
// that cannot be written must not stop a bill.
void ContiDivisiModel::ScriviDebug(const QString &operazione, const QString &testo) const
{
    if (!debugScrivi)
        return;
    const QString quando = SystemClock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    (void)AppendToLogFile(QStringLiteral("Debug.log"),
        QStringLiteral("[") + quando + QStringLiteral("][") + operazione + QStringLiteral("]: ")
            + testo);
}

// Starts afresh for a table. All state of the previous one is reset before the order is read, so a
// table without an open operation ends with two empty lists, and then nothing can be moved or
// divided. gestioneBanchetti is read here and has to be set beforehand.
void ContiDivisiModel::Imposta(const TFieldsVenditat &conto, int tavolo)
{
    InitFieldsVenditat(m_totali, gestioneBanchetti);
    m_restante.clear();
    m_selezione.clear();
    m_contiFatturati = false;
    m_partiUguali = false;
    m_numeroParti = 0;
    m_daScrivere = false;
    m_fatturatoDaScrivere = 0;
    m_parte = conto;
    m_tavolo = tavolo;
    int operazione = 0;
    int frazionamento = 0;
    if (m_dm.GetOperazioneTavolo(tavolo, operazione, frazionamento))
        m_restante = m_dm.CaricaComanda(operazione, frazionamento);
    // The lists are lent by address, so later moves between them are visible to m_dm without
    // another call.
    m_dm.SetSorgente(&m_restante);
    m_dm.SetDestinazione(&m_selezione);
}

QString ContiDivisiModel::Titolo() const
{
    return QStringLiteral("Conti Divisi Tav. %1").arg(m_tavolo);
}

// ---- enabling

bool ContiDivisiModel::MuoviAbilitato(int idRestante) const
{
    // Trova gives a negative index for an unknown id, so that test has to come before the row is
    // accessed. Rows that are not articles cannot be moved by themselves. With equal parts chosen
    // nothing moves, because the shares are computed on the whole order.
    const int i = Trova(m_restante, idRestante);
    return i >= 0 && m_restante[i].articolo() && !m_partiUguali;
}

bool ContiDivisiModel::IndietroAbilitato(int idSelezione) const
{
    // The same conditions, looked up in the selection.
    const int i = Trova(m_selezione, idSelezione);
    return i >= 0 && m_selezione[i].articolo() && !m_partiUguali;
}

bool ContiDivisiModel::DividiAbilitato() const
{
    // Equal parts need the order complete: no bill closed so far, nothing set aside in the
    // selection and at least one row.
    return !m_contiFatturati && !m_partiUguali && m_selezione.empty() && !m_restante.empty();
}

// ---- moves

void ContiDivisiModel::MuoviRiga(int idRestante)
{
    // The outcome is dropped because the check has just found the row and seen that it is an
    // article.
    if (MuoviAbilitato(idRestante))
        (void)SpostaRiga(m_restante, m_selezione, idRestante);
}

void ContiDivisiModel::MuoviRigaIndietro(int idSelezione)
{
    if (IndietroAbilitato(idSelezione))
        (void)SpostaRiga(m_selezione, m_restante, idSelezione);
}

void ContiDivisiModel::MuoviRigaInParte(int idRestante)
{
    // Tested before the dialog, so no quantity is asked for a row that could not move anyway.
    if (!MuoviAbilitato(idRestante))
        return;
    double qta = 0;
    if (m_ui.ShowDouble(qta, TitoloQta, EtichettaQta) != mrOk)
        return;
    // Only a quantity above the one in the order is reported; any other outcome ends without a
    // message.
    if (SpostaRiga(m_restante, m_selezione, idRestante, qta) == Esito::QtaEccessiva) {
        m_ui.Beep();
        m_ui.Messaggio(TouchMessageKind::Errore, QtaEccessiva);
    }
}

void ContiDivisiModel::SpostaTutto()
{
    // The namespace is needed: a plain SpostaTutto would find this method, which takes no
    // arguments, and would not compile.
    if (!m_partiUguali)
        ContiDivisiRighe::SpostaTutto(m_restante, m_selezione);
}

// ---- billing

bool ContiDivisiModel::stampaInCorso() const
{
    // Reads both flags anew at each call, which lets the waiting loop in partiUguali notice the
    // end of a print.
    return m_tables.stampaDocumentoInCorso || m_tables.stampaScontrinoInCorso;
}

// Fills m_parte with the amounts the bill form starts from. With an amount of 50 and a service
// charge of 10 per cent, IMPORTO is 50, MAGGIORAZIONEIMP 5, and IMPORTONETTO and IMPCONTANTI are
// 55.
void ContiDivisiModel::PreparaParte(long double importo)
{
    // Clears the whole record first, so that payments entered for the previous part do not carry
    // over to this one.
    InitFieldsVenditat(m_parte, gestioneBanchetti);
    // Table numbers from 1000 up pay no service charge.
    const double perc = m_tavolo < 1000 ? m_tables.GetMaggServizio() : 0;
    long double maggiorazione = 0;
    if (perc != 0) {
        // Rounded before it is added, so that the charge shown and the net amount agree to the
        // last digit.
        maggiorazione = UtilsCurrency::RoundCurrency(importo * perc / 100);
        m_parte.MAGGIORAZIONEPERC = perc;
        m_parte.MAGGIORAZIONEIMP = maggiorazione;
    }
    m_parte.IMPORTO = importo;
    m_parte.IMPORTONETTO = importo + maggiorazione;
    m_parte.IMPCONTANTI = importo + maggiorazione;
}

// Adds a paid bill to the totals of the table. It is called once per bill, after the form has
// closed with mrOk; the totals go back to zero only in Imposta.
void ContiDivisiModel::AccumulaParte(const TFieldsVenditat &p)
{
    m_totali.IMPORTONETTO += p.IMPORTONETTO;
    m_totali.IMPORTO += p.IMPORTO;
    m_totali.IMPBADGE += p.IMPBADGE;
    m_totali.IMPBUONO += p.IMPBUONO;
    m_totali.IMPTICKET += p.IMPTICKET;
    m_totali.IMPCONTANTI += p.IMPCONTANTI;
    m_totali.IMPCARTACREDITO += p.IMPCARTACREDITO;
    m_totali.IMPEURO += p.IMPEURO;
    m_totali.IMPMANCIA += p.IMPMANCIA;
    m_totali.RESTO += p.RESTO;
    m_totali.IMPORTOSCONTATO += p.IMPORTOSCONTATO;
    m_totali.MAGGIORAZIONEIMP += p.MAGGIORAZIONEIMP;
}

// Copies the rows into a temporary table with the field names of an order and hands it to
// InsertComandaDivisa. parti is 0 except for equal parts billed as one generic meal. The table is
// local, so the pointer is good only during that call.
void ContiDivisiModel::riempiComanda(const RigheDivise &righe, int parti, long double importo)
{
    MemTable vendita;
    for (const char *f : {"ID", "NR_CATEGORIA", "ID_PADRE", "CT_CAMERIERE"})
        vendita.addField(QLatin1String(f), FieldKind::Long);
    vendita.addField(s("CT_ELEMENTO"), FieldKind::Alpha, 10);
    vendita.addField(s("DD_DESCRIZIONE"), FieldKind::Alpha, 120);
    for (const char *f : {"NR_QTA", "IM_PREZZO", "PC_IVA", "NR_QTA_PARTE", "IM_PREZZO_RIGA"})
        vendita.addField(QLatin1String(f), FieldKind::Number);
    vendita.open();
    for (const RigaDivisa &r : righe) {
        vendita.append();
        vendita.setValue(s("ID"), r.id);
        vendita.setValue(s("NR_CATEGORIA"), r.categoria);
        vendita.setValue(s("ID_PADRE"), r.idPadre);
        vendita.setValue(s("CT_CAMERIERE"), r.cameriere);
        vendita.setValue(s("CT_ELEMENTO"), r.elemento);
        vendita.setValue(s("DD_DESCRIZIONE"), r.descrizione);
        vendita.setValue(s("NR_QTA"), r.qta);
        vendita.setValue(s("IM_PREZZO"), r.prezzo);
        vendita.setValue(s("PC_IVA"), r.iva);
        // A row without a share of its own leaves both fields unset, which keeps it distinct from
        // a row with a share of zero.
        if (r.qtaParte != 0) {
            vendita.setValue(s("NR_QTA_PARTE"), r.qtaParte);
            vendita.setValue(s("IM_PREZZO_RIGA"), r.prezzoRiga);
        }
        vendita.post();
    }
    m_open.InsertComandaDivisa(&vendita, parti, double(importo));
}

// Gives the rows for one equal part. Without the generic meal, ParteUguale works out the rows of
// that part.
RigheDivise ContiDivisiModel::righeParte(int parti, int parte) const
{
    // The option is tested for being set before it is called, since calling an empty std::function
    // throws.
    if (!(m_open.contiDivisiGenerico && m_open.contiDivisiGenerico()))
        return ParteUguale(m_restante, parti, parte);
    // One generic meal line carries the part's amount: the order's lines come at no price,
    // each article with its share of the quantity.
    RigheDivise righe = m_restante;
    // The quantity stays whole and the share goes beside it: 3 pieces over 2 parts keep qta 3 and
    // get qtaParte 1.5. The part number plays no role here, so all parts get the same rows.
    for (RigaDivisa &r : righe) {
        if (r.articolo() && r.qta != 0) {
            r.qtaParte = r.qta / parti;
            r.prezzoRiga = r.prezzo;
        }
    }
    return righe;
}

// Collects the settings for the bill form. contoScalare passes 0 for both the part and the number
// of parts, since its bill is not one of a series.
ContoApertura ContiDivisiModel::apertura(
    const QString &titolo, int parte, int parti, long double importo) const
{
    ContoApertura a;
    a.tipiDocumento = 15; // Scontrino, Ricevuta, Fattura, Conto Prova
    a.tavolo = m_tavolo;
    a.tipoConto = 1; // "NO"
    a.comandaTavolo = true;
    a.documentoAutomatico = 0;
    a.titolo = titolo;
    a.numeroParti = parti;
    a.parteCorrente = parte;
    a.offriRipetiBadge = false;
    // Captured by value, because the function is called after this method has returned and its
    // arguments are gone.
    a.totale = [importo] { return importo; };
    return a;
}

// Writes what is left of the order together with the amount billed since the last successful
// write. If a write for 20 fails and the next bill is 15, the next call passes 35.
bool ContiDivisiModel::scriviRestante(
    const RigheDivise &restante, long double fatturato, bool copertiDalleRighe)
{
    // Added before the attempt, so that a failure leaves the amount and the flag in place for a
    // later call or for Annulla.
    m_fatturatoDaScrivere += fatturato;
    m_daScrivere = true;
    try {
        m_dm.ScriviRestante(restante, m_fatturatoDaScrivere, m_tavolo, copertiDalleRighe);
    } catch (const std::exception &e) {
        m_ui.Messaggio(TouchMessageKind::Errore,
            QStringLiteral(
                "La comanda del tavolo %1 non è stata aggiornata con i conti chiusi.\n\r%2")
                .arg(m_tavolo)
                .arg(QString::fromUtf8(e.what())));
        return false;
    }
    // Reset only after the write has succeeded.
    m_daScrivere = false;
    m_fatturatoDaScrivere = 0;
    ScriviDebug(QStringLiteral("TfmContiDivisi.Show"), QStringLiteral("Aggiornato dettaglio"));
    ScriviDebug(QStringLiteral("TfmContiDivisi.Show"), QStringLiteral("Aggiornata testata"));
    return true;
}

// Ends the order of the table once its bills are closed. The result is TuttoPagato when the table
// was freed, Aperta when newly arrived rows were loaded for billing, and ContiChiusi when freeing
// failed or the new rows could not be shown.
int ContiDivisiModel::liberaTavolo()
{
    int arrivate = 0;
    try {
        arrivate = m_dm.LiberaTavolo(m_tavolo, m_open);
    } catch (const std::exception &e) {
        m_ui.Messaggio(TouchMessageKind::Errore,
            QStringLiteral("Il tavolo %1 non è stato liberato.\n\r%2")
                .arg(m_tavolo)
                .arg(QString::fromUtf8(e.what())));
        return ContiChiusi;
    }
    // The billed order is closed, so Annulla must find nothing pending to write back.
    m_daScrivere = false;
    m_fatturatoDaScrivere = 0;
    m_selezione.clear();
    if (arrivate == 0) {
        m_restante.clear();
        return TuttoPagato;
    }
    // Handheld dishes sent while the bills were being closed: the table stays occupied
    // with them as its order, and the form stays open on them, to bill them as one more
    // part or to leave them as the table's order.
    m_partiUguali = false;
    // With the equal parts mode off, the new rows can be moved one by one. m_contiFatturati stays
    // set, so they cannot be divided into equal parts.
    m_numeroParti = 0;
    m_restante.clear();
    int operazione = 0;
    int frazionamento = 0;
    try {
        if (m_dm.GetOperazioneTavolo(m_tavolo, operazione, frazionamento))
            m_restante = m_dm.CaricaComanda(operazione, frazionamento);
    } catch (const std::exception &e) {
        // The rows stay in the table's order, which the order screen shows; the form
        // shows none and the cause goes to the log.
        qWarning("ContiDivisiModel: righe arrivate al tavolo %d non lette: %s", m_tavolo, e.what());
    }
    m_ui.Messaggio(TouchMessageKind::Avvertimento, RighePalmariArrivate(m_tavolo));
    return m_restante.empty() ? ContiChiusi : Aperta;
}

// Builds the question shown before an equal split, joining neighbouring shares of the same amount.
// If the first of three shares is a cent higher, it lists one operation at that amount "e" two at
// the other.
QString ContiDivisiModel::ConfermaParti(const std::vector<long double> &quote)
{
    const QString inizio
        = QStringLiteral("Confermi la divisione del conto in %1 operazioni").arg(quote.size());
    // The shares that follow each other with the same amount, in order.
    std::vector<std::pair<int, long double>> gruppi;
    // Amounts are compared as the text the user will read, so two shares that differ only beyond
    // the digits shown count as equal. Only neighbours are joined.
    for (long double q : quote) {
        if (!gruppi.empty()
            && UtilsCurrency::CurrencyToStr(gruppi.back().second)
                == UtilsCurrency::CurrencyToStr(q))
            ++gruppi.back().first;
        else
            gruppi.emplace_back(1, q);
    }
    // A single amount needs no list; with no shares at all the text shows an amount of zero.
    if (gruppi.size() <= 1)
        return inizio + QStringLiteral(" di importo € ")
            + UtilsCurrency::CurrencyToStr(gruppi.empty() ? 0 : gruppi.front().second);
    QStringList parti;
    for (const auto &[quante, importo] : gruppi)
        parti << QStringLiteral("%1 di importo € %2")
                     .arg(quante)
                     .arg(UtilsCurrency::CurrencyToStr(importo));
    // The last group is set apart to be joined with " e " and not with a comma. There are at least
    // two groups here, so the list is not empty.
    const QString ultima = parti.takeLast();
    return inizio + QStringLiteral(": ") + parti.join(QStringLiteral(", ")) + QStringLiteral(" e ")
        + ultima;
}

QString ContiDivisiModel::RighePalmariArrivate(int tavolo)
{
    return QStringLiteral("Durante i conti divisi sono arrivati ordini dai palmari per il "
                          "tavolo %1.\n\rIl tavolo non è stato liberato: le righe arrivate "
                          "restano nella sua comanda.\n\rChiuderle con un altro conto o "
                          "lasciarle al tavolo.")
        .arg(tavolo);
}

int ContiDivisiModel::BtnOkClick()
{
    ScriviDebug(OpOk, QStringLiteral("inizio"));
    // Refused before anything is changed, so the user can simply press the button again later.
    if (stampaInCorso()) {
        m_ui.Messaggio(TouchMessageKind::Avvertimento,
            QStringLiteral("\n\rAttendere il termine della stampa"));
        return Aperta;
    }
    return m_partiUguali ? partiUguali() : contoScalare();
}

// Bills the order in m_numeroParti shares, one form after another.
int ContiDivisiModel::partiUguali()
{
    if (m_numeroParti <= 0 || m_restante.empty())
        return Aperta;
    const int n = m_numeroParti;
    // Computed once for the whole order. m_restante is not changed inside the loop, so each part
    // and each remainder is derived from the full quantities.
    const std::vector<long double> quote = QuoteUguali(Totale(m_restante), n);
    ScriviDebug(OpOk, QStringLiteral("inizio ciclo divisi in parti uguali"));
    int k = 1;
    ModalResult esito = mrNone;
    // k is the part being billed and moves on only after mrOk. It is still 1 after the loop
    // exactly when nothing has been billed.
    do {
        // The previous part may still be printing, so the next one waits for it instead of being
        // refused.
        while (stampaInCorso())
            m_ui.AttendiStampa();
        // The shares add up to the whole; the part's lines add up to its share.
        const long double importo = quote[k - 1];
        const bool generico = m_open.contiDivisiGenerico && m_open.contiDivisiGenerico();
        riempiComanda(righeParte(n, k), generico ? n : 0, importo);
        if (k == 1)
            ScriviDebug(
                OpOk, QStringLiteral("eseguito inserimento comanda divisa in tabella Locale"));
        PreparaParte(importo);
        // Tells m_dm that this bill is part k of n of the full list, not of the selection.
        m_dm.SetDestinazione(&m_restante, n, k);
        esito = m_ui.ApriConto(m_parte,
            apertura(QStringLiteral("Conto diviso n. %1 di %2").arg(k).arg(n), k, n, importo));
        // After part 1 of 4 the order is written with three quarters of its quantities. The last
        // part writes no remainder, since freeing the table follows.
        if (esito == mrOk) {
            AccumulaParte(m_parte);
            m_contiFatturati = true;
            // What is left of the order stays written, part by part; the table keeps
            // the bill's covers until the last part frees it.
            if (k < n)
                (void)scriviRestante(Scala(m_restante, double(n - k) / n), m_parte.IMPORTO, false);
            ++k;
        }
    } while (k <= n && esito == mrOk);
    // Back to the selection, which the ordinary moves and bills use.
    m_dm.SetDestinazione(&m_selezione);
    ScriviDebug(OpOk, QStringLiteral("fine ciclo divisi in parti uguali"));
    // Nothing billed yet: the order stays as it is and the form open.
    if (k == 1)
        return Aperta;
    ScriviDebug(OpOk, QStringLiteral("DivPU: cancellazione op e libera tav"));
    return liberaTavolo();
}

// Bills the rows of the selection and leaves the others on the table. The local order table and
// m_parte have to be filled before the form opens, because it starts from them.
int ContiDivisiModel::contoScalare()
{
    if (m_selezione.empty())
        return Aperta;
    const long double importo = Totale(m_selezione);
    riempiComanda(m_selezione, 0, importo);
    ScriviDebug(OpOk, QStringLiteral("eseguito inserimento comanda divisa in tabella Locale"));
    PreparaParte(importo);
    m_dm.SetDestinazione(&m_selezione);
    ScriviDebug(OpOk, QStringLiteral("inizio conto scalare"));
    const ModalResult esito
        = m_ui.ApriConto(m_parte, apertura(QStringLiteral("Conto scalare"), 0, 0, importo));
    ScriviDebug(OpOk, QStringLiteral("chiusa maschera conto a scalare"));
    // mrNone is kept apart from a cancel: the form closed without an answer, so the user is
    // warned. The selection stays as it was.
    if (esito == mrNone) {
        m_ui.Messaggio(TouchMessageKind::Errore,
            QStringLiteral(
                "Si è verificato un problema durante la chiusura dell'operazione di vendita\n\r"
                "Terminare e rieseguire Tessarino"));
        return Aperta;
    }
    // On a cancel both lists are untouched, and the same bill can be opened again.
    if (esito != mrOk)
        return Aperta;
    AccumulaParte(m_parte);
    m_contiFatturati = true;
    // Emptied only now that the bill is paid and added to the totals, so the rows cannot be billed
    // twice.
    m_selezione.clear();
    ScriviDebug(OpOk, QStringLiteral("svuotata selezione"));
    // Nothing left on either side means that the whole order is paid, and the table can be freed.
    if (m_restante.empty()) {
        ScriviDebug(OpOk, QStringLiteral("cancellazione op e libera tav"));
        return liberaTavolo();
    }
    (void)scriviRestante(m_restante, m_parte.IMPORTO);
    ScriviDebug(OpOk, QStringLiteral("terminato conto"));
    return Aperta;
}

// Asks for the number of parts and for a confirmation of the amounts, then starts billing.
int ContiDivisiModel::DividiInPartiUguali()
{
    if (!DividiAbilitato())
        return Aperta;
    int n = 1;
    // The number is looked at only after mrOk; zero and negative numbers are refused, while 1 is
    // accepted and bills the order as a single part.
    if (m_ui.ShowNumero(
            n, QStringLiteral("Inserimento Nr. Conti Divisi"), QStringLiteral("Nr. Conti Divisi"))
            != mrOk
        || n <= 0)
        return Aperta;
    m_numeroParti = n;
    m_partiUguali = true;
    if (m_ui.Messaggio(
            TouchMessageKind::Conferma, ConfermaParti(QuoteUguali(Totale(m_restante), n)))
        != mrOk)
        return Aperta;
    // Goes through the button's own method, so the check for a running print applies here too.
    return BtnOkClick();
}

// Leaves the form. With no bill closed the stored order is still the original one, and nothing has
// to be written.
int ContiDivisiModel::Annulla()
{
    if (!m_contiFatturati)
        return Niente;
    // Rows left in the selection were not paid: they stay in the order.
    if (!m_selezione.empty()) {
        // The last write held only m_restante, so rows put back from the selection would be lost
        // from the stored order unless it is written again.
        ContiDivisiRighe::SpostaTutto(m_selezione, m_restante);
        m_daScrivere = true;
    }
    // Passing 0 adds no new amount, but anything kept from a failed write still goes along.
    if (m_daScrivere)
        (void)scriviRestante(m_restante, 0);
    return ContiChiusi;
}
