// The import of a handheld order into the open order of its table, and the
// replay of the lines kept in T_Errors.
#include "AuditStamp.h"
#include "ComandaParser.h"
#include "Database.h"
#include "DatasetHelpers.h"
#include "DbError.h"
#include "DbRow.h"
#include "ImportTesto.h"
#include "OperationError.h"
#include "PrezziComanda.h"
#include "RowWrite.h"
#include "ServerLog.h"
#include "SqlHelpers.h"
#include "SystemClock.h"
#include "TDmImportComande.h"
#include "TDmModificaTavolo.h"
#include "Table.h"
#include "TableStates.h"
#include "Transaction.h"
#include "UIniParams.h"

#include <QDateTime>
#include <QLocale>
#include <QScopeGuard>
#include <QSqlQuery>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr TDmModificaTavolo::Lato LatoPalmari = TDmModificaTavolo::Lato::Palmari;
constexpr int CodiceBloccoRifiutato = 3;
constexpr int CodiceSbloccoFallito = 4;
constexpr int CodiceNumeroMancante = 5;

void inserisci(Database &db, const QString &tabella, QVariantMap valori)
{
    AuditStamp::addTo(valori, db, tabella);
    RowWrite::insertRow(db, tabella, valori);
    db.flushTable(tabella);
}

using SqlHelpers::esiste;
using SqlHelpers::intero;
using SqlHelpers::primo;

// A text field of the order lines that must hold a whole number.
int interoStretto(const QString &testo, const char *campo)
{
    bool ok = false;
    const int valore = testo.trimmed().toInt(&ok);
    if (!ok)
        throw OperationError(
            QStringLiteral("TDmImportComande.InserisciRiga: %1 '%2' non è un numero intero valido")
                .arg(QLatin1String(campo), testo));
    return valore;
}

// The two columns of a variant's or message's row.
struct RigaCodice {
    bool trovata = false;
    QVariant primo;
    QVariant secondo;
};

// The row of a variant or message code; a code the table does not know becomes the
// generic one named in the parameter row (id is updated), whose row is read instead.
// Not found when even the generic code is missing.
RigaCodice rigaOGenerica(Database &db, const QString &sql, int &id, const char *campoGenerico)
{
    auto leggi = [&db, &sql, &id] {
        Database::Statement q = db.execCached(sql, {{QStringLiteral("ID"), id}});
        RigaCodice r;
        r.trovata = q->next();
        if (r.trovata) {
            r.primo = q->value(QStringLiteral("PRIMO"));
            r.secondo = q->value(QStringLiteral("SECONDO"));
        }
        return r;
    };
    const RigaCodice r = leggi();
    if (r.trovata)
        return r;
    id = intero(primo(db,
        QStringLiteral("select %1 from Cliente where ID = 1").arg(QLatin1String(campoGenerico)),
        {}));
    return leggi();
}
// Statements without a savepoint each while an import is one transaction of its own; put
// back as it goes.
struct SenzaSavepoint {
    Database &db;
    bool ripristina;
    ~SenzaSavepoint()
    {
        if (ripristina)
            db.setStatementSavepoints(true);
    }
};

} // namespace

struct TDmImportComande::RigaSorgente {
    QString tavoloTesto;
    int tavolo = 0;
    int articolo = 0;
    int cameriere = 0;
    QString cameriereTesto;
    double quantita = 0;
    double fattore = 0;
    double transazione = 0;
    int varianti[RigaTransazione::MaxVarianti] = {};
    int messaggi[RigaTransazione::MaxMessaggi] = {};
};

// The rows being written: the parsed order lines, or T_Errors on replay.
// T_Errors grows with the venue's history: it is read in AUTOINC order a
// slice at a time, never whole, and its rows are changed by their key.
struct TDmImportComande::Sorgente {
    static constexpr int Fetta = 256;

    const Transazioni *linee = nullptr;
    Database *errori = nullptr;
    qsizetype posizione = 0;
    struct RigaErrore {
        qint64 chiave = 0;
        int codice = 0;
        RigaSorgente riga;
    };
    std::vector<RigaErrore> fetta;
    // Only the rows of these tables (empty: every row).
    QList<int> soloTavoli;
    // The key of the last row read; none before the first slice. No bound
    // stands for "before the first": PostgreSQL refuses a parameter out of the
    // range of the key's column.
    std::optional<qint64> ultimaChiave;

    void first()
    {
        posizione = 0;
        if (errori) {
            ultimaChiave.reset();
            leggiFetta();
        }
    }
    bool eof() const
    {
        return errori ? posizione >= qsizetype(fetta.size()) : posizione >= linee->size();
    }
    void next()
    {
        ++posizione;
        if (errori && posizione >= qsizetype(fetta.size()) && qsizetype(fetta.size()) == Fetta)
            leggiFetta();
    }
    // A row of T_Errors is taken by removing it, in the transaction that writes
    // it, before it is written: a sale station loading the table may take it too.
    // Only the one whose delete removed it writes it; false: it is gone already
    // (or was being taken: the delete waits for the other's end).
    bool prendi()
    {
        Database::Statement q
            = errori->execCached(QStringLiteral("delete from T_Errors where AUTOINC = :K"),
                {{QStringLiteral("K"), errore().chiave}});
        return q->numRowsAffected() == 1;
    }
    const RigaTransazione &linea() const { return linee->at(posizione); }
    RigaErrore &errore() { return fetta.at(size_t(posizione)); }

    void leggiFetta()
    {
        QString campi = QStringLiteral("AUTOINC, ID_ERRORE, ID_TAVOLO, ID_CAMERIERE, ID_ARTICOLO, "
                                       "QUANTITA, NR_FATT_MOLT, NR_TRANSAZIONE");
        for (int i = 0; i < RigaTransazione::MaxVarianti; ++i)
            campi += QStringLiteral(", ") + RigaTransazione::campoVariante(i + 1);
        for (int i = 0; i < RigaTransazione::MaxMessaggi; ++i)
            campi += QStringLiteral(", ") + RigaTransazione::campoMessaggio(i + 1);
        QStringList condizioni;
        QVariantMap parametri;
        if (ultimaChiave) {
            condizioni << QStringLiteral("AUTOINC > :K");
            parametri.insert(QStringLiteral("K"), *ultimaChiave);
        }
        if (!soloTavoli.isEmpty()) {
            QStringList segnaposti;
            for (qsizetype i = 0; i < soloTavoli.size(); ++i) {
                const QString nome = QStringLiteral("T%1").arg(i);
                segnaposti << QLatin1Char(':') + nome;
                parametri.insert(nome, soloTavoli.at(i));
            }
            condizioni
                << QStringLiteral("ID_TAVOLO in (%1)").arg(segnaposti.join(QStringLiteral(", ")));
        }
        const QString dove = condizioni.isEmpty()
            ? QString()
            : QStringLiteral(" where ") + condizioni.join(QStringLiteral(" and "));
        Database::Statement q = errori->execCached(
            QStringLiteral("select %1 from T_Errors%2 order by AUTOINC limit %3")
                .arg(campi, dove)
                .arg(Fetta),
            parametri);
        fetta.clear();
        posizione = 0;
        const DbRow row(q);
        while (q->next()) {
            RigaErrore e;
            e.chiave = row.value(QStringLiteral("AUTOINC")).toLongLong();
            e.codice = intero(row.value(QStringLiteral("ID_ERRORE")));
            RigaSorgente &r = e.riga;
            r.tavolo = intero(row.value(QStringLiteral("ID_TAVOLO")));
            r.cameriere = intero(row.value(QStringLiteral("ID_CAMERIERE")));
            r.cameriereTesto = QString::number(r.cameriere);
            r.articolo = intero(row.value(QStringLiteral("ID_ARTICOLO")));
            r.quantita = row.value(QStringLiteral("QUANTITA")).toDouble();
            r.fattore = row.value(QStringLiteral("NR_FATT_MOLT")).toDouble();
            r.transazione = row.value(QStringLiteral("NR_TRANSAZIONE")).toDouble();
            for (int i = 0; i < RigaTransazione::MaxVarianti; ++i)
                r.varianti[i] = intero(row.value(RigaTransazione::campoVariante(i + 1)));
            for (int i = 0; i < RigaTransazione::MaxMessaggi; ++i)
                r.messaggi[i] = intero(row.value(RigaTransazione::campoMessaggio(i + 1)));
            ultimaChiave = e.chiave;
            fetta.push_back(std::move(e));
        }
    }
};

QString TDmImportComande::testoAvviso()
{
    return QStringLiteral("Attenzione chiudere tutti i programma e lanciare Rifolo per poter "
                          "\r\ntornare a lavorare correttamente");
}

int TDmImportComande::GetNumeroPalmare(const QString &palmare)
{
    const QString parola = QStringLiteral("TESSARO");
    const qsizetype at = palmare.indexOf(parola, 0, Qt::CaseInsensitive);
    if (at < 0)
        return 1;
    QString resto = palmare;
    resto.remove(at, parola.size());
    bool ok = false;
    const int numero = resto.trimmed().toInt(&ok);
    return ok ? numero : 1;
}

void TDmImportComande::ScriviLog(const QString &riga, const QString &suffisso)
{
    ServerLog::append(suffisso, {riga});
}

void TDmImportComande::ScriviErrore(int numero, const QString &operazione, const QString &testo)
{
    const QDateTime adesso = SystemClock::now();
    ScriviLog(QStringLiteral("[%1 %2][%3][%4]%5")
                  .arg(ServerLog::dateText(adesso), ServerLog::timeText(adesso))
                  .arg(numero)
                  .arg(operazione, testo),
        QStringLiteral("Errori.log"));
}

void TDmImportComande::erroreOperazione(
    int numero, const QString &operazione, const std::exception &e)
{
    const QString separatore = operazione == QLatin1String("UpdateOperazioneTavolo")
        ? QStringLiteral("Errore: ")
        : QStringLiteral(" Errore: ");
    ScriviErrore(numero, operazione, separatore + QString::fromUtf8(e.what()));
    // Never while the import's transaction is open: a dialog waiting for the
    // operator would keep every other station from writing.
    m_avvisoInSospeso = true;
    if (!m_importInCorso)
        mostraAvvisi();
}

void TDmImportComande::mostraAvvisi()
{
    if (!m_avvisoInSospeso)
        return;
    m_avvisoInSospeso = false;
    // A server that went away needs no maintenance run: the connection notice says so.
    if (m_avviso && !m_db->connectionLost())
        m_avviso(testoAvviso());
}

Transazioni &TDmImportComande::CdsTransazioni()
{
    return m_parser->CdsTransazioni();
}

bool TDmImportComande::IsTavoloParcheggiato(int tavolo)
{
    if (!locateTavolo(tavolo))
        return false;
    return m_ttTavolo->fieldByName(QStringLiteral("FL_PARCHEGGIATO")).asString()
        == QLatin1String("S");
}

bool TDmImportComande::HasErrori()
{
    // The key's index answers without reading the rows.
    Database::Statement q
        = m_db->execCached(QStringLiteral("select min(AUTOINC) AS PRIMO from T_Errors"), {});
    return q->next() && !q->value(QStringLiteral("PRIMO")).isNull();
}

void TDmImportComande::RiprendiErrori(const QString &palmare)
{
    // Most imports find T_Errors empty: then nothing of it is read. The first
    // row alone says whether the replay runs.
    // Found empty once, it stays so for the transaction until an import of
    // it adds a row.
    if (m_importInCorso && m_noti.senzaErrori)
        return;
    int tavolo = 0;
    {
        Database::Statement q = m_db->execCached(
            QStringLiteral("select ID_TAVOLO from T_Errors order by AUTOINC limit 1"), {});
        if (!q->next()) {
            m_noti.senzaErrori = m_importInCorso;
            return;
        }
        tavolo = intero(q->value(QStringLiteral("ID_TAVOLO")));
    }
    if (!IsTavoloParcheggiato(tavolo))
        ImportaTransazioni(palmare, true);
}

QList<int> TDmImportComande::RiprendiErroriTavolo(int tavolo)
{
    if (tavolo <= 0 || ImportInCorso() || m_db->inTransaction())
        return {};
    QList<int> cambiati;
    try {
        // Nothing parked for the table: only the index is read.
        bool parcheggiate = false;
        for (int t : m_modificaTavolo->TavoliDellaTavolata(tavolo)) {
            if (esiste(*m_db, QStringLiteral("select 1 from T_Errors where ID_TAVOLO = :T"),
                    {{QStringLiteral("T"), t}})) {
                parcheggiate = true;
                break;
            }
        }
        if (!parcheggiate)
            return {};
        // Still held by a station, or parked: its lines wait (the station announces
        // the table again when it lets it go).
        if (m_modificaTavolo->TavoloBloccato(tavolo) || IsTavoloParcheggiato(tavolo))
            return {};
        m_notifiche.clear();
        Transaction transazione(*m_db);
        m_importInCorso = true;
        m_tavoloLetto = -1;
        m_testataLetta.clear();
        try {
            SvuotaTavoliInseriti();
            {
                const PrezziComanda::Ordine prezziOrdine(*m_prezzi);
                ImportaTransazioni(QString(), true, tavolo);
            }
            transazione.commit();
        } catch (...) {
            m_importInCorso = false;
            m_noti.ultimaRiga.clear();
            transazione.rollback();
            m_modificaTavolo->SbloccaTavolo(LatoPalmari);
            SvuotaTavoliInseriti();
            throw;
        }
        m_importInCorso = false;
        cambiati = TavoliInseriti();
        for (int t : std::as_const(m_notifiche))
            NotifyTableWindows(t);
    } catch (const std::exception &e) {
        m_importInCorso = false;
        ScriviErrore(0, QStringLiteral("RiprendiErrori"),
            QStringLiteral(" Errore: ") + QString::fromUtf8(e.what()));
        m_avvisoInSospeso = true;
    }
    m_tavoloCorrente = 0;
    mostraAvvisi();
    return cambiati;
}

// The handheld's text as it came, on the monitor and in the strings' log.
void TDmImportComande::registraTesto(
    const QString &palmare, const QString &testo, const QDateTime &adesso)
{
    Log(ListaMonitor::LbFile, palmare + QStringLiteral(">>") + testo);
    ScriviLog(palmare + QLatin1Char(' ') + ServerLog::dateText(adesso) + QLatin1Char(' ')
            + ServerLog::timeText(adesso) + QStringLiteral(">>") + testo,
        QStringLiteral("Stringhe.log"));
}

// An import started from the events served while another waits would share its
// transaction and its rows: it is refused (the handheld sends again).
void TDmImportComande::rifiutaSeOccupato(bool nelLotto) const
{
    if (m_importInCorso || (!nelLotto && m_db->inTransaction()))
        throw OperationError(
            QStringLiteral("TDmImportComande.DoImportComande: un'altra importazione è in corso"));
    if (nelLotto && m_lottoGuasto)
        throw OperationError(QStringLiteral(
            "TDmImportComande.DoImportComande: il gruppo di comande non è più valido"));
}

// The order's text parsed, grouped and written (a parked table's lines wait), inside the
// caller's transaction or step.
void TDmImportComande::importaTesto(const QString &palmare, const QString &testo,
    const QDateTime &adesso, bool *parcheggiato, QString *normalizzata)
{
    listaMonitor(QString());
    listaMonitor(QStringLiteral("Data e Ora ESPORTAZIONE: ") + ServerLog::dateText(adesso)
        + QLatin1Char(' ') + ServerLog::timeText(adesso));
    SvuotaTavoliInseriti();
    m_parser->ParseComanda(testo);

    const Transazioni &righe = CdsTransazioni();
    const bool parcheggio
        = IsTavoloParcheggiato(CifreTesto(righe.isEmpty() ? QString() : righe.last().tavolo));
    if (parcheggiato)
        *parcheggiato = parcheggio;

    m_parser->RaggruppaTransazioni();
    const QString testoNormalizzato = m_parser->ComponiComandaNormalizzata(testo);
    if (normalizzata)
        *normalizzata = testoNormalizzato;

    {
        const PrezziComanda::Ordine prezziOrdine(*m_prezzi);
        if (!parcheggio)
            ImportaTransazioni(palmare, false);
        RiprendiErrori(palmare);
    }
}

// The table views read the tables once the import is committed: at once, or with the
// group's commit.
void TDmImportComande::notificaImportati(bool nelLotto)
{
    if (nelLotto) {
        for (int tavolo : std::as_const(m_notifiche))
            if (!m_lotto->notifiche.contains(tavolo))
                m_lotto->notifiche << tavolo;
    } else {
        for (int tavolo : std::as_const(m_notifiche))
            NotifyTableWindows(tavolo);
    }
}

bool TDmImportComande::DoImportComande(const QString &palmare, const QString &testo,
    bool *parcheggiato, QString *normalizzata, const QString &chiave)
{
    const QDateTime adesso = SystemClock::now();
    registraTesto(palmare, testo, adesso);

    bool riuscito = false;
    const bool nelLotto = m_lotto.has_value();
    try {
        rifiutaSeOccupato(nelLotto);
        CdsTransazioni().clear();
        m_notifiche.clear();
        // On its own the import is one transaction; in a group of orders it is
        // one step of the group's transaction. Either way it is written whole
        // or not at all: a failed statement ends it, so its statements need no
        // savepoint each (record locks keep theirs).
        std::optional<Transaction> transazione;
        std::optional<Savepoint> passo;
        const SenzaSavepoint senzaSavepoint {*m_db, !nelLotto};
        if (nelLotto) {
            passo.emplace(*m_db);
        } else {
            transazione.emplace(*m_db);
            m_db->setStatementSavepoints(false);
        }
        m_importInCorso = true;
        m_tavoloLetto = -1;
        m_testataLetta.clear();
        try {
            scriviComanda(
                palmare, testo, adesso, chiave, parcheggiato, normalizzata, passo, transazione);
        } catch (...) {
            annullaComanda(passo, transazione);
            throw;
        }
        m_importInCorso = false;
        riuscito = true;
        notificaImportati(nelLotto);
    } catch (const std::exception &e) {
        ScriviErrore(GetNumeroPalmare(palmare), QStringLiteral("DoImportComande"),
            QStringLiteral(" Errore: ") + QString::fromUtf8(e.what()));
        m_avvisoInSospeso = true;
    }
    m_tavoloCorrente = 0;
    if (!nelLotto)
        mostraAvvisi();
    return riuscito;
}

void TDmImportComande::scriviComanda(const QString &palmare, const QString &testo,
    const QDateTime &adesso, const QString &chiave, bool *parcheggiato, QString *normalizzata,
    std::optional<Savepoint> &passo, std::optional<Transaction> &transazione)
{
    bool parcheggio = false;
    QString testoNormalizzato;
    const auto riporta = qScopeGuard([&] {
        if (parcheggiato)
            *parcheggiato = parcheggio;
        if (normalizzata)
            *normalizzata = testoNormalizzato;
    });
    importaTesto(palmare, testo, adesso, &parcheggio, &testoNormalizzato);
    // A parked order writes none of its lines: sent again, it is imported again.
    const bool sospesa = !chiave.isEmpty() && !parcheggio;
    if (sospesa)
        registraComanda(chiave, palmare);

    if (passo)
        passo->release();
    if (sospesa)
        sospendiComanda(chiave, palmare, testo, testoNormalizzato);
    if (transazione) {
        scriviSospese();
        transazione->commit();
    }
}

void TDmImportComande::annullaComanda(
    std::optional<Savepoint> &passo, std::optional<Transaction> &transazione)
{
    m_importInCorso = false;
    // The lines this import wrote are undone with it.
    m_noti.ultimaRiga.clear();
    // Nothing of the order stays: in a group, its step alone is undone
    // and the group goes on; a step that cannot be undone spoils the
    // group, which is then not committed.
    if (passo) {
        try {
            passo->rollback();
        } catch (...) {
            // Told by ConfermaLotto, which then commits nothing of the group.
            m_lottoGuasto = true;
        }
    }
    transazione.reset();
    // The rollback took back the handheld's claim with the rest; this
    // also clears one left by an earlier run.
    m_modificaTavolo->SbloccaTavolo(LatoPalmari);
    // Nothing of the order is written: the tables it touched are
    // neither notified nor printed.
    SvuotaTavoliInseriti();
}

void TDmImportComande::ApriLotto()
{
    if (m_lotto || m_importInCorso || m_db->inTransaction())
        throw OperationError(
            QStringLiteral("TDmImportComande.ApriLotto: un'altra importazione è in corso"));
    m_lotto.emplace(*m_db, *m_anagrafiche);
    m_lottoGuasto = false;
    m_noti = {};
    m_db->setStatementSavepoints(false);
}

void TDmImportComande::ConfermaLotto()
{
    if (!m_lotto)
        throw OperationError(
            QStringLiteral("TDmImportComande.ConfermaLotto: nessun gruppo di comande aperto"));
    QList<int> notifiche;
    try {
        if (m_lottoGuasto)
            throw OperationError(QStringLiteral(
                "TDmImportComande.ConfermaLotto: un passo del gruppo non è stato annullato"));
        scriviSospese();
        m_lotto->transazione.commit();
        notifiche = m_lotto->notifiche;
    } catch (const std::exception &e) {
        chiudiLotto();
        // Nothing of the group is written; a claim left behind is released.
        try {
            m_modificaTavolo->SbloccaTavolo(LatoPalmari);
        } catch (...) {
            // Released by the next import.
        }
        ScriviErrore(0, QStringLiteral("ConfermaLotto"),
            QStringLiteral(" Errore: ") + QString::fromUtf8(e.what()));
        // A server that went away needs no maintenance run, even when the release
        // above has found it back already: the connection notice says so.
        if (!dynamic_cast<const ConnectionLostError *>(&e))
            m_avvisoInSospeso = true;
        mostraAvvisi();
        throw;
    }
    chiudiLotto();
    for (int tavolo : std::as_const(notifiche))
        NotifyTableWindows(tavolo);
    mostraAvvisi();
}

void TDmImportComande::AnnullaLotto()
{
    if (!m_lotto)
        return;
    chiudiLotto();
    mostraAvvisi();
}

void TDmImportComande::registraComanda(const QString &chiave, const QString &palmare)
{
    // A handheld sends its next order once it has the answer to the last, or has
    // given that one up: its earlier rows are not asked about again.
    const QString nome = palmare.left(50);
    m_db->execCached(QStringLiteral("delete from T_COMANDE_PALMARI where DD_PALMARE = :P "
                                    "and DD_CHIAVE <> :K"),
        {{QStringLiteral("P"), nome}, {QStringLiteral("K"), chiave}});
    // A row already under the key (the commit of the order's last try went through
    // after all) refuses the insert, and with it the import: the handheld's next try
    // finds the order stored.
    RowWrite::insertRow(*m_db, QStringLiteral("T_COMANDE_PALMARI"),
        {{QStringLiteral("DD_CHIAVE"), chiave}, {QStringLiteral("DD_PALMARE"), nome},
            {QStringLiteral("DT_IMPORTAZIONE"), SystemClock::now()}});
}

void TDmImportComande::sospendiComanda(const QString &chiave, const QString &palmare,
    const QString &testo, const QString &normalizzata)
{
    m_sospese->Registra({chiave, palmare, testo, normalizzata, TavoliInseriti(), false});
}

void TDmImportComande::scriviSospese()
{
    // The commit goes on: only a server ended before its answers would not know them.
    if (!m_sospese->Scrivi())
        ScriviErrore(0, QStringLiteral("ComandeSospese"),
            QStringLiteral(" Errore: file non scrivibile: ")
                + ServerLog::path(QStringLiteral("Sospese.dat")));
}

bool TDmImportComande::ComandaRegistrata(const QString &chiave)
{
    return esiste(*m_db, QStringLiteral("select 1 from T_COMANDE_PALMARI where DD_CHIAVE = :K"),
        {{QStringLiteral("K"), chiave}});
}

void TDmImportComande::chiudiLotto()
{
    // The transaction, when not committed, rolls back as it goes.
    m_lotto.reset();
    m_lottoGuasto = false;
    m_db->setStatementSavepoints(true);
}

TDmImportComande::RigaSorgente TDmImportComande::leggiRiga(const RigaTransazione &linea)
{
    RigaSorgente r;
    r.quantita = linea.quantitaNumero();
    r.fattore = linea.fattoreNumero();
    r.tavoloTesto = linea.tavolo;
    r.tavolo = CifreTesto(r.tavoloTesto);
    r.articolo = CifreTesto(linea.articolo);
    r.cameriereTesto = linea.cameriere;
    r.cameriere = CifreTesto(r.cameriereTesto);
    QString transazione = linea.transazione;
    const qsizetype punto = transazione.indexOf(QLatin1Char('.'));
    if (punto >= 0)
        transazione.replace(punto, 1, QLocale().decimalPoint());
    r.transazione = TestoToFloat(transazione);
    for (int i = 0; i < RigaTransazione::MaxVarianti; ++i)
        r.varianti[i] = CifreTesto(linea.varianti[i]);
    for (int i = 0; i < RigaTransazione::MaxMessaggi; ++i)
        r.messaggi[i] = CifreTesto(linea.messaggi[i]);
    return r;
}

int TDmImportComande::tavoloDellaRiga(const RigaSorgente &riga, bool replay)
{
    bool mancante = replay ? riga.tavolo == 0
                           : LettereTesto(riga.tavoloTesto) == GetIdenTavoloMancante(m_settings);
    if (!mancante)
        mancante = !locateTavolo(riga.tavolo);
    if (mancante && riga.cameriere != 0)
        return GetBaseSommaTavoloErrore(m_settings) + riga.cameriere;
    return riga.tavolo;
}

void TDmImportComande::controlloOperazione(int tavolo, int *progressivo, int *frazionamento)
{
    if (*progressivo == 0 || !locateTavolo(tavolo)
        || m_ttTavolo->fieldByName(QStringLiteral("FL_STATO")).asString() != QLatin1String("L"))
        return;
    const QVariantMap chiave {
        {QStringLiteral("P"), *progressivo}, {QStringLiteral("F"), *frazionamento}};
    const bool aperta = esiste(*m_db,
        QStringLiteral("select 1 from TempVenditat where PROGRESSIVO = :P and FRAZIONAMENTO = :F"),
        chiave);
    bool chiusa = esiste(*m_db, QStringLiteral("select 1 from Venditat where PROGRESSIVO = :P"),
        {{QStringLiteral("P"), *progressivo}});
    if (!chiusa && m_dbProva)
        chiusa = esiste(*m_dbProva,
            QStringLiteral("select 1 from Venditat where PROGRESSIVO = :P and FRAZIONAMENTO = :F"),
            chiave);
    const QString avvisa = QStringLiteral(" Avvertire assistenza e continuate con il lavoro");
    if (aperta && !chiusa) {
        scriviTavolo([this] {
            m_ttTavolo->setValue(QStringLiteral("FL_STATO"), TableStateText(TableState::Comanda));
        });
        listaMonitor(QStringLiteral("Codice Er. 1 Controllare tavolo ") + QString::number(tavolo));
        return;
    }
    *progressivo = 0;
    *frazionamento = 0;
    const int codice = !aperta && chiusa ? 2 : aperta && chiusa ? 3 : 4;
    listaMonitor(QStringLiteral("Codice Er. %1").arg(codice) + avvisa);
}

namespace {
// Lines replayed at once past which the engine is told the open orders' new size.
constexpr int RigheStatistiche = 1000;
} // namespace

// The tables the live sale stations hold (one per station and its second table), on the
// monitor.
void TDmImportComande::mostraTavoliBloccati()
{
    QStringList tavoliCuvodesk;
    for (int t : m_modificaTavolo->TavoliBloccati())
        tavoliCuvodesk << QString::number(t);
    if (tavoliCuvodesk.isEmpty())
        listaMonitor(QStringLiteral("Nessun tavolo Aperto da Tessaro"));
    else
        listaMonitor(QStringLiteral("Tavolo Aperto da Tessaro: ")
            + tavoliCuvodesk.join(QStringLiteral(", ")));
}

// After the lines: the open orders' statistics after a long replay, the last table's totals
// and those marked on the way.
void TDmImportComande::chiudiTransazioni(bool replay, int righe)
{
    if (replay) {
        // A long replay can turn the open orders from a few lines into thousands.
        if (righe >= RigheStatistiche)
            m_db->refreshStatistics({QStringLiteral("TempVenditat"), QStringLiteral("TempVenditad"),
                QStringLiteral("W_Varianti"), QStringLiteral("W_Messaggi")});
    }
    if (m_tavoloCorrente != 0) {
        if (!m_erroreBlocco && !m_erroreNumero)
            SegnaTotaliTavolo();
        m_tavoloCorrente = 0;
    }
    AggiornaTotaliSegnati();
}

// The end of a walk over the lines, whether it went through or not: the table's lines
// checked against the header, the handheld's claim given back, the caller's source again.
void TDmImportComande::fineImportazione(int righe, Sorgente *sorgentePrima)
{
    if (m_ultimoProgressivo == 0 && m_ttTestata->active() && !m_ttTestata->isEmpty()) {
        const int righeTestata = intero(primo(*m_db,
            QStringLiteral("select count(*) from TempVenditad where PROGRESSIVO = :P "
                           "and FRAZIONAMENTO = :F"),
            {{QStringLiteral("P"), m_ttTestata->value(QStringLiteral("PROGRESSIVO"))},
                {QStringLiteral("F"), m_ttTestata->value(QStringLiteral("FRAZIONAMENTO"))}}));
        if (righeTestata != righe)
            listaMonitor(
                QStringLiteral("Codice Er. 5 Avvertire assistenza e continuate con il lavoro"));
    }
    listaMonitor(QStringLiteral("Unlock tavolo"));
    // A failed release is only reported: the row it would record is
    // already written, and replaying it would write it twice.
    if (!m_modificaTavolo->SbloccaTavolo(LatoPalmari))
        listaMonitor(QStringLiteral("Codice Errore: %1").arg(CodiceSbloccoFallito));
    m_sorgente = sorgentePrima;
}

void TDmImportComande::ImportaTransazioni(const QString &palmare, bool replay, int soloTavolo)
{
    if (!m_lotto)
        m_noti = {};
    Sorgente sorgente;
    if (replay && soloTavolo != 0)
        sorgente.soloTavoli = m_modificaTavolo->TavoliDellaTavolata(soloTavolo);
    if (replay)
        sorgente.errori = m_db.get();
    else
        sorgente.linee = &CdsTransazioni();
    Sorgente *sorgentePrima = m_sorgente;
    m_sorgente = &sorgente;
    sorgente.first();
    bool primaRiga = true;
    m_erroreBlocco = false;
    m_erroreNumero = false;
    if (replay) {
        listaMonitor(QString());
        listaMonitor(QStringLiteral("Ripresa da Errori"));
    }
    mostraTavoliBloccati();

    int righe = 0;
    int progressivo = 0;
    int frazionamento = 0;
    int tavoloPrima = 0;
    auto fine = [&] { fineImportazione(righe, sorgentePrima); };

    try {
        while (!sorgente.eof()) {
            ++righe;
            const RigaSorgente riga = replay ? sorgente.errore().riga : leggiRiga(sorgente.linea());
            int tavolo = tavoloDellaRiga(riga, replay);
            if (locateTavolo(tavolo)
                && m_ttTavolo->fieldByName(QStringLiteral("FL_STATO")).asString()
                    == TableStateText(TableState::Unito))
                tavolo = intero(m_ttTavolo->value(QStringLiteral("ID_TAVOLO_UNIONE")));
            if (locateTavolo(tavolo)) {
                progressivo = intero(m_ttTavolo->value(QStringLiteral("NR_OP_PROGRESSIVO")));
                frazionamento = intero(m_ttTavolo->value(QStringLiteral("NR_OP_FRAZIONAMENTO")));
            } else if (primaRiga || tavolo != tavoloPrima) {
                progressivo = -1;
                frazionamento = -1;
            }
            // A table without a row keeps the order its first line opened, so
            // its lines are not spread over one header each.
            if (primaRiga) {
                controlloOperazione(tavolo, &progressivo, &frazionamento);
                m_tavoloCorrente = tavolo;
                m_erroreBlocco = !m_modificaTavolo->BloccaTavoloNelPasso(
                    LatoPalmari, tavolo, TDmModificaTavolo::NessunTavolo);
            }
            m_ultimoProgressivo = progressivo;
            listaMonitor(QString());
            listaMonitor(QStringLiteral("Tav. ") + QString::number(tavolo));
            ImportaRiga(sorgente, riga, palmare, replay, tavolo, &progressivo, frazionamento);
            tavoloPrima = tavolo;
            primaRiga = false;
            sorgente.next();
        }
        chiudiTransazioni(replay, righe);
    } catch (...) {
        m_totaliSegnati.clear();
        fine();
        throw;
    }
    fine();
}

void TDmImportComande::ImportaRiga(Sorgente &sorgente, const RigaSorgente &riga,
    const QString &palmare, bool replay, int tavolo, int *progressivo, int frazionamento)
{
    Q_UNUSED(frazionamento);
    if (tavolo != m_tavoloCorrente) {
        if (!m_erroreBlocco && !m_erroreNumero)
            SegnaTotaliTavolo();
        listaMonitor(QStringLiteral("Lock tavolo"));
        m_erroreBlocco = !m_modificaTavolo->BloccaTavoloNelPasso(
            LatoPalmari, tavolo, TDmModificaTavolo::NessunTavolo);
        m_tavoloCorrente = tavolo;
    }
    if (m_erroreBlocco || m_erroreNumero) {
        RegistraErrore(replay, CodiceBloccoRifiutato);
        return;
    }

    bool testata = trovaTestata(*progressivo, 0);
    int cassa = 0;
    int nuovo = 0;
    if (!testata) {
        listaMonitor(QStringLiteral("Insert Testata"));
        cassa = GetCassa(m_settings);
        nuovo = m_modificaTavolo->GetNuovoProgressivoCassa(
            static_cast<int>(LatoPalmari), cassa, true);
        if (nuovo == -1) {
            RegistraErrore(replay, CodiceNumeroMancante);
            m_erroreNumero = true;
            return;
        }
    }
    // A parked line is taken once its header is sure (the number before the row,
    // as the stations take them), and written only when this delete removed it.
    if (replay && !sorgente.prendi())
        return;
    if (!testata) {
        QVariantMap valori {{QStringLiteral("PROGRESSIVO"), nuovo},
            {QStringLiteral("FRAZIONAMENTO"), 0},
            {QStringLiteral("DATAINSERIMENTO"), SystemClock::now()},
            {QStringLiteral("CASSA"), cassa}, {QStringLiteral("TIPOCONTO"), QStringLiteral("NO")},
            {QStringLiteral("DD_TIPO_CONTO"), QStringLiteral("NO")},
            {QStringLiteral("FL_DIGITATA_A_MANO"), QStringLiteral("S")},
            {QStringLiteral("NTAVOLO"), tavolo}};
        if (!GetUtilizzoPrezzoSt(m_settings))
            valori.insert(
                QStringLiteral("LISTINO"), campoCliente(QStringLiteral("CLIENTEVENDITABANCO")));
        inserisci(*m_db, QStringLiteral("TempVenditat"), valori);
        testata = trovaTestata(nuovo, 0);
        if (!testata)
            throw OperationError(QStringLiteral(
                "TDmImportComande.ImportaRiga: testata appena inserita non trovata"));
        *progressivo = nuovo;
    }
    m_listinoCorrente = intero(m_ttTestata->value(QStringLiteral("LISTINO")));
    InserisciRiga(riga, replay, tavolo);
    UpdateOperazioneTavolo(tavolo, intero(m_ttTestata->value(QStringLiteral("PROGRESSIVO"))),
        palmare, intero(m_ttTestata->value(QStringLiteral("FRAZIONAMENTO"))));
}

void TDmImportComande::InserisciRiga(const RigaSorgente &riga, bool replay, int tavolo)
{
    int articolo = 0;
    const int numeroRiga = InserisciArticolo(riga, replay, tavolo, &articolo);
    if (numeroRiga == 0)
        return;
    InserisciVarianti(riga, numeroRiga);
    InserisciMessaggi(riga, numeroRiga, articolo);
}

QVariantMap TDmImportComande::chiaveTestata() const
{
    return {{QStringLiteral("P"), intero(m_ttTestata->value(QStringLiteral("PROGRESSIVO")))},
        {QStringLiteral("F"), intero(m_ttTestata->value(QStringLiteral("FRAZIONAMENTO")))}};
}

// The number of the order's next line: after the last line (a line taken away by a sale
// station leaves a gap); a header this transaction already wrote a line to goes on from it.
int TDmImportComande::prossimaRiga(const QVariantMap &chiave, const std::pair<int, int> &testata)
{
    int numeroRiga = m_noti.ultimaRiga.value(testata, 0) + 1;
    if (numeroRiga == 1) {
        // The next number follows the highest line and the count of lines. The count
        // can pass the highest only when some line is numbered below 1: the two ends
        // come from the key's index, and the lines are counted only then, so a long
        // open order costs no more than a short one.
        // (Each end read as the first row in key order: an aggregate over the order's
        // lines would read them all where the engine plans it for a short order.)
        Database::Statement estremi = m_db->execCached(
            QStringLiteral("select (select RIGA from TempVenditad where PROGRESSIVO = :P "
                           "and FRAZIONAMENTO = :F order by RIGA limit 1) as PRIMA, "
                           "(select RIGA from TempVenditad where PROGRESSIVO = :P "
                           "and FRAZIONAMENTO = :F order by RIGA desc limit 1) as ULTIMA"),
            chiave);
        if (estremi->next() && !estremi->value(QStringLiteral("ULTIMA")).isNull()) {
            const int massima = intero(estremi->value(QStringLiteral("ULTIMA")));
            int righe = 0;
            if (intero(estremi->value(QStringLiteral("PRIMA"))) < 1) {
                Database::Statement conta = m_db->execCached(
                    QStringLiteral("select count(*) AS QUANTI from TempVenditad "
                                   "where PROGRESSIVO = :P and FRAZIONAMENTO = :F"),
                    chiave);
                if (conta->next())
                    righe = intero(conta->value(QStringLiteral("QUANTI")));
            }
            numeroRiga = qMax(righe, massima) + 1;
        }
    }
    return numeroRiga;
}

// The article's line of the open order; 0 when the order already has it (the
// link line of two tables). *articolo is the article written (the generic one
// for a code the table does not know).
int TDmImportComande::InserisciArticolo(
    const RigaSorgente &riga, bool replay, int tavolo, int *articoloScritto)
{
    Database &db = *m_db;
    const QVariantMap chiave = chiaveTestata();

    int articolo = riga.articolo;
    bool trovato = false;
    double iva = 0.0;
    QString descrizione;
    const auto leggiArticolo = [&](int id) {
        if (const auto noto = m_noti.articoli.constFind(id); noto != m_noti.articoli.cend()) {
            trovato = noto->trovato;
            iva = noto->iva;
            descrizione = noto->descrizione;
            return;
        }
        Database::Statement art
            = db.execCached(QStringLiteral("select IVA, DESCRIZIONE from Tab_arti where ID = :ID"),
                {{QStringLiteral("ID"), id}});
        trovato = art->next();
        iva = trovato ? art->value(QStringLiteral("IVA")).toDouble() : 0.0;
        descrizione = trovato ? art->value(QStringLiteral("DESCRIZIONE")).toString() : QString();
        if (m_importInCorso)
            m_noti.articoli.insert(id, {trovato, iva, descrizione});
    };
    leggiArticolo(articolo);
    if (!trovato) {
        // A code the venue does not have is sold as the generic article, with its VAT
        // rate and description: a sale line always carries both.
        articolo = intero(campoCliente(QStringLiteral("ID_ART_GENERICO")));
        leggiArticolo(articolo);
    }
    *articoloScritto = articolo;
    listaMonitor(QStringLiteral("Insert Articoli"));

    // The link line of two tables is written once per order.
    if (articolo >= 1000 && GetServerGestioneHotel(m_settings)) {
        QVariantMap p = chiave;
        p.insert(QStringLiteral("A"), articolo);
        if (esiste(db,
                QStringLiteral("select 1 from TempVenditad where PROGRESSIVO = :P "
                               "and FRAZIONAMENTO = :F and ARTICOLO = :A"),
                p))
            return 0;
    }

    const std::pair<int, int> testata {
        intero(chiave.value(QStringLiteral("P"))), intero(chiave.value(QStringLiteral("F")))};
    const int numeroRiga = prossimaRiga(chiave, testata);
    const int cameriere
        = replay ? riga.cameriere : interoStretto(riga.cameriereTesto, "ID_CAMERIERE");
    inserisci(db, QStringLiteral("TempVenditad"),
        {{QStringLiteral("PROGRESSIVO"), chiave.value(QStringLiteral("P"))},
            {QStringLiteral("FRAZIONAMENTO"), chiave.value(QStringLiteral("F"))},
            {QStringLiteral("RIGA"), numeroRiga}, {QStringLiteral("ARTICOLO"), articolo},
            {QStringLiteral("QTAORDINATA"), riga.quantita},
            {QStringLiteral("PREZZOUNITARIO"),
                riga.fattore * m_prezzi->GetPrezzoArticolo(m_listinoCorrente, articolo)},
            {QStringLiteral("NR_FATT_MOLT"), riga.fattore},
            {QStringLiteral("CT_CAMERIERE"), cameriere},
            {QStringLiteral("DT_ORDINAZIONE"), SystemClock::now()}, {QStringLiteral("IVA"), iva},
            {QStringLiteral("DESCRIZIONE"), descrizione},
            {QStringLiteral("FL_RECORDESPORTATO"), QStringLiteral("S")},
            {QStringLiteral("NR_TRANSAZIONE"), riga.transazione}});
    if (m_importInCorso)
        m_noti.ultimaRiga.insert(testata, numeroRiga);
    AggiungiTavoloInserito(tavolo);
    return numeroRiga;
}

// The article's line has variants or messages.
void TDmImportComande::SegnaRigaConTesti(int numeroRiga)
{
    Database &db = *m_db;
    QVariantMap valori = chiaveTestata();
    valori.insert(QStringLiteral("R"), numeroRiga);
    valori.insert(QStringLiteral("FL"), QStringLiteral("S"));
    QString set = QStringLiteral("FL_VARIANTIMESSAGGI = :FL");
    QVariantMap stampo;
    AuditStamp::addTo(stampo, db, QStringLiteral("TempVenditad"));
    for (auto it = stampo.cbegin(); it != stampo.cend(); ++it) {
        set += QStringLiteral(", %1 = :%1").arg(it.key());
        valori.insert(it.key(), it.value());
    }
    db.execCached(QStringLiteral("update TempVenditad set %1 where PROGRESSIVO = :P "
                                 "and FRAZIONAMENTO = :F and RIGA = :R")
                      .arg(set),
        valori);
    db.flushTable(QStringLiteral("TempVenditad"));
}

// A variant or message of a line, written once: the row of the code on the text's
// line (rigaTesto), with valori besides its key; the article's line (rigaArticolo)
// is then marked as having texts.
void TDmImportComande::InserisciTesto(const QString &tabella, const QString &campoCodice,
    int codice, int rigaTesto, int rigaArticolo, QVariantMap valori)
{
    Database &db = *m_db;
    QVariantMap chiave = chiaveTestata();
    chiave.insert(QStringLiteral("R"), rigaTesto);
    chiave.insert(QStringLiteral("C"), codice);
    if (esiste(db,
            QStringLiteral("select 1 from %1 where PROGRESSIVO = :P and FRAZIONAMENTO = :F "
                           "and RIGA = :R and %2 = :C")
                .arg(tabella, campoCodice),
            chiave))
        return;
    valori.insert(QStringLiteral("PROGRESSIVO"), chiave.value(QStringLiteral("P")));
    valori.insert(QStringLiteral("FRAZIONAMENTO"), chiave.value(QStringLiteral("F")));
    valori.insert(QStringLiteral("RIGA"), rigaTesto);
    valori.insert(campoCodice, codice);
    inserisci(db, tabella, valori);
    SegnaRigaConTesti(rigaArticolo);
}

void TDmImportComande::InserisciVarianti(const RigaSorgente &riga, int numeroRiga)
{
    listaMonitor(QStringLiteral("Insert Varianti"));
    for (int v : riga.varianti) {
        if (v == 0)
            continue;
        const RigaCodice var = rigaOGenerica(*m_db,
            QStringLiteral(
                "select PREZZO as PRIMO, DESCRIZIONE as SECONDO from T_varianti where ID = :ID"),
            v, "ID_VAR_GENERICO");
        InserisciTesto(QStringLiteral("W_Varianti"), QStringLiteral("ID_VARIANTE"), v, numeroRiga,
            numeroRiga,
            {{QStringLiteral("PREZZO"), var.primo.toDouble() * riga.fattore},
                {QStringLiteral("DESCRIZIONE"), var.secondo}});
    }
}

void TDmImportComande::InserisciMessaggi(const RigaSorgente &riga, int numeroRiga, int articolo)
{
    Database &db = *m_db;
    listaMonitor(QStringLiteral("Insert Messaggi"));
    for (int m : riga.messaggi) {
        if (m == 0)
            continue;
        const RigaCodice mes = rigaOGenerica(db,
            QStringLiteral("select FL_CANCELLA as PRIMO, DESCRIZIONE as SECONDO from T_messaggi "
                           "where ID = :ID"),
            m, "ID_MESS_GENERICO");
        if (mes.primo.toString() == QLatin1String("S"))
            continue;
        int rigaMessaggio = numeroRiga;
        if (articolo == 0) {
            // A message of the whole order goes with the cover-charge line.
            QVariantMap p = chiaveTestata();
            p.insert(QStringLiteral("C"), intero(campoCliente(QStringLiteral("CODICECOPERTO"))));
            rigaMessaggio = intero(primo(db,
                QStringLiteral("select min(RIGA) from TempVenditad where PROGRESSIVO = :P "
                               "and FRAZIONAMENTO = :F and ARTICOLO = :C"),
                p));
        }
        InserisciTesto(QStringLiteral("W_Messaggi"), QStringLiteral("ID_MESSAGGIO"), m,
            rigaMessaggio, numeroRiga, {{QStringLiteral("DESCRIZIONE"), mes.secondo}});
    }
}

void TDmImportComande::SegnaTotaliTavolo()
{
    // Once per table at the end of the import, over all the lines it got: a
    // replay that goes back and forth between tables would otherwise price
    // their growing orders again at every change of table.
    if (m_ttTestata->isEmpty()) {
        AggiornaTotaliTavolo();
        return;
    }
    const QVariantList chiave {intero(m_ttTestata->value(QStringLiteral("PROGRESSIVO"))),
        intero(m_ttTestata->value(QStringLiteral("FRAZIONAMENTO")))};
    for (TotaliSegnati &t : m_totaliSegnati) {
        if (t.tavolo == m_tavoloCorrente) {
            t.chiave = chiave;
            return;
        }
    }
    m_totaliSegnati.append({m_tavoloCorrente, chiave});
}

void TDmImportComande::AggiornaTotaliSegnati()
{
    const QList<TotaliSegnati> segnati = std::exchange(m_totaliSegnati, {});
    for (const TotaliSegnati &t : segnati) {
        trovaTestata(t.chiave.at(0).toInt(), t.chiave.at(1).toInt());
        m_tavoloCorrente = t.tavolo;
        AggiornaTotaliTavolo();
    }
    m_tavoloCorrente = 0;
}

void TDmImportComande::AggiornaTotaliTavolo()
{
    listaMonitor(QStringLiteral("Update Totali"));
    if (m_ttTestata->isEmpty())
        return;
    m_prezzi->CalcolaTotali(*m_ttTestata);
    listaMonitor(QStringLiteral("Update Tavolo"));
    UpdateStatoTavolo(m_tavoloCorrente, intero(m_ttTestata->value(QStringLiteral("PROGRESSIVO"))));
    // The table views read the table once the import is committed.
    if (m_importInCorso)
        m_notifiche << m_tavoloCorrente;
    else
        NotifyTableWindows(m_tavoloCorrente);
}

void TDmImportComande::UpdateStatoTavolo(int tavolo, int progressivo)
{
    try {
        if (!locateTavolo(tavolo))
            return;
        // The end-of-meal mark and the covers in one read. The flagged articles
        // are few: each is looked for among the order's lines, not every line
        // against the whole article table.
        const QVariantMap p {{QStringLiteral("P"), progressivo},
            {QStringLiteral("C"), intero(campoCliente(QStringLiteral("CODICECOPERTO")))}};
        bool lunga = false;
        int numero = 0;
        {
            Database::Statement q = m_db->execCached(
                QStringLiteral("select f.LUNGA, c.QTAORDINATA from (select (select 1 "
                               "from Tab_arti a where a.FLAGLT = 'S' and exists (select 1 "
                               "from TempVenditad d where d.PROGRESSIVO = :P "
                               "and d.FRAZIONAMENTO between 0 and 99 and d.ARTICOLO = a.ID) "
                               "limit 1) as LUNGA) f "
                               "left join TempVenditad c on c.PROGRESSIVO = :P "
                               "and c.FRAZIONAMENTO = 0 and c.ARTICOLO = :C"),
                p);
            while (q->next()) {
                lunga = !q->value(QStringLiteral("LUNGA")).isNull();
                if (!q->value(QStringLiteral("QTAORDINATA")).isNull())
                    numero += qRound(q->value(QStringLiteral("QTAORDINATA")).toDouble());
            }
        }
        const QString stato = TableStateText(lunga ? TableState::Fine : TableState::Comanda);
        // A table whose state and covers are as they were needs no write.
        if (m_ttTavolo->value(QStringLiteral("FL_STATO")).toString() == stato
            && !m_ttTavolo->value(QStringLiteral("NR_COPERTI")).isNull()
            && intero(m_ttTavolo->value(QStringLiteral("NR_COPERTI"))) == numero)
            return;
        scriviTavolo([&] {
            m_ttTavolo->setValue(QStringLiteral("FL_STATO"), stato);
            m_ttTavolo->setValue(QStringLiteral("NR_COPERTI"), numero);
        });
    } catch (const std::exception &e) {
        erroreOperazione(0, QStringLiteral("UpdateStatoTavolo"), e);
    }
}

void TDmImportComande::UpdateOperazioneTavolo(
    int tavolo, int progressivo, const QString &palmare, int frazionamento)
{
    try {
        if (!locateTavolo(tavolo))
            return;
        const int numero = GetNumeroPalmare(palmare);
        // The next lines of the same order find the row as the first one left it.
        bool uguale = intero(m_ttTavolo->value(QStringLiteral("NR_OP_PROGRESSIVO"))) == progressivo
            && intero(m_ttTavolo->value(QStringLiteral("NR_OP_FRAZIONAMENTO"))) == frazionamento
            && !m_ttTavolo->value(QStringLiteral("NR_OP_PROGRESSIVO")).isNull();
        for (int n = 1; n <= 5 && uguale; ++n)
            uguale = m_ttTavolo->value(QStringLiteral("FL_P%1").arg(n)).toString()
                == (n == numero ? QLatin1String("N") : QLatin1String("S"));
        if (uguale)
            return;
        scriviTavolo([&] {
            m_ttTavolo->setValue(QStringLiteral("NR_OP_PROGRESSIVO"), progressivo);
            m_ttTavolo->setValue(QStringLiteral("NR_OP_FRAZIONAMENTO"), frazionamento);
            for (int n = 1; n <= 5; ++n)
                m_ttTavolo->setValue(QStringLiteral("FL_P%1").arg(n),
                    n == numero ? QStringLiteral("N") : QStringLiteral("S"));
        });
    } catch (const std::exception &e) {
        erroreOperazione(GetNumeroPalmare(palmare), QStringLiteral("UpdateOperazioneTavolo"), e);
    }
}

// The table's row takes the values VALORI gives it, stamped, and is written at once; a
// failure leaves it browsing.
void TDmImportComande::scriviTavolo(const std::function<void()> &valori)
{
    EditIfBrowse(*m_ttTavolo);
    try {
        valori();
        StampAudit(*m_ttTavolo);
        m_ttTavolo->post();
    } catch (...) {
        CancelIfEditing(*m_ttTavolo);
        throw;
    }
    FlushTable(m_ttTavolo.get());
}

void TDmImportComande::RegistraErrore(bool replay, int codice)
{
    listaMonitor(QStringLiteral("Codice Errore: %1").arg(codice));
    if (!m_sorgente)
        return;
    if (replay) {
        Sorgente::RigaErrore &errore = m_sorgente->errore();
        if (errore.codice != codice) {
            QVariantMap valori {{QStringLiteral("ID_ERRORE"), codice}};
            AuditStamp::addTo(valori, *m_db, QStringLiteral("T_Errors"));
            RowWrite::updateRow(*m_db, QStringLiteral("T_Errors"), valori,
                {{QStringLiteral("AUTOINC"), errore.chiave}});
            errore.codice = codice;
        }
        return;
    }
    const RigaSorgente riga = leggiRiga(m_sorgente->linea());
    QVariantMap valori {{QStringLiteral("NR_TRANSAZIONE"), riga.transazione},
        {QStringLiteral("ID_ERRORE"), codice}, {QStringLiteral("ID_CAMERIERE"), riga.cameriere},
        {QStringLiteral("ID_ARTICOLO"), riga.articolo}, {QStringLiteral("QUANTITA"), riga.quantita},
        {QStringLiteral("NR_FATT_MOLT"), riga.fattore}};
    if (LettereTesto(riga.tavoloTesto) != GetIdenTavoloMancante(m_settings))
        valori.insert(QStringLiteral("ID_TAVOLO"), riga.tavolo);
    for (int i = 0; i < RigaTransazione::MaxVarianti; ++i)
        valori.insert(RigaTransazione::campoVariante(i + 1), riga.varianti[i]);
    for (int i = 0; i < RigaTransazione::MaxMessaggi; ++i)
        valori.insert(RigaTransazione::campoMessaggio(i + 1), riga.messaggi[i]);
    // Appended without reading the table.
    m_noti.senzaErrori = false;
    inserisci(*m_db, QStringLiteral("T_Errors"), valori);
}
