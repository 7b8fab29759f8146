/*
 * Runs one sale order through four linked tables, header, lines, variants and messages, filtered
 * to the current number and part. A typed field fires the handlers set up by the prepara methods,
 * which fill in descriptions and prices; AggiornaTotali then adds up the lines and writes the
 * header. seguiRiga keeps variants and messages on the current line. An operation must be started,
 * loaded or recalled before lines can be added, and an open order's header is stored only after
 * its first line. The m_interno counter keeps the code's own writes from running the entry rules
 * again.
 */
#include "TVenditaComanda.h"

#include "Database.h"
#include "DatasetHelpers.h"
#include "DbError.h"
#include "EditScope.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TDmSondeo.h"
#include "TDmVendita.h"
#include "Table.h"
#include "Transaction.h"
#include "UtilsNumber.h"
#include "VenditaErrori.h"
#include "VenditaTotali.h"

#include <QDateTime>
#include <QSqlQuery>
#include <functional>

namespace {
const QString P = QStringLiteral("PROGRESSIVO");
const QString F = QStringLiteral("FRAZIONAMENTO");
const QString R = QStringLiteral("RIGA");

// A scope in which the form's own writes do not run the entry rules again.
class Interno {
public:
    explicit Interno(int &depth)
        : m_depth(depth)
    {
        // A counter rather than a flag, because scopes nest: prezzoDaVarianti holds one while
        // AggiornaTotali opens another, and when the inner one ends the depth falls from 2 to 1,
        // so the outer scope is still in force.
        ++m_depth;
    }
    ~Interno() { --m_depth; }
    Interno(const Interno &) = delete;
    Interno &operator=(const Interno &) = delete;

private:
    int &m_depth;
};

double num(Dataset &ds, const char *field)
{
    return ds.value(QLatin1String(field)).toDouble();
}
int intero(Dataset &ds, const QString &field)
{
    return ds.value(field).toInt();
}

// The row being edited posted; one its rules abort (a row left without its code) is dropped.
// False when nothing was posted.
bool salvaRiga(Dataset &ds)
{
    if (!ds.isEditing())
        return false;
    try {
        ds.post();
    } catch (const AbortError &) {
        // A rule dropped the row on purpose (no code): nothing to tell.
        ds.cancel();
        return false;
    }
    return true;
}

// A variant's or a message's row of the current line before it is posted: a new row needs
// its code; a new or changed code (not the one last read) must be neither on the line
// already nor missing from its master table, or Errore refuses it.
template<class Errore>
void controllaCodice(Dataset &ds, const QString &campo, const QString &nome, int ricordato,
    const std::function<bool(int)> &sullaRiga, const std::function<bool(int)> &inAnagrafica)
{
    const int id = intero(ds, campo);
    const bool inserting = ds.state() == DatasetState::Insert;
    if (inserting && id == 0)
        throw AbortError(nome + QStringLiteral(" senza codice"));
    // An edited row that keeps its code skips both checks; otherwise sullaRiga would find the
    // row's own stored copy and refuse it as a duplicate. Changing code 5 to 7 is checked, since 7
    // differs from the remembered 5.
    if (inserting || id != ricordato) {
        if (sullaRiga(id))
            throw Errore(QStringLiteral("%1 %2 già esistente!").arg(nome).arg(id));
        if (!inAnagrafica(id))
            throw Errore(QStringLiteral("%1 %2 non presente in anagrafica!").arg(nome).arg(id));
    }
    StampAudit(ds);
}
} // namespace

TVenditaComanda::TVenditaComanda(TDmVendita &dm, Settings settings, TDeskPrompter *prompter,
    desk::TDmSondeo *sondeo, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_settings(std::move(settings))
    , m_prompter(prompter)
    , m_sondeo(sondeo)
{
    Database *db = &dm.ContoPers();
    m_t = new Table(db, QStringLiteral("TempVenditat"), this);
    m_d = new Table(db, QStringLiteral("TempVenditad"), this);
    m_v = new Table(db, QStringLiteral("W_Varianti"), this);
    m_m = new Table(db, QStringLiteral("W_Messaggi"), this);
    m_d->setIndexFieldNames(QStringLiteral("PROGRESSIVO;FRAZIONAMENTO;RIGA"));
    m_v->setIndexFieldNames(QStringLiteral("PROGRESSIVO;FRAZIONAMENTO;RIGA;ID_VARIANTE"));
    m_m->setIndexFieldNames(QStringLiteral("PROGRESSIVO;FRAZIONAMENTO;RIGA;ID_MESSAGGIO"));
    preparaRighe();
    preparaTestata();
    preparaVariantiMessaggi();

    apri(QStringLiteral("TempVenditat"), QStringLiteral("TempVenditad"),
        QStringLiteral("W_Varianti"), -1, -1);
}

// The lines: their calculated amounts, their number and defaults, and what is checked
// before one is stored.
void TVenditaComanda::preparaRighe()
{
    m_d->addCalculatedField(QStringLiteral("IMPORTO"), FieldKind::Money);
    m_d->addCalculatedField(QStringLiteral("QTARIMANENTE"), FieldKind::Number);
    m_d->addCalculatedField(QStringLiteral("IMPORTORIMANENTE"), FieldKind::Money);
    m_d->events().onCalcFields = [this](Dataset &ds) {
        ds.setValue(QStringLiteral("IMPORTO"), num(ds, "QTAORDINATA") * num(ds, "PREZZOUNITARIO"));
        // What is left of the line to bill, for a step-by-step bill.
        const double rimanente = m_tipoConto == Scalare
            ? num(ds, "QTAORDINATA") - num(ds, "QTACONSUMATA") - num(ds, "QTACONTEGGIATA")
            : 0.0;
        // With 5 ordered, 2 billed (QTACONSUMATA), 1 counted and a price of 3.00, QTARIMANENTE is
        // 2 and IMPORTORIMANENTE 6.00; for the other bill types both are 0.
        ds.setValue(QStringLiteral("QTARIMANENTE"), rimanente);
        ds.setValue(QStringLiteral("IMPORTORIMANENTE"), rimanente * num(ds, "PREZZOUNITARIO"));
    };

    // Lines: only inside an operation, which gives them their number.
    m_d->events().beforeInsert = [this](Dataset &) {
        if (!m_inCorso && !m_richiamata)
            throw ENessunaOperazione(QStringLiteral(
                "Nessuna operazione in corso.\n\rScegliere \"I\" in \"Op. :\" e premere Invio "
                "per iniziare una nuova vendita."));
    };
    m_d->events().afterInsert = [this](Dataset &ds) {
        Interno in(m_interno);
        ds.setValue(P, m_prog);
        ds.setValue(F, m_fraz);
        ds.setValue(R, righeParte() + 1);
        ds.setValue(QStringLiteral("ARTICOLO"), 0);
        ds.setValue(QStringLiteral("QTAORDINATA"), 1.0);
        ds.setValue(QStringLiteral("PREZZOUNITARIO"), 0.0);
        ds.setValue(QStringLiteral("FL_VARIANTIMESSAGGI"), QStringLiteral("N"));
        ds.setValue(QStringLiteral("FL_PREZZOVARIATO"), QStringLiteral("N"));
        ds.setValue(QStringLiteral("FL_RECORDESPORTATO"), QStringLiteral("N"));
    };
    m_d->events().beforePost = [this](Dataset &ds) {
        const int articolo = intero(ds, QStringLiteral("ARTICOLO"));
        if (ds.state() == DatasetState::Insert && articolo == 0)
            throw AbortError(QStringLiteral("Riga senza articolo"));
        if (!m_dm.EsisteArticolo(articolo))
            throw EIdArticolo(
                QStringLiteral("Articolo %1 non presente in anagrafica!").arg(articolo));
        StampAudit(ds);
    };
    m_d->events().afterPost = [this](Dataset &) {
        // Posts made inside an Interno scope, as in AccodaArticolo, leave the totals and the
        // change of line to the caller, which does both after the post.
        if (m_interno)
            return;
        AggiornaTotali();
        seguiRiga();
    };
    m_d->events().beforeCancel = [this](Dataset &ds) {
        // Only a cancelled new line takes its variants and messages with it: its number is free
        // again, and the next line to receive it would otherwise inherit them. A cancelled edit
        // keeps them, as the line stays stored.
        if (ds.state() != DatasetState::Insert || m_richiamata)
            return;
        const int riga = intero(ds, R);
        m_dm.DeleteVariantiMessaggi(QStringLiteral("W_Varianti"), m_prog, m_fraz, riga);
        m_dm.DeleteVariantiMessaggi(QStringLiteral("W_Messaggi"), m_prog, m_fraz, riga);
    };
    connect(m_d, &Dataset::fieldChanged, this, &TVenditaComanda::rigaCambiata);
    connect(m_d, &Dataset::dataChanged, this, [this] {
        if (!m_d->isEditing())
            seguiRiga();
    });
}

void TVenditaComanda::preparaTestata()
{
    // Header: posted only once its part has a stored line (the open order).
    m_t->events().beforePost = [this](Dataset &ds) {
        // An abort here is expected for a new header: AggiornaTotali catches it and the header
        // waits until a line is stored, so an open order does not get a header without lines.
        if (!m_richiamata && !righeInArchivio())
            throw AbortError(QStringLiteral("Testata senza righe"));
        StampAudit(ds);
        // A recalled sale keeps the TIPOCONTO it was stored with, because SeekOpRichiamata sets
        // m_tipoConto to Normale whatever the sale was.
        if (!m_richiamata)
            ds.setValue(QStringLiteral("TIPOCONTO"), CodiceTipoConto(m_tipoConto));
    };

    // A payment, discount or surcharge typed into the header: its amounts again.
    connect(m_t, &Dataset::fieldChanged, this, [this](int fieldIndex) {
        if (m_interno || !m_t->isEditing())
            return;
        Interno in(m_interno);
        VenditaTotali::CampoTotaleCambiato(*m_t, m_t->fieldDef(fieldIndex).name);
        emit totaliCambiati();
    });
}

void TVenditaComanda::preparaVariantiMessaggi()
{
    // Variants and messages of the current line.
    auto chiaveRiga = [this](Dataset &ds) {
        // A variant or message needs a numbered line; m_rigaCorrente is -1 when there is none, so
        // the row just inserted is cancelled before the error goes out.
        if (m_rigaCorrente <= 0) {
            ds.cancel();
            throw EVarianteMessaggio(QStringLiteral("Articolo di riferimento inesistente!"));
        }
        TDmVendita::SetChiaveRiga(ds, m_prog, m_fraz, m_rigaCorrente);
    };
    m_v->events().afterInsert = chiaveRiga;
    m_m->events().afterInsert = chiaveRiga;
    m_v->events().beforePost = [this](Dataset &ds) {
        controllaCodice<EIdVariante>(
            ds, QStringLiteral("ID_VARIANTE"), QStringLiteral("Variante"), m_varianteRicordata,
            [&](int id) { return m_dm.EsisteVarianteRiga(m_prog, m_fraz, intero(ds, R), id); },
            [this](int id) { return m_dm.EsisteVariante(id); });
    };
    m_m->events().beforePost = [this](Dataset &ds) {
        controllaCodice<EIdMessaggio>(
            ds, QStringLiteral("ID_MESSAGGIO"), QStringLiteral("Messaggio"), m_messaggioRicordato,
            [&](int id) { return m_dm.EsisteMessaggioRiga(m_prog, m_fraz, intero(ds, R), id); },
            [this](int id) { return m_dm.EsisteMessaggio(id); });
    };
    connect(m_v, &Dataset::fieldChanged, this, &TVenditaComanda::varianteCambiata);
    connect(m_m, &Dataset::fieldChanged, this, &TVenditaComanda::messaggioCambiato);
    connect(m_v, &Dataset::dataChanged, this, [this] {
        // The code is remembered only outside an edit, so that during one it still holds the
        // stored value that controllaCodice compares with.
        if (!m_v->isEditing())
            m_varianteRicordata = m_v->isEmpty() ? 0 : intero(*m_v, QStringLiteral("ID_VARIANTE"));
    });
    connect(m_m, &Dataset::dataChanged, this, [this] {
        if (!m_m->isEditing())
            m_messaggioRicordato
                = m_m->isEmpty() ? 0 : intero(*m_m, QStringLiteral("ID_MESSAGGIO"));
    });
}

TVenditaComanda::~TVenditaComanda()
{
    // A row left in insert is cancelled as its table closes: the tables go while the
    // operation their handlers reach is still whole, and without those handlers.
    for (Table *t : {m_m, m_v, m_d, m_t}) {
        // Signals and event hooks are separate routes back into this object, so both are cut
        // before the delete; a pending new line would otherwise run beforeCancel and delete rows
        // through m_dm.
        QObject::disconnect(t, nullptr, this, nullptr);
        t->events() = {};
        delete t;
    }
}

void TVenditaComanda::setModo(Modo modo, int tavolo)
{
    m_modo = modo;
    m_tavolo = modo == ModoTavolo ? tavolo : 0;
}

QString TVenditaComanda::CodiceTipoConto(TipoConto tipo)
{
    static const char *codici[] = {"NO", "UN", "PE", "DI", "SC"};
    // The code is picked by the enum's position, in the same order as the list in
    // CaricaComandaTavolo, so both lists must change together; a value outside 0..4 gives "NO".
    return QLatin1String(codici[int(tipo) >= 0 && int(tipo) <= 4 ? int(tipo) : 0]);
}

// Each dataset reads only the operation's rows: the closed-sale tables hold the history.
void TVenditaComanda::apri(
    const QString &testata, const QString &righe, const QString &varianti, int p, int f)
{
    // The tables are closed before their names change, since the same objects serve both an open
    // order and a closed sale. m_m is not renamed below: messages stay on W_Messaggi in both
    // cases.
    for (Table *t : {m_m, m_v, m_d, m_t}) {
        CancelIfEditing(*t);
        t->close();
    }
    m_t->setTableName(testata);
    m_d->setTableName(righe);
    m_v->setTableName(varianti);
    const QStringList parte = {P, F};
    TDmVendita::FiltraChiave(*m_t, parte, {p, f});
    TDmVendita::FiltraChiave(*m_d, parte, {p, f});
    TDmVendita::FiltraChiave(*m_v, {P, F, R}, {p, f, -1});
    TDmVendita::FiltraChiave(*m_m, {P, F, R}, {p, f, -1});
    m_prog = p;
    m_fraz = f;
    m_rigaCorrente = -1;
    for (Table *t : {m_t, m_d, m_v, m_m})
        t->open();
    seguiRiga();
}

void TVenditaComanda::ApriTabelleAperte()
{
    m_richiamata = false;
    apri(QStringLiteral("TempVenditat"), QStringLiteral("TempVenditad"),
        QStringLiteral("W_Varianti"), m_prog, m_fraz);
}

void TVenditaComanda::ApriTabelleChiuse()
{
    // The flag also steers later steps: deletion and renumbering use M_Varianti, the header is
    // posted without the check for stored lines, and AnnullaOperazione removes no rows.
    m_richiamata = true;
    apri(QStringLiteral("Venditat"), QStringLiteral("Venditad"), QStringLiteral("M_Varianti"),
        m_prog, m_fraz);
}

void TVenditaComanda::seguiRiga()
{
    int riga = -1;
    // A new line counts even when the table has no stored rows yet; while its RIGA is still null,
    // before afterInsert has set it, it is treated as no line.
    if (m_d->active() && (m_d->state() == DatasetState::Insert || !m_d->isEmpty()))
        riga = m_d->value(R).isNull() ? -1 : intero(*m_d, R);
    // The article is remembered only outside an edit, so that PrezzoRiga can tell a changed
    // article from the stored one.
    if (m_d->active() && !m_d->isEditing())
        m_articoloRicordato = m_d->isEmpty() ? 0 : intero(*m_d, QStringLiteral("ARTICOLO"));
    // An unchanged number leaves the details alone, so a caller that needs them read again must
    // first set m_rigaCorrente to another value, as EliminaRiga does with -2.
    if (riga == m_rigaCorrente && m_v->active())
        return;
    m_rigaCorrente = riga;
    for (Table *t : {m_v, m_m}) {
        if (t->isEditing())
            continue;
        TDmVendita::FiltraChiave(*t, {P, F, R}, {m_prog, m_fraz, riga});
        if (t->active())
            t->first();
    }
}

int TVenditaComanda::righeParte() const
{
    return m_d->recordCount();
}

bool TVenditaComanda::righeInArchivio() const
{
    QSqlQuery q = m_dm.ContoPers().exec(QStringLiteral("SELECT COUNT(*) AS N FROM ")
            + m_d->tableName() + QStringLiteral(" WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        {{QStringLiteral("P"), m_prog}, {QStringLiteral("F"), m_fraz}});
    return q.next() && q.value(QStringLiteral("N")).toInt() > 0;
}

bool TVenditaComanda::CaricaComandaTavolo()
{
    int p = -1, f = -1;
    m_dm.GetOpTavolo(m_tavolo, p, f);
    m_prog = p;
    m_fraz = 0;
    ApriTabelleAperte();
    if (!m_t->isEmpty()) {
        const QString tipo = m_t->value(QStringLiteral("TIPOCONTO")).toString();
        static const QStringList codici = {QStringLiteral("NO"), QStringLiteral("UN"),
            QStringLiteral("PE"), QStringLiteral("DI"), QStringLiteral("SC")};
        // An unknown code gives -1 from indexOf, which max turns into 0, the place of "NO"; "SC"
        // gives 4.
        m_tipoConto = TipoConto(std::max<qsizetype>(0, codici.indexOf(tipo)));
        m_inCorso = true;
        m_d->last();
        seguiRiga();
        emit operazioneCambiata();
        return true;
    }
    // The result tells whether a stored order was found, so it is false even when a new operation
    // has just been started for the table.
    if (m_modo == ModoTavolo)
        NuovaOperazione();
    return false;
}

bool TVenditaComanda::NuovaOperazione()
{
    // A header still in insert is an operation that has not been stored yet; it is reused, so no
    // second number is taken.
    if (m_t->state() == DatasetState::Insert)
        return true;
    // Without a nuovoProgressivo callback, or with a negative number from it, the method leaves
    // before changing anything, and the current operation stays as it was.
    const int numero = m_settings.nuovoProgressivo ? m_settings.nuovoProgressivo() : -1;
    if (numero < 0)
        return false;
    m_tipoConto = Normale;
    m_menu.clear();
    m_menuInserito = false;
    m_prog = numero;
    m_fraz = 0;
    ApriTabelleAperte();
    m_t->insert();
    m_t->setValue(P, numero);
    m_t->setValue(F, 0);
    m_t->setValue(QStringLiteral("DATAINSERIMENTO"), SystemClock::now());
    m_t->setValue(QStringLiteral("CASSA"), m_settings.cassa);
    if (!m_dm.settings().utilizzoPrezzoSt)
        m_t->setValue(QStringLiteral("LISTINO"), m_dm.GetClienteVenditaBanco());
    if (m_modo == ModoTavolo)
        m_t->setValue(QStringLiteral("NTAVOLO"), m_tavolo);
    if (const double magg = m_dm.GetMaggiorazioneServizio(); magg != 0)
        m_t->setValue(QStringLiteral("MAGGIORAZIONEPERC"), magg);
    m_inCorso = true;
    emit operazioneCambiata();
    return true;
}

void TVenditaComanda::reset()
{
    m_inCorso = false;
    m_richiamata = false;
    m_tipoConto = Normale;
    m_menu.clear();
    m_menuInserito = false;
    m_prog = -1;
    m_fraz = -1;
    apri(QStringLiteral("TempVenditat"), QStringLiteral("TempVenditad"),
        QStringLiteral("W_Varianti"), -1, -1);
    emit operazioneCambiata();
}

bool TVenditaComanda::AnnullaOperazione(bool chiedi)
{
    if (chiedi && m_prompter
        && !m_prompter->askConfirmYesNo(
            QStringLiteral("Confermi l'annullamento completo dell'operazione? ")))
        return false;
    // This question does not depend on chiedi: a divided or step-by-step bill with printed
    // documents asks even when the first question was skipped. Without a prompter neither is
    // asked.
    if ((m_tipoConto == Diviso || m_tipoConto == Scalare) && m_prompter
        && m_dm.GetDocumentiStampati(m_prog) > 0
        && !m_prompter->askWarningYesNo(
            QStringLiteral("Sono presenti fatture o ricevute già stampate.\n\rConfermi "
                           "l'annullamento?")))
        return false;
    for (Table *t : {m_v, m_m, m_d}) {
        Interno in(m_interno);
        CancelIfEditing(*t);
    }
    {
        Interno in(m_interno);
        CancelIfEditing(*m_t);
    }
    // Only the work tables are emptied, and by number alone, so the parts go too; cancelling a
    // recalled sale just closes it and leaves its stored rows.
    if (!m_richiamata && m_prog > 0) {
        // Every work row of the number together, or none.
        Transaction tx(m_dm.database(), Transaction::joinCaller);
        for (const char *tabella : {"TEMPVENDITAT", "TEMPVENDITAD", "W_Varianti", "W_Messaggi"})
            m_dm.DeleteTemp(QLatin1String(tabella), m_prog);
        tx.commit();
    }
    reset();
    return true;
}

void TVenditaComanda::OperazioneChiusa()
{
    reset();
}

void TVenditaComanda::RicaricaTestata()
{
    Interno in(m_interno);
    CancelIfEditing(*m_t);
    m_t->refresh();
    emit totaliCambiati();
}

bool TVenditaComanda::SeekOpRichiamata(int progressivo, int frazionamento)
{
    // The key is set before ApriTabelleChiuse, which filters by it; when no header is found, reset
    // goes back to the open-order tables with no operation.
    m_prog = progressivo;
    m_fraz = frazionamento;
    m_inCorso = false;
    m_tipoConto = Normale;
    ApriTabelleChiuse();
    if (m_t->isEmpty()) {
        reset();
        return false;
    }
    m_d->first();
    seguiRiga();
    emit operazioneCambiata();
    return true;
}

bool TVenditaComanda::RichiamaContoProva(int progressivo, int frazionamento)
{
    if (!m_sondeo || !m_sondeo->SaveTestBillsEnabled())
        return false;
    // The copy is read before a new operation starts; a bill that is not found gives an empty
    // list, and the new operation then begins without lines.
    const QList<desk::TDmSondeo::Riga> righe
        = m_sondeo->RigheContoProva(progressivo, frazionamento);
    if (!NuovaOperazione())
        return false;
    // Variants go through a separate table without m_v's handlers, so the copied prices and flags
    // are stored as they were instead of being looked up again; that is why StampAudit is called
    // by hand below.
    Table varianti(&m_dm.ContoPers(), QStringLiteral("W_Varianti"));
    for (const desk::TDmSondeo::Riga &r : righe) {
        NuovaRiga();
        // The order of the fields matters: setting ARTICOLO runs rigaCambiata, which fills in the
        // description and the list price, and the copy's description and non-zero price, written
        // after it, replace them.
        for (const char *c :
            {"ARTICOLO", "PREZZOUNITARIO", "QTAORDINATA", "DESCRIZIONE", "FL_VARIANTIMESSAGGI"})
            m_d->setValue(QLatin1String(c), r.campi.value(QLatin1String(c)));
        const int riga = intero(*m_d, R);
        PostRiga();
        if (!r.varianti.isEmpty()) {
            TDmVendita::FiltraChiave(varianti, {P, F, R}, {m_prog, m_fraz, riga});
            if (!varianti.active())
                varianti.open();
            Transaction tx(m_dm.ContoPers(), Transaction::joinCaller);
            for (const desk::TDmSondeo::Variante &v : r.varianti) {
                EditScope scope(varianti);
                varianti.append();
                TDmVendita::SetChiaveRiga(varianti, m_prog, m_fraz, riga);
                for (auto it = v.campi.cbegin(); it != v.campi.cend(); ++it)
                    varianti.setValue(it.key(), it.value());
                StampAudit(varianti);
                varianti.post();
            }
            tx.commit();
        }
        AggiornaTotali();
    }
    m_v->refresh();
    seguiRiga();
    // The copy goes once it is in the new bill; a failed delete reaches the caller.
    Database &prova = *m_sondeo->database();
    // The deletion comes last and in a transaction of its own on the test-bill database, so a
    // failure while the new bill is being filled leaves the copy in place.
    Transaction tx(prova, Transaction::joinCaller);
    for (const char *tabella : {"Venditat", "Venditad", "M_Varianti"})
        m_sondeo->DeleteContoProva(QLatin1String(tabella), progressivo, frazionamento);
    tx.commit();
    return true;
}

// Lines.

void TVenditaComanda::NuovaRiga()
{
    if (m_d->isEditing())
        PostRiga();
    m_d->append();
    seguiRiga();
}

void TVenditaComanda::PostRiga()
{
    if (!m_d->isEditing())
        return;
    salvaRiga(*m_d);
    seguiRiga();
}

void TVenditaComanda::rigaCambiata(int fieldIndex)
{
    if (m_interno || !m_d->isEditing())
        return;
    const QString campo = m_d->fieldDef(fieldIndex).name.toUpper();
    {
        Interno in(m_interno);
        // A typed price marks the line, a changed article brings its description, and a quantity
        // needs neither; these three go on to PrezzoRiga, while other fields leave price and
        // totals untouched.
        if (campo == QLatin1String("PREZZOUNITARIO"))
            TDmVendita::SetPrezzoVariato(*m_d);
        else if (campo == QLatin1String("ARTICOLO"))
            m_dm.SetDescrizioneArticolo(*m_d);
        else if (campo != QLatin1String("QTAORDINATA"))
            return;
    }
    PrezzoRiga();
}

void TVenditaComanda::PrezzoRiga()
{
    const int articolo = intero(*m_d, QStringLiteral("ARTICOLO"));
    if (articolo == 0)
        return;
    // An existing price is kept as long as the article is the remembered one, so changing a
    // quantity from 1 to 3 leaves a price typed by hand alone. A price of 0 or another article
    // goes on to the price list.
    if (num(*m_d, "PREZZOUNITARIO") != 0 && articolo == m_articoloRicordato) {
        AggiornaTotali();
        return;
    }
    {
        Interno in(m_interno);
        // The article's price in the header's list plus the total of the line's variants: 8.00
        // with variants of 1.50 gives 9.50.
        const double prezzo
            = m_dm.GetPrezzoArticoloCliente(intero(*m_t, QStringLiteral("LISTINO")), articolo)
            + m_dm.GetTotaleVariantiRiga(m_prog, m_fraz, intero(*m_d, R));
        m_d->setValue(QStringLiteral("PREZZOUNITARIO"), VenditaTotali::Arrotonda2(prezzo));
        m_d->setValue(QStringLiteral("FL_PREZZOVARIATO"), QStringLiteral("N"));
        m_articoloRicordato = articolo;
    }
    AggiornaTotali();
}

void TVenditaComanda::EliminaRiga()
{
    if (m_d->isEmpty() && !m_d->isEditing())
        return;
    if (m_d->state() == DatasetState::Insert) {
        m_d->cancel();
        return;
    }
    if (m_tipoConto == Scalare
        && (num(*m_d, "QTACONTEGGIATA") != 0 || num(*m_d, "QTACONSUMATA") != 0))
        throw EScalareQta(QStringLiteral("Non è possibile eliminare il record!\n\rSono presenti "
                                         "qtà conteggiate dell'articolo ")
            + m_d->value(QStringLiteral("DESCRIZIONE")).toString());
    CancelIfEditing(*m_v);
    CancelIfEditing(*m_m);
    const int riga = intero(*m_d, R);
    {
        // The line, its variants and messages, and the renumbering of the rest together.
        Interno in(m_interno);
        Transaction tx(m_dm.ContoPers(), Transaction::joinCaller);
        if (m_richiamata) {
            m_dm.DeleteVariantiMessaggi(QStringLiteral("M_Varianti"), m_prog, m_fraz, riga);
        } else {
            m_dm.DeleteVariantiMessaggi(QStringLiteral("W_Varianti"), m_prog, m_fraz, riga);
            m_dm.DeleteVariantiMessaggi(QStringLiteral("W_Messaggi"), m_prog, m_fraz, riga);
        }
        m_d->deleteRecord();
        RinumeraRigheComanda();
        tx.commit();
    }
    // The renumbering ran as plain SQL, so the dataset has to be read again to hold the new
    // numbers.
    m_d->refresh();
    m_rigaCorrente = -2;
    seguiRiga();
    AggiornaTotali();
}

void TVenditaComanda::RinumeraRigheComanda()
{
    Database &db = m_dm.ContoPers();
    const QString righe = m_d->tableName();
    const QString varianti
        = m_richiamata ? QStringLiteral("M_Varianti") : QStringLiteral("W_Varianti");
    QList<int> numeri;
    QSqlQuery q = db.exec(QStringLiteral("SELECT RIGA FROM ") + righe
            + QStringLiteral(" WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F ORDER BY RIGA"),
        {{QStringLiteral("P"), m_prog}, {QStringLiteral("F"), m_fraz}});
    while (q.next())
        numeri << q.value(R).toInt();
    QStringList tabelle = {righe, varianti};
    if (!m_richiamata)
        tabelle << QStringLiteral("W_Messaggi");
    Transaction tx(db, Transaction::joinCaller);
    // In RIGA order each line moves down into a number already freed.
    for (int i = 0; i < numeri.size(); ++i) {
        if (numeri.at(i) == i + 1)
            continue;
        for (const QString &t : tabelle)
            db.exec(QStringLiteral("UPDATE ") + t
                    + QStringLiteral(" SET RIGA = :N WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = "
                                     ":F AND RIGA = :R"),
                {{QStringLiteral("N"), i + 1}, {QStringLiteral("P"), m_prog},
                    {QStringLiteral("F"), m_fraz}, {QStringLiteral("R"), numeri.at(i)}});
    }
    tx.commit();
}

void TVenditaComanda::AccodaArticolo(
    int articolo, const QString &descrizione, double prezzo, double qta)
{
    m_d->disableControls();
    try {
        // With the entry rules held off, the price and description passed in are stored as given.
        // beforePost does not look at m_interno, so an article missing from the master table is
        // still refused.
        Interno in(m_interno);
        // A row already being edited is filled in instead of a new one being added.
        if (!m_d->isEditing())
            m_d->append();
        m_d->setValue(QStringLiteral("ARTICOLO"), articolo);
        m_d->setValue(QStringLiteral("QTAORDINATA"), qta);
        m_d->setValue(QStringLiteral("DESCRIZIONE"), descrizione);
        m_d->setValue(QStringLiteral("PREZZOUNITARIO"), prezzo);
        m_d->post();
    } catch (...) {
        CancelIfEditing(*m_d);
        m_d->enableControls();
        throw;
    }
    m_d->enableControls();
    AggiornaTotali();
    m_d->last();
    seguiRiga();
}

void TVenditaComanda::InserisciArticoli(const QList<int> &articoli)
{
    // A new row left open is cancelled first, since AccodaArticolo would write the first article
    // into it.
    if (m_d->state() == DatasetState::Insert)
        m_d->cancel();
    const int listino = intero(*m_t, QStringLiteral("LISTINO"));
    for (int articolo : articoli)
        AccodaArticolo(articolo, m_dm.GetDescrizioneArticolo(articolo),
            m_dm.GetPrezzoArticoloCliente(listino, articolo), 1);
}

void TVenditaComanda::InserisciMenu(const QString &menu)
{
    struct Voce {
        int articolo;
        double prezzo, qta;
    };
    QList<Voce> voci;
    QSqlQuery q = m_dm.database().exec(
        QStringLiteral("SELECT APF, PREZZO, QN FROM MenuD WHERE IDMENU = :M ORDER BY APF"),
        {{QStringLiteral("M"), menu}});
    while (q.next())
        voci.append(
            {q.value(QStringLiteral("APF")).toInt(), q.value(QStringLiteral("PREZZO")).toDouble(),
                q.value(QStringLiteral("QN")).toDouble()});
    for (const Voce &v : voci)
        AccodaArticolo(v.articolo, m_dm.GetDescrizioneArticolo(v.articolo), v.prezzo, v.qta);
    m_dm.database().exec(
        QStringLiteral("UPDATE MenuT SET FLAGU = '0' WHERE ID = :M AND (FLAGU IS NULL OR FLAGU <> "
                       "'0')"),
        {{QStringLiteral("M"), menu}});
    m_menu = menu;
    // Keeps EntraRighe from adding the same menu twice; setMenu with another menu, reset or a new
    // operation clears the mark.
    m_menuInserito = true;
}

void TVenditaComanda::setMenu(const QString &menu)
{
    if (menu != m_menu)
        m_menuInserito = false;
    m_menu = menu;
}

void TVenditaComanda::EntraRighe()
{
    if (!m_menu.isEmpty() && !m_menuInserito)
        InserisciMenu(m_menu);
}

// Variants and messages.

// A code chosen for a row just started (Insert, then the search) goes on that row.
void TVenditaComanda::NuovaVariante(int id)
{
    if (m_v->state() != DatasetState::Insert) {
        // The article line is posted first, so that the variant is attached to a stored line.
        PostRiga();
        m_v->append();
    }
    TDmVendita::SetIdVariante(*m_v, id);
}

void TVenditaComanda::NuovoMessaggio(int id)
{
    if (m_m->state() != DatasetState::Insert) {
        PostRiga();
        m_m->append();
    }
    TDmVendita::SetIdMessaggio(*m_m, id);
}

void TVenditaComanda::varianteCambiata(int fieldIndex)
{
    if (m_interno || !m_v->isEditing())
        return;
    const QString campo = m_v->fieldDef(fieldIndex).name.toUpper();
    Interno in(m_interno);
    if (campo == QLatin1String("PREZZO")) {
        TDmVendita::SetFlagPrezzoVariato(*m_v, QStringLiteral("S"));
    } else if (campo == QLatin1String("ID_VARIANTE")) {
        m_dm.SetPrezzoVariante(*m_v);
        m_dm.SetDescrizioneVariante(*m_v);
    } else {
        return;
    }
    // A price typed by hand sets the flag to S above, but a price of 0 sets it back to N, and so
    // does a new code, whose price has just been looked up: typing 0.50 gives S, typing 0 after it
    // gives N.
    if (num(*m_v, "PREZZO") == 0 || campo == QLatin1String("ID_VARIANTE"))
        TDmVendita::SetFlagPrezzoVariato(*m_v, QStringLiteral("N"));
}

void TVenditaComanda::messaggioCambiato(int fieldIndex)
{
    if (m_interno || !m_m->isEditing())
        return;
    if (m_m->fieldDef(fieldIndex).name.toUpper() == QLatin1String("ID_MESSAGGIO")) {
        Interno in(m_interno);
        m_dm.SetDescrizioneMessaggio(*m_m);
    }
}

void TVenditaComanda::prezzoDaVarianti()
{
    Interno in(m_interno);
    m_dm.AggiornaPrezzoRiga(*m_d, m_prog, m_fraz, m_rigaCorrente,
        intero(*m_t, QStringLiteral("LISTINO")), intero(*m_d, QStringLiteral("ARTICOLO")));
    AggiornaTotali();
}

void TVenditaComanda::PostVariante()
{
    if (!salvaRiga(*m_v))
        return;
    dopoVarianteMessaggio(false);
    prezzoDaVarianti();
}

void TVenditaComanda::PostMessaggio()
{
    if (salvaRiga(*m_m))
        dopoVarianteMessaggio(false);
}

void TVenditaComanda::EliminaVariante()
{
    if (m_v->isEmpty())
        return;
    m_v->deleteRecord();
    dopoVarianteMessaggio(true);
    prezzoDaVarianti();
}

void TVenditaComanda::EliminaMessaggio()
{
    if (m_m->isEmpty())
        return;
    m_m->deleteRecord();
    dopoVarianteMessaggio(true);
}

void TVenditaComanda::dopoVarianteMessaggio(bool eliminata)
{
    // After an insertion the flag is S without a look at the tables; after a deletion it falls to
    // N only when both are empty, so removing the last variant keeps S while a message remains.
    const QString flag = !eliminata || !m_v->isEmpty() || !m_m->isEmpty() ? QStringLiteral("S")
                                                                          : QStringLiteral("N");
    if (m_d->isEmpty() || m_d->value(QStringLiteral("FL_VARIANTIMESSAGGI")).toString() == flag)
        return;
    Interno in(m_interno);
    TDmVendita::SetFlagVariantiMessaggi(*m_d, flag);
}

// Totals.

void TVenditaComanda::AggiornaTotali()
{
    // A header in insert counts as present even without a stored row, otherwise a new order would
    // have no totals until its header was stored.
    if (!m_t->active() || (m_t->isEmpty() && m_t->state() != DatasetState::Insert))
        return;
    const int qta = m_d->fieldIndex(QStringLiteral("QTAORDINATA"));
    const int prezzo = m_d->fieldIndex(QStringLiteral("PREZZOUNITARIO"));
    double importo = 0;
    const int corrente = m_d->state() == DatasetState::Edit ? m_d->recNo() : -1;
    for (int i = 1; i <= m_d->recordCount(); ++i) {
        if (i != corrente)
            importo += m_d->valueAt(i, qta).toDouble() * m_d->valueAt(i, prezzo).toDouble();
    }
    if (m_d->isEditing())
        importo += num(*m_d, "QTAORDINATA") * num(*m_d, "PREZZOUNITARIO");

    Dataset &h = *m_t;
    Interno in(m_interno);
    h.disableControls();
    try {
        EditIfBrowse(h);
        h.setValue(QStringLiteral("IMPORTO"), importo);
        const double netto = VenditaTotali::CalcolaNetto(h, importo);
        const double sub = VenditaTotali::CalcolaSubTotale(h, netto);
        h.setValue(QStringLiteral("IMPORTONETTO"), netto);
        h.setValue(QStringLiteral("SUBTOTALE"), sub);
        // Cash is set to the subtotal again at each recalculation, replacing an amount typed
        // before, and is 0 when the subtotal is not above 0.
        h.setValue(QStringLiteral("IMPCONTANTI"), sub > 0 ? sub : 0.0);
        // The change is the sum of the payments less the net: 5.00 by ticket and 20.00 in cash on
        // a net of 22.00 give 3.00.
        h.setValue(QStringLiteral("RESTO"),
            ZeroIfTiny(num(h, "IMPBADGE") + num(h, "IMPCONTANTI") + num(h, "IMPTICKET")
                + num(h, "IMPCARTACREDITO") + num(h, "IMPBUONO") - netto));
        try {
            h.post();
        } catch (const AbortError &) {
            // A new header waits for its first stored line.
        }
    } catch (...) {
        h.enableControls();
        throw;
    }
    h.enableControls();
    emit totaliCambiati();
}

void TVenditaComanda::CampoTotaleCambiato(const QString &campo)
{
    Interno in(m_interno);
    VenditaTotali::CampoTotaleCambiato(*m_t, campo);
    emit totaliCambiati();
}

QString TVenditaComanda::ImportoProcapite()
{
    // Uses the net last written to the header, without adding up the lines again.
    return VenditaTotali::ImportoProcapite(
        num(*m_t, "IMPORTONETTO"), m_dm.GetNrCopertiConto(m_prog, m_fraz));
}
