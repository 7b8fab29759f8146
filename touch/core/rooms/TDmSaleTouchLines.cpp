// Moving one order line into another order, renumbering and totals.
#include "TDmSaleTouch.h"
#include "TDmSaleTouchPrivate.h"

#include <QSet>
#include <cmath>

using namespace SaleTouchSql;

// One order line with what decides whether two lines are the same.
struct TDmSaleTouch::Riga {
    int operazione = 0;
    int frazionamento = 0;
    int riga = 0;
    struct Variante {
        int id = 0;
        bool comparabile = true; // neither price-changed nor a variant set at each sale
    };
    std::vector<Variante> varianti;
    QSet<int> messaggi;
    int nMessaggi = 0;
};

namespace {

bool stessaQuantita(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

} // namespace

// The parts of the line that a merge compares.
TDmSaleTouch::Riga TDmSaleTouch::leggiRiga(int operazione, int frazionamento, int riga)
{
    Database &db = m_cuvo;
    Riga r;
    r.operazione = operazione;
    r.frazionamento = frazionamento;
    r.riga = riga;
    QVariantMap key = orderKey(operazione, frazionamento);
    key.insert(s("RIGA"), riga);
    QSqlQuery v
        = db.exec(s("SELECT W.ID_VARIANTE, W.FL_PREZZOVARIATO, V.FL_MODIFICABILE FROM W_Varianti W "
                    "LEFT JOIN T_varianti V ON V.ID = W.ID_VARIANTE "
                    "WHERE W.PROGRESSIVO = :OP AND W.FRAZIONAMENTO = :FRAZ AND W.RIGA = :RIGA"),
            key);
    while (v.next())
        r.varianti.push_back({v.value(QStringLiteral("ID_VARIANTE")).toInt(),
            v.value(QStringLiteral("FL_PREZZOVARIATO")).toString() != QLatin1String("S")
                && v.value(QStringLiteral("FL_MODIFICABILE")).toString() != QLatin1String("S")});
    QSqlQuery m = db.exec(s("SELECT ID_MESSAGGIO FROM W_Messaggi "
                            "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ AND RIGA = :RIGA"),
        key);
    while (m.next()) {
        r.messaggi.insert(m.value(QStringLiteral("ID_MESSAGGIO")).toInt());
        ++r.nMessaggi;
    }
    return r;
}

bool TDmSaleTouch::stessaRiga(const Riga &a, const Riga &b)
{
    if (a.varianti.size() != b.varianti.size())
        return false;
    for (const Riga::Variante &va : a.varianti) {
        bool trovata = false;
        for (const Riga::Variante &vb : b.varianti) {
            if (vb.id == va.id && va.comparabile && vb.comparabile) {
                trovata = true;
                break;
            }
        }
        if (!trovata)
            return false;
    }
    // Messages are compared by their IDs.
    return a.nMessaggi == b.nMessaggi && a.messaggi == b.messaggi;
}

void TDmSaleTouch::UnisciRigaComanda(int opDestinazione, int frazDestinazione, bool togli,
    const QString &flRecordEsportato, const QString &descrizione, double prezzoUnitario,
    double quantita, double nrTransazione, int articolo, int rigaSorgente, int frazSorgente,
    int opSorgente)
{
    QVariantMap sorgKey = orderKey(opSorgente, frazSorgente);
    sorgKey.insert(s("RIGA"), rigaSorgente);
    const std::vector<QSqlRecord> sorgenti = records(m_cuvo,
        s("SELECT * FROM TempVenditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ AND RIGA = "
          ":RIGA"),
        sorgKey);
    const QSqlRecord sorg = sorgenti.empty() ? QSqlRecord() : sorgenti.front();

    QVariantMap destKey = orderKey(opDestinazione, frazDestinazione);
    destKey.insert(s("ART"), articolo);
    const std::vector<QSqlRecord> candidate = records(m_cuvo,
        s("SELECT RIGA, FL_PREZZOVARIATO FROM TempVenditad WHERE PROGRESSIVO = :OP AND "
          "FRAZIONAMENTO = :FRAZ "
          "AND ARTICOLO = :ART ORDER BY RIGA"),
        destKey);
    const bool modificabile
        = scalar(m_cuvo, s("SELECT FL_MODIFICABILE FROM Tab_arti WHERE ID = :ID"),
              {{s("ID"), articolo}})
              .toString()
        == QLatin1String("S");
    const bool prezzoVariato = sorg.value(s("FL_PREZZOVARIATO")).toString() == QLatin1String("S");

    bool sommata = false;
    if (!candidate.empty() && !modificabile && !prezzoVariato) {
        const Riga rs = leggiRiga(opSorgente, frazSorgente, rigaSorgente);
        for (const QSqlRecord &c : candidate) {
            if (c.value(QStringLiteral("FL_PREZZOVARIATO")).toString() == QLatin1String("S"))
                continue;
            const int riga = c.value(QStringLiteral("RIGA")).toInt();
            if (!stessaRiga(rs, leggiRiga(opDestinazione, frazDestinazione, riga)))
                continue;
            QVariantMap p = orderKey(opDestinazione, frazDestinazione);
            p.insert({{s("RIGA"), riga}, {s("QTA"), quantita}, {s("TRANS"), nrTransazione},
                {s("ESP"), flRecordEsportato}});
            m_cuvo.exec(s("UPDATE TempVenditad SET QTAORDINATA = QTAORDINATA + :QTA, "
                          "NR_TRANSAZIONE = :TRANS, "
                          "FL_RECORDESPORTATO = :ESP WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = "
                          ":FRAZ AND RIGA = :RIGA"),
                p);
            sommata = true;
            break;
        }
    }

    if (!sommata) {
        const int riga = scalar(m_cuvo,
                             s("SELECT MAX(RIGA) FROM TempVenditad WHERE PROGRESSIVO = :OP AND "
                               "FRAZIONAMENTO = :FRAZ"),
                             orderKey(opDestinazione, frazDestinazione))
                             .toInt()
            + 1;
        QVariantMap linea
            = {{s("PROGRESSIVO"), opDestinazione}, {s("FRAZIONAMENTO"), frazDestinazione},
                {s("RIGA"), riga}, {s("ARTICOLO"), articolo}, {s("DESCRIZIONE"), descrizione},
                {s("QTAORDINATA"), quantita}, {s("PREZZOUNITARIO"), prezzoUnitario},
                {s("NR_TRANSAZIONE"), nrTransazione}, {s("FL_RECORDESPORTATO"), flRecordEsportato}};
        // What belongs to the line itself travels with it (its VAT rate above all).
        for (const char *f : {"IVA", "NR_FATT_MOLT", "CT_CAMERIERE", "DT_ORDINAZIONE",
                 "FL_PREZZOVARIATO", "FL_VARIANTIMESSAGGI"}) {
            if (!sorg.isEmpty())
                linea.insert(s(f), sorg.value(s(f)));
        }
        insertRow(m_cuvo, s("TempVenditad"), linea);
        for (const QSqlRecord &v : records(m_cuvo,
                 s("SELECT ID_VARIANTE, DESCRIZIONE, PREZZO, FL_PREZZOVARIATO FROM W_Varianti "
                   "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ AND RIGA = :RIGA ORDER BY "
                   "ID_VARIANTE"),
                 sorgKey))
            insertRow(m_cuvo, s("W_Varianti"),
                withStamp({{s("PROGRESSIVO"), opDestinazione},
                    {s("FRAZIONAMENTO"), frazDestinazione}, {s("RIGA"), riga},
                    {s("ID_VARIANTE"), v.value(QStringLiteral("ID_VARIANTE"))},
                    {s("DESCRIZIONE"), v.value(QStringLiteral("DESCRIZIONE"))},
                    {s("PREZZO"), v.value(QStringLiteral("PREZZO"))},
                    {s("FL_PREZZOVARIATO"), v.value(QStringLiteral("FL_PREZZOVARIATO"))}}));
        for (const QSqlRecord &m : records(m_cuvo,
                 s("SELECT ID_MESSAGGIO, DESCRIZIONE FROM W_Messaggi "
                   "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ AND RIGA = :RIGA ORDER BY "
                   "ID_MESSAGGIO"),
                 sorgKey))
            insertRow(m_cuvo, s("W_Messaggi"),
                withStamp({{s("PROGRESSIVO"), opDestinazione},
                    {s("FRAZIONAMENTO"), frazDestinazione}, {s("RIGA"), riga},
                    {s("ID_MESSAGGIO"), m.value(QStringLiteral("ID_MESSAGGIO"))},
                    {s("DESCRIZIONE"), m.value(QStringLiteral("DESCRIZIONE"))}}));
    }

    if (!togli || sorg.isEmpty())
        return;
    const double qta = sorg.value(s("QTAORDINATA")).toDouble();
    if (!stessaQuantita(qta, quantita)) {
        QVariantMap p = sorgKey;
        p.insert(s("QTA"), qta - quantita);
        m_cuvo.exec(s("UPDATE TempVenditad SET QTAORDINATA = :QTA "
                      "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ AND RIGA = :RIGA"),
            p);
    } else {
        for (const char *t : {"W_Varianti", "W_Messaggi", "TempVenditad"})
            m_cuvo.exec(QStringLiteral("DELETE FROM %1 WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = "
                                       ":FRAZ AND RIGA = :RIGA")
                            .arg(QLatin1String(t)),
                sorgKey);
    }
}

void TDmSaleTouch::rinumera(int operazione, int frazionamento)
{
    const std::vector<QSqlRecord> righe = records(m_cuvo,
        s("SELECT RIGA FROM TempVenditad WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ ORDER "
          "BY RIGA"),
        orderKey(operazione, frazionamento));
    int i = 0;
    for (const QSqlRecord &r : righe) {
        ++i;
        const int riga = r.value(QStringLiteral("RIGA")).toInt();
        if (riga == i)
            continue;
        // Lines come in rising order, so number i is always free by now.
        QVariantMap p = orderKey(operazione, frazionamento);
        p.insert({{s("RIGA"), riga}, {s("NUOVA"), i}});
        for (const char *t : {"W_Varianti", "W_Messaggi", "TempVenditad"})
            m_cuvo.exec(
                QStringLiteral("UPDATE %1 SET RIGA = :NUOVA "
                               "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ AND RIGA = :RIGA")
                    .arg(QLatin1String(t)),
                p);
    }
}

void TDmSaleTouch::RinumeraRigheComanda(int operazione, int frazionamento)
{
    Transazione([&] { rinumera(operazione, frazionamento); });
    m_cuvo.flushTable(s("TempVenditad"));
}

void TDmSaleTouch::aggiornaTotali(int frazionamento, int operazione)
{
    const QVariantMap key = orderKey(operazione, frazionamento);
    const double totale = scalar(m_cuvo,
        s("SELECT SUM(QTAORDINATA * PREZZOUNITARIO) FROM TempVenditad WHERE PROGRESSIVO = :OP AND "
          "FRAZIONAMENTO = :FRAZ"),
        key)
                              .toDouble();
    QVariantMap p = key;
    p.insert(s("TOT"), totale);
    m_cuvo.exec(s("UPDATE TempVenditat SET IMPORTO = :TOT, IMPORTONETTO = :TOT, IMPCONTANTI = "
                  ":TOT, SUBTOTALE = :TOT "
                  "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ"),
        p);
}

void TDmSaleTouch::AggiornaTotaliComanda(int frazionamento, int operazione)
{
    aggiornaTotali(frazionamento, operazione);
}
