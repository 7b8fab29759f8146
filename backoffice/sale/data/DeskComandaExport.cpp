/*
 * Feeds one open order to the export engine, which writes it to a file or sends it to the sector
 * printers. Each export first goes through prepara, which clears the count of sent lines, raises
 * any stored sector printing error, reads table and waiter from the header and points Sorgente at
 * the order. The engine then works with Sorgente for the rows and the sent marks, and with Lookup
 * for its look-ups. Lookup takes the current order from Sorgente, so the two cannot drift apart.
 * Row numbers are RIGA times Passo, and both classes divide by Passo to get back to the line.
 */
#include "DeskComandaExport.h"

#include "ComandaExportDbLookup.h"
#include "ComandaExportRighe.h"
#include "Database.h"
#include "DbRow.h"
#include "OperationError.h"
#include "TDmExportComanda.h"
#include "Table.h"
#include "VenditaConnessioni.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>
#include <stdexcept>

namespace {
// The export numbers its rows: a line RIGA × Passo, its variants and messages after it.
constexpr int Passo = 1000;

} // namespace

// The lines of one open order as export rows: each line (its article's own price, the
// variants' share taken out) followed by its variants (their price for the line's
// quantity) and its messages.
class DeskComandaExport::Sorgente : public ComandaExportSorgente {
public:
    explicit Sorgente(Database &db)
        : m_db(db)
    {
    }
    // Chooses the order that Leggi, MarcaEsportata and Lookup work on, so it has to be called
    // before an export and must not change during one.
    void imposta(int progressivo, int frazionamento)
    {
        m_progressivo = progressivo;
        m_frazionamento = frazionamento;
    }

    // Variants and messages of the whole order are loaded first and grouped by RIGA, so three
    // queries are enough however many lines there are.
    std::vector<RigaComandaExport> Leggi() override
    {
        struct Figli {
            QList<QPair<int, double>> varianti;
            QList<int> messaggi;
        };
        QHash<int, Figli> figli;
        const QVariantMap k = chiaveParte(m_progressivo, m_frazionamento);
        // The variants and the messages of the order, each to the children of its RIGA.
        const auto perRiga = [&](const char *sql, void (*aggiungi)(Figli &, const DbRow &)) {
            QSqlQuery q = m_db.exec(QString::fromLatin1(sql), k);
            while (q.next()) {
                const DbRow r(q);
                // The hash creates an empty entry the first time a RIGA turns up, so variants and
                // messages of one line land in the same Figli whichever comes first.
                aggiungi(figli[r.integer("RIGA")], r);
            }
        };
        // The sort by ID_VARIANTE fixes the order in which the variants are numbered below.
        perRiga("SELECT RIGA, ID_VARIANTE, PREZZO FROM W_Varianti WHERE PROGRESSIVO = :P AND "
                "FRAZIONAMENTO = :F ORDER BY RIGA, ID_VARIANTE",
            [](Figli &f, const DbRow &r) {
                f.varianti.append({r.integer("ID_VARIANTE"), r.number("PREZZO")});
            });
        perRiga("SELECT RIGA, ID_MESSAGGIO FROM W_Messaggi WHERE PROGRESSIVO = :P AND "
                "FRAZIONAMENTO = :F ORDER BY RIGA, ID_MESSAGGIO",
            [](Figli &f, const DbRow &r) { f.messaggi.append(r.integer("ID_MESSAGGIO")); });

        std::vector<RigaComandaExport> righe;
        QSqlQuery d = m_db.exec(
            QStringLiteral("SELECT RIGA, ARTICOLO, QTAORDINATA, PREZZOUNITARIO, FL_RECORDESPORTATO "
                           "FROM TempVenditad WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F "
                           "ORDER BY RIGA"),
            k);
        while (d.next()) {
            DbRow r(d);
            const int riga = r.integer("RIGA");
            // A line without variants or messages has no entry, and value() then gives an empty
            // Figli.
            const Figli f = figli.value(riga);
            RigaComandaExport art;
            // RIGA 7 becomes 7000, and its variants and messages take 7001, 7002 and so on. A line
            // must have fewer than 1000 of them, or their numbers would run into those of RIGA 8.
            art.numero = riga * Passo;
            art.padre = art.numero;
            art.tipo = RigaComandaExport::Articolo;
            art.idElemento = QString::number(r.integer("ARTICOLO"));
            art.quantita = r.number("QTAORDINATA");
            // PREZZOUNITARIO includes the variants. At 10.00 with variants of 1.50 and 0.50 the
            // article itself goes out at 8.00; for a quantity of 2 the variant rows carry 3.00 and
            // 1.00.
            double varianti = 0;
            for (const auto &p : f.varianti)
                varianti += p.second;
            art.prezzo = r.number("PREZZOUNITARIO") - varianti;
            // The variant and message rows below copy this flag, so a line and its children count
            // as sent or unsent together.
            art.esportata = r.text("FL_RECORDESPORTATO") == QLatin1String("S");
            righe.push_back(art);
            int n = art.numero;
            for (const auto &p : f.varianti) {
                RigaComandaExport c {++n, art.numero, RigaComandaExport::Variante,
                    QString::number(p.first), 0, p.second * art.quantita, art.esportata};
                righe.push_back(c);
            }
            for (int id : f.messaggi) {
                RigaComandaExport c {++n, art.numero, RigaComandaExport::Messaggio,
                    QString::number(id), 0, 0, art.esportata};
                righe.push_back(c);
            }
        }
        return righe;
    }

    // Number 7002 leaves a remainder and returns true without touching the database; 7000 marks
    // RIGA 7. The sent flag exists only on the line, so its children have nothing of their own to
    // store.
    bool MarcaEsportata(int numero) override
    {
        // A variant or message goes with its line.
        if (numero % Passo != 0)
            return true;
        QVariantMap k = chiaveParte(m_progressivo, m_frazionamento);
        k.insert(QStringLiteral("R"), numero / Passo);
        m_db.exec(QStringLiteral("UPDATE TempVenditad SET FL_RECORDESPORTATO = 'S' "
                                 "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F AND RIGA = :R"),
            k);
        // Only article lines get this far, so variants and messages do not add to the count.
        ++m_marcate;
        return true;
    }

    // The lines marked sent since the count was last cleared.
    int marcate() const { return m_marcate; }
    void azzeraMarcate() { m_marcate = 0; }

    int progressivo() const { return m_progressivo; }
    int frazionamento() const { return m_frazionamento; }

private:
    Database &m_db;
    int m_progressivo = 0;
    int m_frazionamento = 0;
    int m_marcate = 0;
};

// The shared look-ups, with the variants of the order's own lines.
class DeskComandaExport::Lookup : public ComandaExportDbLookup {
public:
    // Keeps a reference to the source instead of a copy of the order's key, so it follows each
    // imposta call. The source must outlive it.
    Lookup(Database &db, int cassa, const Sorgente &sorgente)
        : ComandaExportDbLookup(db, cassa)
        , m_sorgente(sorgente)
    {
    }

    // 1 / NR_FATT_MOLT rounded, of the line's first variant (in ID_VARIANTE order) whose
    // factor lies strictly between 0 and 1; 0 when there is none.
    int DivisoreVarianti(int rigaArticolo) override
    {
        // rigaArticolo is an export number, so 7000 is turned back into RIGA 7 for the query.
        QVariantMap k = chiaveParte(m_sorgente.progressivo(), m_sorgente.frazionamento());
        k.insert(QStringLiteral("R"), rigaArticolo / Passo);
        QSqlQuery q = database().exec(
            QStringLiteral("SELECT T_varianti.NR_FATT_MOLT AS FATTORE FROM W_Varianti "
                           "JOIN T_varianti ON T_varianti.ID = W_Varianti.ID_VARIANTE "
                           "WHERE W_Varianti.PROGRESSIVO = :P AND W_Varianti.FRAZIONAMENTO = :F "
                           "AND W_Varianti.RIGA = :R ORDER BY W_Varianti.ID_VARIANTE"),
            k);
        while (q.next()) {
            const double f = DbRow(q).number("FATTORE");
            // The lower bound also keeps the division away from 0. A factor of 0.5 gives 2 and
            // 0.33 gives 3; a half goes to the even number in the default rounding mode, so 0.4
            // (2.5) gives 2.
            if (f > 0 && f < 1)
                return int(std::nearbyint(1.0 / f));
        }
        return 0;
    }

private:
    const Sorgente &m_sorgente;
};

// The order of the members in the class matters: the source comes before the look-ups and the
// engine, which hold references to it, and the engine comes last. Destruction runs the other way,
// so nothing outlives what it refers to.
DeskComandaExport::DeskComandaExport(Database &db, IniFile &ini, int cassa, Database *cuvomat)
    : m_db(db)
    , m_sorgente(std::make_unique<Sorgente>(db))
    , m_lookup(std::make_unique<Lookup>(db, cassa, *m_sorgente))
    , m_tabNumt(std::make_unique<Table>(&db, QStringLiteral("Tab_numt")))
    , m_esporta(std::make_unique<TDmExportComanda>(
          *m_sorgente, *m_lookup, ComandaExportIni(&ini), m_tabNumt.get()))
{
    // The engine already holds this table's pointer, and the table is opened before any export can
    // run.
    m_tabNumt->open();
    if (cuvomat) {
        // A sector printing that cannot be set up is told at the first export.
        try {
            m_esporta->CreaStampaSettore(*cuvomat);
        } catch (const std::exception &e) {
            // Keeping the text instead of letting the exception out lets the object be built even
            // when the sector printers cannot be set up; controllaSettori raises it later.
            m_erroreSettori = QString::fromUtf8(e.what());
        }
    }
}

// The engine has a sector printing object only if it was set up, so a failed setup reads as false
// here, and prepara throws before an export could fall back to a file.
bool DeskComandaExport::StampaSettori() const
{
    return m_esporta->StampaSettore() != nullptr;
}

// prepara resets this count, so it is to be read before the next export starts.
int DeskComandaExport::RigheInviate() const
{
    return m_sorgente->marcate();
}

void DeskComandaExport::controllaSettori() const
{
    if (!m_erroreSettori.isEmpty())
        throwFailure(QStringLiteral("DeskComandaExport"), QStringLiteral("controllaSettori"),
            QStringLiteral("Stampa per settori non disponibile: ") + m_erroreSettori);
}

// Defined here because the header only declares the classes behind the unique_ptr members, and
// deleting them needs their full definitions.
DeskComandaExport::~DeskComandaExport() = default;

bool DeskComandaExport::prepara(int progressivo, int frazionamento, int &tavolo, int &operatore)
{
    // Cleared before anything can fail, so that an export that throws or finds no header does not
    // report the lines of the one before.
    m_sorgente->azzeraMarcate();
    controllaSettori();
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT NTAVOLO, OPERATORE FROM TempVenditat "
                                           "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        chiaveParte(progressivo, frazionamento));
    // Without a header, tavolo and operatore keep the caller's values and the source stays on its
    // former order, so the caller must stop on false.
    if (!q.next())
        return false;
    DbRow r(q);
    tavolo = r.integer("NTAVOLO");
    operatore = r.integer("OPERATORE");
    m_sorgente->imposta(progressivo, frazionamento);
    return true;
}

// An empty result does not tell a missing header from an order with nothing to send. tutte is
// passed on to the engine, while the source delivers sent and unsent lines alike, each with its
// flag.
QString DeskComandaExport::EsportaComanda(int progressivo, int frazionamento, bool tutte)
{
    int tavolo = 0;
    int operatore = 0;
    if (!prepara(progressivo, frazionamento, tavolo, operatore))
        return QString();
    return m_esporta->EsportaComanda(tutte, tavolo, operatore, false, false, 0);
}

QString DeskComandaExport::EsportaRigaComanda(int progressivo, int frazionamento, int riga)
{
    int tavolo = 0;
    int operatore = 0;
    if (!prepara(progressivo, frazionamento, tavolo, operatore))
        return QString();
    // Sector printing has its own call for a single line and makes no file, so the result is empty
    // even after printing; RigheInviate gives the count of lines sent.
    if (StampaSettori()) {
        m_esporta->StampaRigaSettori(riga * Passo, tavolo, operatore);
        return QString();
    }
    // The engine knows the line by its export number, so RIGA 7 is asked for as 7000, the number
    // Leggi gives it.
    return m_esporta->EsportaRigaComanda(riga * Passo, tavolo, operatore);
}
