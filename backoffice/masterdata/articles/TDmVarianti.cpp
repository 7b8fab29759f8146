/*
 * Opens the variant, generator and goods-class tables and hangs their rules on dataset events, so
 * that posting, calculation and export behave the same whichever control drives a table. The
 * lookup tables come first, because the variants' lookup fields read from them. Editing a
 * generator or a class link raises one shared modified flag. Regeneration and export are callbacks
 * handed in from outside and may be absent; a completed regeneration lowers the flag and reads the
 * variants and generators again.
 */
#include "TDmVarianti.h"

#include "ArticleErrors.h"
#include "AuditStamp.h"
#include "Database.h"
#include "DbError.h"
#include "TDeskPrompter.h"
#include "TDmUtilsBDE.h"
#include "Table.h"

#include <QSqlQuery>

namespace {
const QString ID = QStringLiteral("ID");
}

TDmVarianti::TDmVarianti(Database *db, TDeskPrompter *prompter, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_prompter(prompter)
    , m_articoli(new Table(db, QStringLiteral("Tab_arti"), this))
    , m_cliente(new Table(db, QStringLiteral("Cliente"), this))
    , m_reparti(new Table(db, QStringLiteral("T_Reparti"), this))
    , m_cdc(new Table(db, QStringLiteral("Tab_cdc"), this))
    , m_varianti(new Table(db, QStringLiteral("T_varianti"), this))
    , m_generatori(new Table(db, QStringLiteral("A_Varianti"), this))
    , m_cmer(new Table(db, QStringLiteral("Tab_cmer"), this))
    , m_cmerVar(new Table(db, QStringLiteral("M_CMER_VAR"), this))
{
    setObjectName(QStringLiteral("DmVarianti"));
    // Opened before openVariants, whose lookup fields refer to the articles, the departments and
    // the print sectors by ID.
    for (Table *t : {m_articoli, m_cliente, m_reparti, m_cdc}) {
        t->setIndexFieldNames(ID);
        t->close();
        t->open();
    }
    m_articoli->setObjectName(QStringLiteral("TtArticoli"));
    m_cliente->setObjectName(QStringLiteral("TtCliente"));
    m_reparti->setObjectName(QStringLiteral("TtReparti"));
    m_cdc->setObjectName(QStringLiteral("TtCdc"));
    openVariants();
    openGenerators();
}

void TDmVarianti::openVariants()
{
    Table &v = *m_varianti;
    v.setObjectName(QStringLiteral("TB_0"));
    v.addCalculatedField(QStringLiteral("VARIANTE"), FieldKind::Alpha, 100);
    v.addLookupField(QStringLiteral("ARTICOLOLKP"), FieldKind::Alpha, 120,
        QStringLiteral("ID_ARTICOLO"), m_articoli, ID, QStringLiteral("DESCRIZIONE"));
    v.addLookupField(QStringLiteral("REPARTOLKP"), FieldKind::Alpha, 60,
        QStringLiteral("CT_REPARTO"), m_reparti, ID, QStringLiteral("DESCRIZIONE"));
    v.addLookupField(QStringLiteral("SETTORELKP"), FieldKind::Alpha, 60,
        QStringLiteral("SETTORESTAMPA"), m_cdc, ID, QStringLiteral("DESCRIZIONE"));
    // Code 12 with the description "Grande" reads "12 - Grande", cut to the 100 characters of the
    // field.
    v.events().onCalcFields = [](Dataset &ds) {
        ds.setValue(QStringLiteral("VARIANTE"),
            (ds.value(ID).toString() + QStringLiteral(" - ")
                + ds.value(QStringLiteral("DESCRIZIONE")).toString())
                .left(100));
    };
    v.events().beforePost = [this](Dataset &ds) {
        // An empty code also converts to 0 and is refused. The throw comes before the operator and
        // the stamp are written, so a refused row keeps its old ones.
        if (ds.value(ID).toInt() == 0) {
            if (m_prompter)
                m_prompter->beep();
            throw ECodice(articles::CodiceErrato);
        }
        ds.setValue(QStringLiteral("UTENTE"), AuditStamp::operatorName(ds));
        AuditStamp::stamp(ds);
    };
    v.events().afterPost = [this](Dataset &ds) {
        if (m_export.exportRecord)
            m_export.exportRecord(ExportHooks::Varianti, ds.value(ID).toInt());
    };
    // The code is saved before the delete because afterwards the dataset no longer stands on that
    // row, and afterDelete needs it to blank the export record.
    v.events().beforeDelete = [this](Dataset &ds) { m_deletedId = ds.value(ID).toInt(); };
    v.events().afterDelete = [this](Dataset &) {
        if (m_export.clearRecord)
            m_export.clearRecord(ExportHooks::Varianti, m_deletedId);
    };
    connect(&v, &Dataset::fieldChanged, this, &TDmVarianti::variantChanged);
    v.setIndexFieldNames(ID);
    v.open();
}

void TDmVarianti::variantChanged(int index)
{
    Table &t = *m_varianti;
    // Acts on a row in edit, not on one being inserted. The name test also ends the round if
    // writing DESCRIZIONEBREVE below signals a change in its turn.
    if (t.state() != DatasetState::Edit || index >= t.fieldCount()
        || t.fieldDef(index).name.compare(QLatin1String("ID_ARTICOLO"), Qt::CaseInsensitive) != 0)
        return;
    if (t.value(ID).toInt() == 0
        || !t.value(QStringLiteral("DESCRIZIONEBREVE")).toString().isEmpty())
        return;
    // Cut to 15 characters: "Acqua minerale naturale" becomes "Acqua minerale ". A null lookup
    // result gives an empty text.
    const QVariant d = m_articoli->lookup(
        ID, {t.value(QStringLiteral("ID_ARTICOLO"))}, QStringLiteral("DESCRIZIONE"));
    t.setValue(QStringLiteral("DESCRIZIONEBREVE"), d.toString().left(15));
}

void TDmVarianti::openGenerators()
{
    Table &g = *m_generatori;
    g.setObjectName(QStringLiteral("TblVarianti"));
    // Just "S" means generic and zeroes the four operator prices; any other value, an empty one
    // included, zeroes IM_PREZZO and NR_FATT_MOLT.
    g.events().beforePost = [](Dataset &ds) {
        for (const QString &f : CampiAltroTipo(
                 ds.value(QStringLiteral("FL_GENERICA")).toString() == QLatin1String("S")))
            ds.setValue(f, 0);
    };
    // Raised as soon as a row enters edit or insert, before any post, so an edit that is then
    // cancelled counts too.
    const auto modified = [this](Dataset &) { m_modificato = true; };
    g.events().afterEdit = modified;
    g.events().afterInsert = modified;
    g.setIndexFieldNames(ID);
    g.open();

    m_cmer->setObjectName(QStringLiteral("tblCMer"));
    m_cmer->setIndexFieldNames(ID);
    m_cmer->open();
    Table &l = *m_cmerVar;
    l.setObjectName(QStringLiteral("tblCMerVar"));
    l.addCalculatedField(QStringLiteral("DD_VARIANTE"), FieldKind::Alpha, 60);
    // Reads the generators opened above; a link whose generator gives no description shows "...".
    l.events().onCalcFields = [this](Dataset &ds) {
        const QVariant d = m_generatori->lookup(
            ID, {ds.value(QStringLiteral("CT_VARIANTE"))}, QStringLiteral("DD_DESCRIZIONE"));
        ds.setValue(
            QStringLiteral("DD_VARIANTE"), d.isNull() ? QStringLiteral("...") : d.toString());
    };
    l.events().afterEdit = modified;
    l.events().afterInsert = modified;
    l.setIndexFieldNames(QStringLiteral("CT_CMER;CT_VARIANTE"));
    // The links follow the current goods class: its ID is matched with CT_CMER, the leading field
    // of the index set just before.
    l.setMasterSource(m_cmer, ID);
    l.open();
}

TDmVarianti::~TDmVarianti() = default;

QStringList TDmVarianti::CampiAltroTipo(bool generica)
{
    if (generica) {
        return {QStringLiteral("IM_PREZZO_CON"), QStringLiteral("IM_PREZZO_SENZA"),
            QStringLiteral("IM_PREZZO_MOLTO"), QStringLiteral("IM_PREZZO_POCO")};
    }
    return {QStringLiteral("IM_PREZZO"), QStringLiteral("NR_FATT_MOLT")};
}

bool TDmVarianti::AggiornamentoAbilitato() const
{
    // A missing abilitato counts as yes, but without aggiorna there is nothing to run.
    return m_generatore.aggiorna && (!m_generatore.abilitato || m_generatore.abilitato());
}

void TDmVarianti::AggiornaVarianti()
{
    if (!m_generatore.aggiorna)
        return;
    // An exception from the regeneration or the export leaves the flag raised, so the change still
    // counts as pending.
    m_generatore.aggiorna();
    if (m_export.exportTable)
        m_export.exportTable(ExportHooks::Varianti);
    m_modificato = false;
    m_varianti->refresh();
    m_generatori->refresh();
}

void TDmVarianti::CollegaGeneratore(int generatore)
{
    Table &l = *m_cmerVar;
    if (m_cmer->isEmpty())
        return;
    // A link still in edit is settled first, so that the count below works on stored rows.
    l.checkBrowseMode();
    const QString classe = m_cmer->value(ID).toString();
    // Counting the pair by query leaves the link table on its current row and finds a duplicate
    // before any insert starts.
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT COUNT(*) AS QUANTI FROM M_CMER_VAR WHERE "
                                            "CT_CMER = :CMER AND CT_VARIANTE = :VAR"),
        {{QStringLiteral("CMER"), classe}, {QStringLiteral("VAR"), generatore}});
    if (q.next() && q.value(QStringLiteral("QUANTI")).toInt() > 0) {
        // The link exists: the key-violation message, and nothing inserted.
        if (m_prompter) {
            m_prompter->beep();
            m_prompter->showError(TDmUtilsBDE::KeyViolationMessage);
        }
        return;
    }
    l.append();
    l.setValue(QStringLiteral("CT_CMER"), m_cmer->value(ID).toString());
    l.setValue(QStringLiteral("CT_VARIANTE"), generatore);
    try {
        l.post();
    } catch (...) {
        // The row is given up before the exception goes on, so the caller never finds the table
        // still inserting.
        l.cancel();
        throw;
    }
    // A post abandoned by the key-violation handler leaves the row inserting.
    if (l.isEditing())
        l.cancel();
}
