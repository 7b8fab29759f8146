/*
 * Turns one text message from a handheld into a job on the protocol's queue, which recognises the
 * command word in it, runs the command and writes the reply to the socket. An object lives for a
 * single message, so what must last from one message to the next (order text, checksum, handheld
 * and table) is kept in the monitor's client table, in the row whose ID is the connection number.
 * Uploads take two messages: the first stores the text and answers with a checksum or an echo, and
 * a following "OK" carries it out. Order imports may run inside a group, and their printing and
 * replies then wait for the group's outcome.
 */
#include "TMultiConnessione.h"

#include "CodePage.h"
#include "DbError.h"
#include "EditScope.h"
#include "MemTable.h"
#include "RelayServer.h"
#include "SendTavoliInseriti.h"
#include "TDmImportComande.h"
#include "TDmOperazioniPalmare.h"
#include "TProtocolloPalmari.h"
#include "TWnMonitor.h"
#include "UIniParams.h"

#include <QTcpSocket>
#include <exception>
#include <memory>

namespace {

// GetComando tries these in order and takes the first one found. No word here is contained in
// another, so the order matters only for a text that holds two of them.
const char *const Comandi[] = {
    "USER",
    "DATA::SEND",
    "DATA::RECEIVE",
    "DATA::REFRESHTAV",
    "DATA::CONTO",
    "DATA::RECEIV-E",
    "DATA::EVASIONE",
    "DATA::UNIONETAVOLI",
    "DATA::DIVISIONETAVOLI",
    "DATA::LIBERATAVOLO",
    "DATA::RICHIESTACONTO",
};

// Gives 0 for text that is not a whole number, and also for a real "0"; a caller that must tell
// the two apart passes ok. Blanks around the digits are ignored.
int interoTesto(const QString &testo, bool *ok = nullptr)
{
    bool letto = false;
    const int valore = testo.trimmed().toInt(&letto);
    if (ok)
        *ok = letto;
    return letto ? valore : 0;
}

} // namespace

TMultiConnessione::TMultiConnessione(TProtocolloPalmari &protocollo, QTcpSocket *socket, int numero,
    const QString &nome, const QString &testo)
    : m_protocollo(protocollo)
    , m_socket(socket)
    , m_numero(numero)
    , m_nome(nome)
    , m_testo(testo)
{
}

// The queued lambda holds the shared pointer, which keeps the object alive until its turn comes.
// It must be owned this way from the start, because Invia and the import call shared_from_this.
void TMultiConnessione::Avvia(TProtocolloPalmari &protocollo, QTcpSocket *socket, int numero,
    const QString &nome, const QString &testo)
{
    // Queued behind the messages of every connection that arrived before it.
    std::shared_ptr<TMultiConnessione> lavoro(
        new TMultiConnessione(protocollo, socket, numero, nome, testo));
    // The steps of an order's upload may share one commit with the orders
    // around them; every other command runs alone.
    QString payload;
    // The payload is thrown away here; DoComando parses the text again when the job runs.
    const bool ordine = testo != QLatin1String("CLOSE")
        && GetComando(testo, payload) == QLatin1String("DATA::SEND");
    protocollo.Coda().Accoda([lavoro] { lavoro->DoComando(); }, ordine, numero);
}

// Cuts the word out of the text wherever it stands and leaves the rest untouched, blanks included:
// "DATA::SENDOK" gives "OK", and "DATA::SEND " gives a single blank, which the commands treat as a
// case of its own. Without a known word the result is empty and the payload is the whole text.
QString TMultiConnessione::GetComando(const QString &testo, QString &payload)
{
    for (const char *comando : Comandi) {
        const QLatin1String parola(comando);
        const qsizetype at = testo.indexOf(parola);
        if (at >= 0) {
            payload = testo;
            payload.remove(at, parola.size());
            return parola;
        }
    }
    payload = testo;
    return {};
}

// Sums the bytes of the text in the single-byte code page, the same encoding Invia writes, so the
// sum matches what travels on the wire. "OK" gives 79 + 75 = 154.
QString TMultiConnessione::GetChecksum(const QString &testo)
{
    qint32 somma = 0;
    // The cast keeps bytes above 127 positive where char is signed: 0xE0 must add 224, not take
    // away 32.
    for (const char c : CodePage::toSingleByte(testo))
        somma += static_cast<unsigned char>(c);
    return QString::number(somma);
}

// Reads the table from the third field: "a|b|T12|c" gives 12. Fewer than four fields, or a field
// that is no number once its first T is removed, give 0.
int TMultiConnessione::GetNumeroTavolo(const QString &comanda)
{
    const QStringList token = comanda.split(QLatin1Char('|'));
    if (token.size() < 4)
        return 0;
    QString tavolo = token.at(2);
    const qsizetype t = tavolo.indexOf(QLatin1Char('T'));
    if (t >= 0)
        tavolo.remove(t, 1);
    return interoTesto(tavolo);
}

// Splits "handheld|table+flag": "3|12+1" gives 3, 12 and 1. Reading stops at the first missing
// separator and what was not reached stays 0, so "3|12" gives handheld 3 with table 0.
void TMultiConnessione::LeggiRichiestaTavolo(
    const QString &payload, int &palmare, int &tavolo, int &flag)
{
    palmare = tavolo = flag = 0;
    const qsizetype barra = payload.indexOf(QLatin1Char('|'));
    if (barra < 0)
        return;
    palmare = interoTesto(payload.left(barra));
    const qsizetype piu = payload.indexOf(QLatin1Char('+'), barra + 1);
    if (piu < 0)
        return;
    tavolo = interoTesto(payload.mid(barra + 1, piu - barra - 1));
    flag = interoTesto(payload.mid(piu + 1));
}

// Besides parsing, this locks the table for the handheld when the flag is 0; a request with
// another flag, such as "3|12+1", only reads. The lock is released in comandoReceive once the
// handheld confirms the text.
void TMultiConnessione::ParseRichiestaTavolo(const QString &payload, int &palmare, int &tavolo)
{
    int flag = 0;
    LeggiRichiestaTavolo(payload, palmare, tavolo, flag);
    // All three values are 0 for a text without a bar, so the flag alone would not tell it from a
    // request to lock.
    if (flag == 0 && payload.contains(QLatin1Char('|')))
        m_protocollo.Operazioni().BloccaTavoloPalmare(palmare, tavolo);
}

void TMultiConnessione::Invia(const QString &testo)
{
    // Set even if the reply is put off or dropped below, since DoComando uses it to avoid a second
    // answer after a lost database connection.
    m_risposto = true;
    // Behind a reply of this connection that waits for the group's commit,
    // so the connection's replies keep their order.
    if (m_protocollo.Attende(m_numero)) {
        // Used for both outcomes of the group, as this text does not depend on the commit. Going
        // through Invia again tests the socket at the time of sending.
        auto invia = [self = shared_from_this(), testo] { self->Invia(testo); };
        m_protocollo.DopoGruppo(m_numero, invia, invia);
        return;
    }
    // Nothing goes to a connection closed meanwhile.
    if (!collegata())
        return;
    m_socket->write(CodePage::toSingleByte(testo));
    m_socket->flush();
}

bool TMultiConnessione::collegata() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void TMultiConnessione::SendTavoliInseriti()
{
    TWnMonitor &monitor = m_protocollo.Monitor();
    // The leading :: picks the free function; without it the name would resolve to this method,
    // which takes no arguments.
    if (monitor.aggiornaClient())
        ::SendTavoliInseriti(monitor.SocketClient(), m_protocollo.ImportComande().CDSTavInseriti());
}

// Moves the cursor of the client table, which the connections share. That is why scrivi and leggi
// locate the row anew on each call instead of relying on an earlier position.
bool TMultiConnessione::trovaRiga()
{
    return m_protocollo.Monitor().CDSClients().locate(QStringLiteral("ID"), {m_numero});
}

// Does nothing when the connection has no row, so a write can be lost without notice; comandoSend
// reads its text back for that reason.
void TMultiConnessione::scrivi(const QString &campo, const QVariant &valore)
{
    if (!trovaRiga())
        return;
    MemTable &clients = m_protocollo.Monitor().CDSClients();
    EditScope scope(clients);
    clients.edit();
    clients.setValue(campo, valore);
    clients.post();
}

// A missing row yields the text "ERRORE" rather than an empty string. Compared with a payload or
// checksum it counts as a mismatch, and toInt turns it into 0.
QString TMultiConnessione::leggi(const QString &campo)
{
    if (!trovaRiga())
        return QStringLiteral("ERRORE");
    return m_protocollo.Monitor().CDSClients().fieldByName(campo).asString();
}

void TMultiConnessione::DoComando()
{
    // Declared outside the try so that the handler for a lost database can choose the refusal that
    // suits the command.
    QString comandoLetto;
    try {
        // The whole text must be "CLOSE". This clears the stored text and checksum and answers,
        // but does not close the socket.
        if (m_testo == QLatin1String("CLOSE")) {
            if (!m_protocollo.Identificato(m_numero)) {
                Invia(QStringLiteral("ERROR"));
                return;
            }
            scrivi(QStringLiteral("STATO"), QStringLiteral("TRASMISSIONE AVVENUTA CORRETTAMENTE"));
            scrivi(QStringLiteral("COMANDA"), QString());
            scrivi(QStringLiteral("CRC"), QString());
            Invia(QStringLiteral("CLOSE"));
            return;
        }
        QString payload;
        const QString comando = GetComando(m_testo, payload);
        comandoLetto = comando;
        // A text with no command word is not answered.
        if (comando.isEmpty())
            return;
        // Comes before the identification test, because a connection that is not identified yet
        // must be able to send it.
        if (comando == QLatin1String("USER")) {
            m_protocollo.Identifica(m_numero, payload);
            Invia(payload);
            return;
        }
        if (!m_protocollo.Identificato(m_numero)) {
            Invia(QStringLiteral("ERROR"));
            return;
        }
        // The name passed to Avvia dates from when the message was queued; a USER message ahead of
        // it may have changed the name since.
        m_nome = m_protocollo.NomeIdentificato(m_numero);

        // The final else takes the three words left over: DATA::EVASIONE, DATA::UNIONETAVOLI and
        // DATA::DIVISIONETAVOLI. A new word in Comandi needs its own branch here, or it would be
        // run as a table division.
        if (comando == QLatin1String("DATA::SEND"))
            comandoSend(payload);
        else if (comando == QLatin1String("DATA::RECEIVE"))
            comandoReceive(payload, false);
        else if (comando == QLatin1String("DATA::RECEIV-E"))
            comandoReceive(payload, true);
        else if (comando == QLatin1String("DATA::REFRESHTAV"))
            comandoRefresh(payload);
        else if (comando == QLatin1String("DATA::CONTO"))
            comandoConto(payload);
        else if (comando == QLatin1String("DATA::LIBERATAVOLO")
            || comando == QLatin1String("DATA::RICHIESTACONTO"))
            comandoConfermaEco(comando, payload);
        else
            comandoConfermaChecksum(comando, payload);
    } catch (const ConnectionLostError &) {
        // The database is away for now (the monitor says so once): the handheld gets
        // its command's refusal, which it tries again, never silence. A command that
        // already answered is not answered twice.
        if (!m_risposto)
            Invia(comandoLetto == QLatin1String("DATA::SEND") ? QStringLiteral("ERROR")
                                                              : QStringLiteral("ERRORE"));
    } catch (const std::exception &e) {
        // The worker's own errors end it without a reply.
        m_protocollo.ImportComande().ScriviErrore(TDmImportComande::GetNumeroPalmare(m_nome),
            QStringLiteral("TMultiConnessione"),
            QStringLiteral(" Errore: ") + QString::fromUtf8(e.what()));
    }
}

// A single blank is answered "NEXT" with nothing stored; any text other than "OK" is stored and
// answered with its checksum; "OK" imports the text stored by the earlier message.
void TMultiConnessione::comandoSend(const QString &payload)
{
    scrivi(QStringLiteral("STATO"), QStringLiteral("RICEZIONE DATI COMANDA DA PALM"));
    if (payload == QLatin1String(" ")) {
        Invia(QStringLiteral("NEXT"));
        return;
    }
    if (payload != QLatin1String("OK")) {
        scrivi(QStringLiteral("COMANDA"), payload);
        Invia(GetChecksum(payload));
        // The checksum has already gone out at this point, so "ERROR" follows it as a second reply
        // when the row does not hold the text, for instance because the connection has no row.
        if (leggi(QStringLiteral("COMANDA")) != payload)
            Invia(QStringLiteral("ERROR"));
        return;
    }
    importaComanda();
}

// Imports the stored order unless it turns out to be a repeat already registered. The replies are
// "ERROR" for a failed import, "PARCHEGGIO" for a parked table, which is not printed, and "NEXT"
// from stampaERispondi.
void TMultiConnessione::importaComanda()
{
    TWnMonitor &monitor = m_protocollo.Monitor();
    TDmImportComande &dm = m_protocollo.ImportComande();
    auto lbMonitor = [&dm](const QString &riga) { dm.Log(ListaMonitor::LbMonitor, riga); };
    const QString comanda = leggi(QStringLiteral("COMANDA"));
    QString chiave;
    if (riprendiSospesa(comanda, &chiave))
        return;

    monitor.setImportRunning(true);
    monitor.incrementImportCounter();
    bool parcheggiato = false;
    QString normalizzata;
    const bool riuscito = dm.DoImportComande(m_nome, comanda, &parcheggiato, &normalizzata, chiave);
    monitor.setImportRunning(false);
    if (!m_protocollo.InGruppo())
        monitor.setErrorGlyphEnabled(dm.HasErrori());
    if (!riuscito) {
        Invia(QStringLiteral("ERROR"));
        return;
    }
    if (parcheggiato) {
        lbMonitor(QStringLiteral("Tavolo parcheggiato: in questo momento non si puo esportare"));
        Invia(QStringLiteral("PARCHEGGIO"));
        return;
    }
    // Copied now because the callback below runs later, when the shared import module may have
    // gone on to other orders.
    const QList<int> tavoli = dm.TavoliInseriti();
    if (m_protocollo.InGruppo()) {
        // Printed and answered once the group is committed; a group that is
        // not committed stored nothing of the order.
        auto self = shared_from_this();
        m_protocollo.DopoGruppo(
            m_numero,
            [self, comanda, normalizzata, tavoli, chiave] {
                self->stampaERispondi(comanda, normalizzata, tavoli, chiave);
            },
            [self] { self->Invia(QStringLiteral("ERROR")); });
        return;
    }
    stampaERispondi(comanda, normalizzata, tavoli, chiave);
}

// Returns true when the order was registered before and its answer is arranged, so the caller must
// not import it. On false, chiave holds the key to import under: a new one, or the old one if the
// same text was pending but never registered. Example: an order is committed but its reply is
// lost; the handheld sends the same text, the key is found registered, and the order is answered
// without a second import.
bool TMultiConnessione::riprendiSospesa(const QString &comanda, QString *chiave)
{
    TDmImportComande &dm = m_protocollo.ImportComande();
    ComandeSospese &sospese = dm.Sospese();
    *chiave = ComandeSospese::NuovaChiave();
    const std::optional<ComandeSospese::Comanda> sospesa = sospese.DelPalmare(m_nome);
    if (!sospesa)
        return false;
    // Another order: the handheld has given the last one up.
    if (sospesa->testo != comanda) {
        sospese.Togli(sospesa->chiave);
        return false;
    }
    // Keeping the old key lets a later repeat be checked against the same pending entry.
    if (!dm.ComandaRegistrata(sospesa->chiave)) {
        *chiave = sospesa->chiave;
        return false;
    }
    dm.Log(ListaMonitor::LbMonitor,
        QStringLiteral("Comanda gia' registrata per il tavolo %1: non importata di nuovo")
            .arg(GetNumeroTavolo(comanda)));
    // Answered in its turn among the replies of a group.
    const ComandeSospese::Comanda c = *sospesa;
    auto self = shared_from_this();
    auto rispondi = [self, c] { self->rispondiSospesa(c); };
    // Both outcomes get the same answer: the order was registered before this group, whose commit
    // does not affect it.
    if (m_protocollo.InGruppo())
        m_protocollo.DopoGruppo(m_numero, rispondi, rispondi);
    else
        rispondi();
    return true;
}

// Picks up where the earlier attempt stopped: an order not yet marked as printed goes through the
// whole of stampaERispondi, while a printed one only gets its tables relayed and its "NEXT".
void TMultiConnessione::rispondiSospesa(const ComandeSospese::Comanda &comanda)
{
    TDmImportComande &dm = m_protocollo.ImportComande();
    // The table views were not told when its commit was not known to have gone through.
    for (int tavolo : comanda.tavoli)
        dm.NotifyTableWindows(tavolo);
    if (!comanda.stampata) {
        stampaERispondi(comanda.testo, comanda.normalizzata, comanda.tavoli, comanda.chiave);
        return;
    }
    TWnMonitor &monitor = m_protocollo.Monitor();
    if (monitor.aggiornaClient())
        ::SendTavoliInseriti(monitor.SocketClient(), comanda.tavoli);
    Invia(QStringLiteral("NEXT"));
    // The entry goes only if the connection is still up after the reply; otherwise it stays, and
    // the next repeat is recognised again.
    if (collegata())
        dm.Sospese().Togli(comanda.chiave);
}

// The steps are ordered for repeats: print, mark as printed, relay the tables, reply, and only
// then forget the pending entry. An empty chiave leaves the pending orders untouched.
void TMultiConnessione::stampaERispondi(const QString &comanda, const QString &normalizzata,
    const QList<int> &tavoli, const QString &chiave)
{
    TDmImportComande &dm = m_protocollo.ImportComande();
    auto lbMonitor = [&dm](const QString &riga) { dm.Log(ListaMonitor::LbMonitor, riga); };
    const QString tavolo = QString::number(GetNumeroTavolo(comanda));
    try {
        lbMonitor(QStringLiteral(" "));
        lbMonitor(QStringLiteral("Stampa in corso per il tavolo ") + tavolo);
        // Sector printing uses the normalised text from the import, or the text as received when
        // that is empty; the plain export takes the received text.
        if (GetUsaStampaSettori(dm.Settings()))
            dm.StampaComandaSettori(normalizzata.isEmpty() ? comanda : normalizzata);
        else
            dm.EsportaComanda(comanda, false);
        lbMonitor(QStringLiteral("Stampa effettuata correttamente per il tavolo ") + tavolo);
    } catch (const std::exception &) {
        // The order is imported: the handheld still gets "NEXT".
        lbMonitor(QStringLiteral("Errore durante la stampa per il tavolo ") + tavolo);
    }
    // Marked before the reply, so that if the handheld is gone by then, its repeat is answered by
    // rispondiSospesa without printing again.
    if (!chiave.isEmpty())
        dm.Sospese().Stampata(chiave);
    TWnMonitor &monitor = m_protocollo.Monitor();
    if (monitor.aggiornaClient())
        ::SendTavoliInseriti(monitor.SocketClient(), tavoli);
    Invia(QStringLiteral("NEXT"));
    // A handheld gone meanwhile sends the order again: it is known then.
    if (!chiave.isEmpty() && collegata())
        dm.Sospese().Togli(chiave);
}

// Serves both halves of a download. A nonzero number is the handheld returning the checksum of
// what it received; anything else is a request such as "3|12+0", whose bar keeps it from reading
// as a number.
void TMultiConnessione::comandoReceive(const QString &payload, bool evase)
{
    scrivi(QStringLiteral("STATO"), QStringLiteral("TRASFERIMENTO DATI COMANDA A PALM"));
    bool numero = false;
    const int checksum = interoTesto(payload, &numero);
    if (numero && checksum != 0) {
        const QString comanda = leggi(QStringLiteral("COMANDA"));
        // Compared as text, so the digits must match exactly. On a mismatch the stored text is
        // sent again and the table stays as it is, until a matching checksum arrives.
        if (payload != leggi(QStringLiteral("CRC"))) {
            Invia(comanda);
            return;
        }
        Invia(QStringLiteral("OK"));
        if (comanda != QLatin1String("TCHIUDERE"))
            m_protocollo.ImportComande().Log(
                ListaMonitor::LbFile, m_nome + QStringLiteral("<<") + comanda);
        // Handheld and table come from the row, where the earlier request left them, because the
        // confirmation carries only the checksum.
        m_protocollo.Operazioni().SbloccaTavoloPalmare(
            leggi(QStringLiteral("PALMARE")).toInt(), leggi(QStringLiteral("TAVOLO")).toInt());
        return;
    }
    int palmare = 0;
    int tavolo = 0;
    ParseRichiestaTavolo(payload, palmare, tavolo);
    // A request without a usable handheld or table number gets no reply.
    if (palmare == 0 || tavolo == 0)
        return;
    scrivi(QStringLiteral("PALMARE"), palmare);
    scrivi(QStringLiteral("TAVOLO"), tavolo);
    QString testo = m_protocollo.Operazioni().GetComandaTavolo(tavolo, evase);
    // An empty text would have checksum 0, which the test above does not accept as a confirmation.
    // "N" sums to 78, so the handheld can confirm it and the table is unlocked.
    if (testo.isEmpty())
        testo = QStringLiteral("N");
    scrivi(QStringLiteral("COMANDA"), testo);
    scrivi(QStringLiteral("CRC"), GetChecksum(testo));
    Invia(testo);
}

// "TAVOLI" asks for the table states; any other payload is taken as the checksum of the text sent
// before, and a mismatch sends that text again.
void TMultiConnessione::comandoRefresh(const QString &payload)
{
    scrivi(QStringLiteral("STATO"), QStringLiteral("AGGIORNAMENTO STATO TAVOLI"));
    if (payload == QLatin1String("TAVOLI")) {
        const QString testo = m_protocollo.Operazioni().GetStatoTavoli();
        scrivi(QStringLiteral("COMANDA"), testo);
        scrivi(QStringLiteral("CRC"), GetChecksum(testo));
        Invia(testo);
        return;
    }
    if (payload == leggi(QStringLiteral("CRC")))
        Invia(QStringLiteral("OK"));
    else
        Invia(leggi(QStringLiteral("COMANDA")));
}

void TMultiConnessione::comandoConto(const QString &payload)
{
    scrivi(QStringLiteral("STATO"), QStringLiteral("RICHIESTA CONTO"));
    bool numero = false;
    const int tavolo = interoTesto(payload, &numero);
    // Table 0 and text that is no number are left without a reply.
    if (!numero || tavolo == 0)
        return;
    TDmOperazioniPalmare &op = m_protocollo.Operazioni();
    Invia(TDmOperazioniPalmare::TestoNumero(op.GetImportoTavolo(tavolo)));
}

// Stores the text and answers its checksum, then runs the stored text on "OK". Unlike in
// comandoSend, a single blank gets no reply, and a failure reads "ERRORE" instead of "ERROR".
void TMultiConnessione::comandoConfermaChecksum(const QString &comando, const QString &payload)
{
    const bool evasione = comando == QLatin1String("DATA::EVASIONE");
    const bool unione = comando == QLatin1String("DATA::UNIONETAVOLI");
    scrivi(QStringLiteral("STATO"),
        evasione     ? QStringLiteral("EVASIONE ARTICOLI")
            : unione ? QStringLiteral("UNIONE TAVOLI")
                     : QStringLiteral("DIVISIONE TAVOLI"));
    if (payload == QLatin1String(" "))
        return;
    if (payload != QLatin1String("OK")) {
        scrivi(QStringLiteral("COMANDA"), payload);
        Invia(GetChecksum(payload));
        return;
    }
    TDmOperazioniPalmare &op = m_protocollo.Operazioni();
    const QString comanda = leggi(QStringLiteral("COMANDA"));
    bool riuscito = false;
    if (evasione)
        riuscito = op.DoComandeEvasione(m_nome, comanda);
    else if (unione)
        riuscito = op.DoUnioneTavoli(comanda, m_nome);
    else
        riuscito = op.DoDivisioneTavoli(comanda, m_nome);
    if (!riuscito) {
        Invia(QStringLiteral("ERRORE"));
        return;
    }
    // Only joining and dividing tables send the table list to the relay clients; DATA::EVASIONE
    // does not.
    if (!evasione)
        SendTavoliInseriti();
    Invia(QStringLiteral("FINE"));
}

// The same two steps as comandoConfermaChecksum, except that the first answer is the text itself
// instead of its checksum.
void TMultiConnessione::comandoConfermaEco(const QString &comando, const QString &payload)
{
    const bool libera = comando == QLatin1String("DATA::LIBERATAVOLO");
    scrivi(QStringLiteral("STATO"),
        libera ? QStringLiteral("LIBERAZIONE TAVOLO") : QStringLiteral("RICHIESTA CONTO"));
    if (payload == QLatin1String(" "))
        return;
    if (payload != QLatin1String("OK")) {
        scrivi(QStringLiteral("COMANDA"), payload);
        Invia(payload);
        return;
    }
    TDmOperazioniPalmare &op = m_protocollo.Operazioni();
    const QString comanda = leggi(QStringLiteral("COMANDA"));
    const bool riuscito
        = libera ? op.SetLiberaTavolo(comanda) : op.SetRichiestaConto(comanda, m_nome);
    if (!riuscito) {
        // A receipt that failed after its table was freed: the relay clients
        // still learn of the free table (the list is empty otherwise).
        if (!libera)
            SendTavoliInseriti();
        Invia(QStringLiteral("ERRORE"));
        return;
    }
    SendTavoliInseriti();
    Invia(QStringLiteral("FINE"));
}
