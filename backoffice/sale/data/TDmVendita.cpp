#include "TDmVendita.h"

#include "Database.h"
#include "DatasetHelpers.h"
#include "DbError.h"
#include "Table.h"
#include "Transaction.h"

#include <QSqlQuery>

namespace {
const QStringList kTabelleAperte = {QStringLiteral("TEMPVENDITAT"), QStringLiteral("TEMPVENDITAD"),
    QStringLiteral("W_MESSAGGI"), QStringLiteral("W_VARIANTI")};
const QStringList kTabelleRiga
    = {QStringLiteral("W_VARIANTI"), QStringLiteral("W_MESSAGGI"), QStringLiteral("M_VARIANTI")};

// Controls of a dataset disabled for the length of a scope.
class ControlsOff {
public:
    explicit ControlsOff(Dataset &ds)
        : m_ds(ds)
    {
        m_ds.disableControls();
    }
    ~ControlsOff() { m_ds.enableControls(); }
    ControlsOff(const ControlsOff &) = delete;
    ControlsOff &operator=(const ControlsOff &) = delete;

private:
    Dataset &m_ds;
};
} // namespace

TDmVendita::TDmVendita(Database *db, Settings settings, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_contoPers(std::make_unique<Database>(db->session()))
    , m_settings(settings)
{
    if (!m_db)
        throw DbError(QStringLiteral("TDmVendita: nessun database"));
    m_contoPers->open(m_db->params());
    m_ttWVarianti = new Table(m_db, QStringLiteral("W_Varianti"), this);
    m_ttWVarianti->setIndexFieldNames(QStringLiteral("PROGRESSIVO;FRAZIONAMENTO;RIGA;ID_VARIANTE"));
    // Opened on no operation: the table holds every till's open orders.
    FiltraChiave(*m_ttWVarianti, {QStringLiteral("PROGRESSIVO")}, {-1});
    m_ttWVarianti->open();
    m_ttWVariantiScalare = new Table(m_contoPers.get(), QStringLiteral("W_Varianti"), this);
    m_ttWVariantiScalare->setIndexFieldNames(QStringLiteral("PROGRESSIVO;FRAZIONAMENTO;RIGA"));
    FiltraChiave(*m_ttWVariantiScalare, {QStringLiteral("PROGRESSIVO")}, {-1});
    m_ttWVariantiScalare->open();
    m_ttWVariantiScalare->events().beforePost = [](Dataset &ds) { StampAudit(ds); };
}

TDmVendita::~TDmVendita() = default;

void TDmVendita::FiltraChiave(Table &t, const QStringList &campi, const QList<int> &valori)
{
    QStringList termini;
    for (qsizetype i = 0; i < campi.size() && i < valori.size(); ++i)
        termini << campi.at(i) + QStringLiteral(" = ") + QString::number(valori.at(i));
    t.setFilter(termini.join(QStringLiteral(" AND ")));
    t.setFiltered(true);
}

QVariant TDmVendita::scalar(const QString &sql, const QVariantMap &params) const
{
    QSqlQuery q = m_db->exec(sql, params);
    return q.next() ? q.value(QStringLiteral("V")) : QVariant();
}

QVariant TDmVendita::cliente(const QString &field) const
{
    // field: one of this module's own column names.
    QSqlQuery r = m_db->exec(QStringLiteral("SELECT %1 AS V FROM Cliente WHERE ID = 1").arg(field));
    return r.next() ? r.value(QStringLiteral("V")) : QVariant();
}

// Tables and orders.

bool TDmVendita::TavoloInComanda(int tavolo)
{
    return scalar(QStringLiteral("SELECT COUNT(*) AS V FROM TempVenditat WHERE NTAVOLO = :T"),
               {{QStringLiteral("T"), tavolo}})
               .toInt()
        > 0;
}

void TDmVendita::GetIdOpTavolo(int tavolo, int &progressivo, int &frazionamento)
{
    progressivo = 0;
    frazionamento = 0;
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT PROGRESSIVO, FRAZIONAMENTO FROM TempVenditat "
                                            "WHERE NTAVOLO = :T ORDER BY PROGRESSIVO DESC, "
                                            "FRAZIONAMENTO DESC"),
        {{QStringLiteral("T"), tavolo}});
    if (q.next()) {
        progressivo = q.value(QStringLiteral("PROGRESSIVO")).toInt();
        frazionamento = q.value(QStringLiteral("FRAZIONAMENTO")).toInt();
    }
}

void TDmVendita::GetOpTavolo(int tavolo, int &progressivo, int &frazionamento)
{
    progressivo = -1;
    frazionamento = -1;
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT NR_OP_PROGRESSIVO, NR_OP_FRAZIONAMENTO FROM "
                                            "T_tavolo WHERE ID = :T"),
        {{QStringLiteral("T"), tavolo}});
    if (q.next()) {
        progressivo = q.value(QStringLiteral("NR_OP_PROGRESSIVO")).toInt();
        frazionamento = q.value(QStringLiteral("NR_OP_FRAZIONAMENTO")).toInt();
    }
}

TableState TDmVendita::OccupaTavolo(int tavolo, int &coperti)
{
    coperti = 0;
    int progressivo = 0, frazionamento = 0;
    GetIdOpTavolo(tavolo, progressivo, frazionamento);
    if (!ComandaConRighe(progressivo))
        return TableState::Tutti;
    const TableState stato = ArticoliFineInComanda() ? TableState::Fine : TableState::Comanda;
    coperti = GetNrCopertiComanda(progressivo, 0);
    m_db->exec(QStringLiteral("UPDATE T_tavolo SET NR_OP_PROGRESSIVO = :P, NR_OP_FRAZIONAMENTO = "
                              ":F, FL_STATO = :S, NR_COPERTI = :C WHERE ID = :T"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
            {QStringLiteral("S"), TableStateText(stato)}, {QStringLiteral("C"), coperti},
            {QStringLiteral("T"), tavolo}});
    return stato;
}

TableState TDmVendita::LiberaTavolo(int tavolo, int &coperti)
{
    coperti = 0;
    const TableState stato = TavoloUnito(tavolo) ? TableState::Unito : TableState::Libero;
    m_db->exec(QStringLiteral("UPDATE T_tavolo SET NR_OP_PROGRESSIVO = NULL, NR_OP_FRAZIONAMENTO "
                              "= NULL, NR_COPERTI = NULL, FL_STATO = :S WHERE ID = :T"),
        {{QStringLiteral("S"), TableStateText(stato)}, {QStringLiteral("T"), tavolo}});
    return stato;
}

bool TDmVendita::TavoloUnito(int tavolo)
{
    return scalar(QStringLiteral("SELECT FL_STATO AS V FROM T_tavolo WHERE ID = :T"),
               {{QStringLiteral("T"), tavolo}})
               .toString()
        == QLatin1String("U");
}

bool TDmVendita::ComandaConRighe(int progressivo)
{
    m_articoliComanda.clear();
    QSqlQuery q
        = m_db->exec(QStringLiteral("SELECT ARTICOLO FROM TempVenditad WHERE PROGRESSIVO = :P"),
            {{QStringLiteral("P"), progressivo}});
    while (q.next())
        m_articoliComanda << q.value(QStringLiteral("ARTICOLO")).toInt();
    return !m_articoliComanda.isEmpty();
}

bool TDmVendita::ArticoliFineInComanda()
{
    if (m_articoliComanda.isEmpty())
        return false;
    // One look-up of the flagged articles among the order's own.
    QStringList marks;
    QVariantMap params;
    for (int i = 0; i < m_articoliComanda.size(); ++i) {
        const QString name = QStringLiteral("A%1").arg(i);
        marks << QLatin1Char(':') + name;
        params.insert(name, m_articoliComanda.at(i));
    }
    return scalar(
               QStringLiteral("SELECT COUNT(*) AS V FROM TAB_ARTI WHERE FLAGLT = 'S' AND ID IN (")
                   + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
               params)
               .toInt()
        > 0;
}

QString TDmVendita::GetFlagLTArticolo(int articolo)
{
    return scalar(QStringLiteral("SELECT FLAGLT AS V FROM TAB_ARTI WHERE ID = :A"),
        {{QStringLiteral("A"), articolo}})
        .toString();
}

bool TDmVendita::EsistonoComandeAperte()
{
    return scalar(QStringLiteral(
                      "SELECT COUNT(*) AS V FROM T_tavolo WHERE FL_STATO = 'C' OR FL_STATO = 'T'"),
               {})
               .toInt()
        > 0;
}

void TDmVendita::RipristinaSale()
{
    Transaction tx(*m_db, Transaction::joinCaller);
    DefaultTavoli();
    for (const QString &t : kTabelleAperte)
        DeleteComandeAperte(t);
    tx.commit();
}

void TDmVendita::DefaultTavoli()
{
    m_db->exec(QStringLiteral(
        "UPDATE T_tavolo SET FL_STATO = 'L', NR_OP_PROGRESSIVO = NULL, NR_OP_FRAZIONAMENTO = NULL, "
        "NR_POSTI_UNIONE = NULL, ID_TAVOLO_UNIONE = NULL, NR_COPERTI = NULL, DT_STATO = NULL, "
        "DT_OCCUPATO = NULL, ID_OPERATORE = NULL"));
}

void TDmVendita::deleteFrom(Database &db, const QString &tabella, const QStringList &allowed,
    const QString &where, const QVariantMap &params)
{
    // Only the module's own tables: the name goes into the statement as it stands.
    const qsizetype known = allowed.indexOf(tabella.toUpper());
    if (known < 0)
        throw DbError(QStringLiteral("Tabella \"%1\" non ammessa").arg(tabella));
    QString text = QStringLiteral("DELETE FROM ") + allowed.at(known);
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    db.exec(text, params);
}

void TDmVendita::DeleteComandeAperte(const QString &tabella)
{
    deleteFrom(*m_db, tabella, kTabelleAperte, {}, {});
}

void TDmVendita::DeleteTemp(const QString &tabella, int progressivo)
{
    deleteFrom(*m_db, tabella, kTabelleAperte, QStringLiteral("PROGRESSIVO = :P"),
        {{QStringLiteral("P"), progressivo}});
}

int TDmVendita::GetDocumentiStampati(int progressivo)
{
    return scalar(QStringLiteral("SELECT COUNT(*) AS V FROM TempVenditat WHERE PROGRESSIVO = :P "
                                 "AND FRAZIONAMENTO > 0 AND DOCUMENTOSTAMPATO = 'S' AND "
                                 "(TIPODOCUMENTO IS NULL OR TIPODOCUMENTO <> 'CP')"),
        {{QStringLiteral("P"), progressivo}})
        .toInt();
}

int TDmVendita::GetNrRecordDaEsportare(int progressivo, int frazionamento)
{
    return scalar(QStringLiteral("SELECT COUNT(*) AS V FROM TempVenditad WHERE PROGRESSIVO = :P "
                                 "AND FRAZIONAMENTO = :F AND FL_RECORDESPORTATO = 'N'"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}})
        .toInt();
}

int TDmVendita::GetNrCopertiComanda(int progressivo, int frazionamento)
{
    const int coperto = GetCodiceCoperto();
    int n = 0;
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT ARTICOLO, QTAORDINATA FROM TempVenditad WHERE "
                                            "PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}});
    while (q.next()) {
        if (q.value(QStringLiteral("ARTICOLO")).toInt() == coperto)
            n += int(q.value(QStringLiteral("QTAORDINATA")).toDouble());
    }
    return n;
}

int TDmVendita::GetNrCopertiConto(int progressivo, int frazionamento)
{
    const int coperto = GetCodiceCoperto();
    Table t(m_db, QStringLiteral("TempVenditad"));
    t.setIndexFieldNames(QStringLiteral("PROGRESSIVO;FRAZIONAMENTO;RIGA"));
    FiltraChiave(t, {QStringLiteral("PROGRESSIVO"), QStringLiteral("FRAZIONAMENTO")},
        {progressivo, frazionamento});
    t.open();
    int n = 0;
    for (t.first(); !t.eof(); t.next()) {
        if (t.value(QStringLiteral("ARTICOLO")).toInt() == coperto)
            n += int(t.value(QStringLiteral("QTAORDINATA")).toDouble());
    }
    return n;
}

QString TDmVendita::GetMenuBadge(int badge)
{
    return scalar(QStringLiteral("SELECT ID_MENU AS V FROM Badge WHERE BADGE = :B"),
        {{QStringLiteral("B"), badge}})
        .toString();
}

QString TDmVendita::GetIdTavoloCompleto(int tavolo)
{
    const QString alternativo = scalar(
        QStringLiteral("SELECT ID_ALTERNATIVO AS V FROM T_tavolo WHERE ID = :T"),
        {{QStringLiteral("T"),
            tavolo}}).toString();
    return alternativo.isEmpty() ? QString::number(tavolo)
                                 : QString::number(tavolo) + QLatin1Char('/') + alternativo;
}

QString TDmVendita::DecodificaCodice(const QString &tabella, const QString &codice)
{
    static const QStringList tabelle = {QStringLiteral("MenuT"), QStringLiteral("LegameCM"),
        QStringLiteral("T_operatore"), QStringLiteral("Tab_cli")};
    const qsizetype i = tabelle.indexOf(tabella);
    const QString vuoto = QStringLiteral("....");
    if (i < 0 || codice.trimmed().isEmpty() || codice.trimmed() == QLatin1String("0"))
        return vuoto;
    // T_operatore and Tab_cli are keyed by number, the other two by text.
    const QVariant chiave
        = i >= 2 ? QVariant(codice.trimmed().toInt()) : QVariant(codice.trimmed());
    const QVariant d = scalar(QStringLiteral("SELECT DESCRIZIONE AS V FROM ") + tabelle.at(i)
            + QStringLiteral(" WHERE ID = :ID"),
        {{QStringLiteral("ID"), chiave}});
    return d.isValid() ? d.toString().toLower() : vuoto;
}

QString TDmVendita::CodiceSuperiore(const QString &gruppo)
{
    QString c = gruppo;
    bool ok = false;
    const qlonglong n = c.toLongLong(&ok);
    if (!ok || c.size() < 6 || n == 0)
        return c;
    if (n % 100 == 0)
        c.replace(4, 2, QStringLiteral("99"));
    if (n % 10000 == 0)
        c.replace(2, 2, QStringLiteral("99"));
    return c;
}

QList<QPair<int, QString>> TDmVendita::ArticoliCategoria(
    const QString &legame, QString &descrizione)
{
    QList<QPair<int, QString>> articoli;
    descrizione.clear();
    QSqlQuery l = m_db->exec(
        QStringLiteral("SELECT DESCRIZIONE, CLASSMERCEOLOGICA FROM LegameCM WHERE ID = :ID"),
        {{QStringLiteral("ID"), legame}});
    if (!l.next())
        return articoli;
    descrizione = l.value(QStringLiteral("DESCRIZIONE")).toString();
    const QString gruppo = l.value(QStringLiteral("CLASSMERCEOLOGICA")).toString();
    if (gruppo.isEmpty())
        return articoli;
    QSqlQuery a = m_db->exec(
        QStringLiteral("SELECT ID, DESCRIZIONE FROM TAB_ARTI WHERE CLASSMERCEOLOGICA >= :DA AND "
                       "CLASSMERCEOLOGICA <= :A ORDER BY CLASSMERCEOLOGICA, ID"),
        {{QStringLiteral("DA"), gruppo},
            {QStringLiteral("A"), CodiceSuperiore(gruppo) + QChar(127)}});
    while (a.next())
        articoli.append({a.value(QStringLiteral("ID")).toInt(),
            a.value(QStringLiteral("DESCRIZIONE")).toString()});
    return articoli;
}

bool TDmVendita::EsisteVenditaChiusa(int progressivo, int frazionamento)
{
    return scalar(QStringLiteral("SELECT COUNT(*) AS V FROM Venditat WHERE PROGRESSIVO = :P AND "
                                 "FRAZIONAMENTO = :F"),
               {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}})
               .toInt()
        > 0;
}

int TDmVendita::UltimaOpStampataCassa(int cassa)
{
    return scalar(QStringLiteral("SELECT MAX(PROGRESSIVO) AS V FROM Venditat WHERE "
                                 "DOCUMENTOSTAMPATO = 'S' AND CASSA = :C"),
        {{QStringLiteral("C"), cassa}})
        .toInt();
}

// Venue flags.

bool TDmVendita::MostraVariantiMessaggi()
{
    return cliente(QStringLiteral("FL_NASCONDIVARMESS")).toString() == QLatin1String("N");
}

bool TDmVendita::EsportaComandaAbilitata()
{
    return cliente(QStringLiteral("FL_ESPORTACOMANDA")).toString() == QLatin1String("S");
}

int TDmVendita::GetCodiceCoperto()
{
    return cliente(QStringLiteral("CODICECOPERTO")).toInt();
}

int TDmVendita::GetClienteVenditaBanco()
{
    return cliente(QStringLiteral("CLIENTEVENDITABANCO")).toInt();
}

double TDmVendita::GetMaggiorazioneServizio()
{
    return cliente(QStringLiteral("PC_MAGG_SERVIZIO")).toDouble();
}

// Look-ups by ID.

namespace {
QString lookupSql(const char *field, const char *table)
{
    return QStringLiteral("SELECT %1 AS V FROM %2 WHERE ID = :ID")
        .arg(QLatin1String(field), QLatin1String(table));
}
} // namespace

bool TDmVendita::EsisteArticolo(int id)
{
    return scalar(lookupSql("ID", "TAB_ARTI"), {{QStringLiteral("ID"), id}}).isValid();
}

bool TDmVendita::EsisteVariante(int id)
{
    return scalar(lookupSql("ID", "T_varianti"), {{QStringLiteral("ID"), id}}).isValid();
}

bool TDmVendita::EsisteMessaggio(int id)
{
    return scalar(lookupSql("ID", "T_messaggi"), {{QStringLiteral("ID"), id}}).isValid();
}

QString TDmVendita::GetDescrizioneArticolo(int id)
{
    return scalar(lookupSql("DESCRIZIONE", "TAB_ARTI"), {{QStringLiteral("ID"), id}}).toString();
}

QString TDmVendita::GetDescrizioneVariante(int id)
{
    return scalar(lookupSql("DESCRIZIONE", "T_varianti"), {{QStringLiteral("ID"), id}}).toString();
}

QString TDmVendita::GetDescrizioneMessaggio(int id)
{
    return scalar(lookupSql("DESCRIZIONE", "T_messaggi"), {{QStringLiteral("ID"), id}}).toString();
}

double TDmVendita::GetPrezzoVariante(int id)
{
    return scalar(lookupSql("PREZZO", "T_varianti"), {{QStringLiteral("ID"), id}}).toDouble();
}

bool TDmVendita::IsModificabile(const QString &tabella, int id)
{
    const char *table = tabella.compare(QLatin1String("T_messaggi"), Qt::CaseInsensitive) == 0
        ? "T_messaggi"
        : "T_varianti";
    return scalar(lookupSql("FL_MODIFICABILE", table), {{QStringLiteral("ID"), id}}).toString()
        == QLatin1String("S");
}

bool TDmVendita::ArticoloModificabile(int id)
{
    return scalar(lookupSql("FL_MODIFICABILE", "TAB_ARTI"), {{QStringLiteral("ID"), id}}).toString()
        == QLatin1String("S");
}

bool TDmVendita::PrezzoRigaVariato(int progressivo, int frazionamento, int riga)
{
    return scalar(QStringLiteral("SELECT FL_PREZZOVARIATO AS V FROM TempVenditad WHERE "
                                 "PROGRESSIVO = :P AND FRAZIONAMENTO = :F AND RIGA = :R"),
               {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
                   {QStringLiteral("R"), riga}})
               .toString()
        == QLatin1String("S");
}

bool TDmVendita::PrezzoVarianteVariato(int progressivo, int frazionamento, int riga, int variante)
{
    return scalar(QStringLiteral("SELECT FL_PREZZOVARIATO AS V FROM W_Varianti WHERE PROGRESSIVO = "
                                 ":P AND FRAZIONAMENTO = :F AND RIGA = :R AND ID_VARIANTE = :I"),
               {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
                   {QStringLiteral("R"), riga}, {QStringLiteral("I"), variante}})
               .toString()
        == QLatin1String("S");
}

bool TDmVendita::EsisteVarianteRiga(int progressivo, int frazionamento, int riga, int variante)
{
    // Read on the second connection: the sale form's pending rows count too.
    QSqlQuery q = m_contoPers->exec(
        QStringLiteral("SELECT COUNT(*) AS V FROM W_Varianti WHERE PROGRESSIVO = :P AND "
                       "FRAZIONAMENTO = :F AND RIGA = :R AND ID_VARIANTE = :I"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
            {QStringLiteral("R"), riga}, {QStringLiteral("I"), variante}});
    return q.next() && q.value(QStringLiteral("V")).toInt() > 0;
}

bool TDmVendita::EsisteMessaggioRiga(int progressivo, int frazionamento, int riga, int messaggio)
{
    QSqlQuery q = m_contoPers->exec(
        QStringLiteral("SELECT COUNT(*) AS V FROM W_Messaggi WHERE PROGRESSIVO = :P AND "
                       "FRAZIONAMENTO = :F AND RIGA = :R AND ID_MESSAGGIO = :I"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
            {QStringLiteral("R"), riga}, {QStringLiteral("I"), messaggio}});
    return q.next() && q.value(QStringLiteral("V")).toInt() > 0;
}

// Writers on a row the caller holds.

void TDmVendita::SetDescrizioneArticolo(Dataset &ds)
{
    ControlsOff off(ds);
    ds.setValue(QStringLiteral("DESCRIZIONE"),
        GetDescrizioneArticolo(ds.value(QStringLiteral("ARTICOLO")).toInt()));
}

void TDmVendita::SetDescrizioneVariante(Dataset &ds)
{
    ControlsOff off(ds);
    ds.setValue(QStringLiteral("DESCRIZIONE"),
        GetDescrizioneVariante(ds.value(QStringLiteral("ID_VARIANTE")).toInt()));
}

void TDmVendita::SetDescrizioneMessaggio(Dataset &ds)
{
    ControlsOff off(ds);
    ds.setValue(QStringLiteral("DESCRIZIONE"),
        GetDescrizioneMessaggio(ds.value(QStringLiteral("ID_MESSAGGIO")).toInt()));
}

void TDmVendita::SetPrezzoVariante(Dataset &ds)
{
    ControlsOff off(ds);
    ds.setValue(QStringLiteral("PREZZO"),
        GetPrezzoVariante(ds.value(QStringLiteral("ID_VARIANTE")).toInt()));
}

void TDmVendita::SetPrezzoVariato(Dataset &ds)
{
    SetFlagPrezzoVariato(ds, QStringLiteral("S"));
}

void TDmVendita::SetFlagPrezzoVariato(Dataset &ds, const QString &flag)
{
    ControlsOff off(ds);
    ds.setValue(QStringLiteral("FL_PREZZOVARIATO"), flag);
}

void TDmVendita::SetIdVariante(Dataset &ds, int id)
{
    if (ds.state() == DatasetState::Browse && !ds.isEmpty())
        EditIfBrowse(ds);
    else
        InsertIfBrowse(ds);
    ds.setValue(QStringLiteral("ID_VARIANTE"), id);
}

void TDmVendita::SetIdMessaggio(Dataset &ds, int id)
{
    if (ds.state() == DatasetState::Browse && !ds.isEmpty())
        EditIfBrowse(ds);
    else
        InsertIfBrowse(ds);
    ds.setValue(QStringLiteral("ID_MESSAGGIO"), id);
}

void TDmVendita::SetChiaveRiga(Dataset &ds, int progressivo, int frazionamento, int riga)
{
    ds.setValue(QStringLiteral("PROGRESSIVO"), progressivo);
    ds.setValue(QStringLiteral("FRAZIONAMENTO"), frazionamento);
    ds.setValue(QStringLiteral("RIGA"), riga);
}

void TDmVendita::SetFlagVariantiMessaggi(Dataset &ds, const QString &flag)
{
    EditIfBrowse(ds);
    ds.setValue(QStringLiteral("FL_VARIANTIMESSAGGI"), flag);
    PostIfEditing(ds);
}

void TDmVendita::AggiornaPrezzoRiga(
    Dataset &ds, int progressivo, int frazionamento, int riga, int listino, int articolo)
{
    const double prezzo = GetTotaleVariantiRiga(progressivo, frazionamento, riga)
        + GetPrezzoArticoloCliente(listino, articolo);
    if (prezzo == ds.value(QStringLiteral("PREZZOUNITARIO")).toDouble())
        return;
    ControlsOff off(ds);
    EditIfBrowse(ds);
    ds.setValue(QStringLiteral("PREZZOUNITARIO"), prezzo);
    PostIfEditing(ds);
}

// Variants of a line and of a part.

void TDmVendita::FiltraVariantiRiga(int progressivo, int frazionamento, int riga)
{
    FiltraChiave(*m_ttWVarianti,
        {QStringLiteral("PROGRESSIVO"), QStringLiteral("FRAZIONAMENTO"), QStringLiteral("RIGA")},
        {progressivo, frazionamento, riga});
    m_ttWVarianti->refresh();
    m_ttWVarianti->first();
}

void TDmVendita::FiltraVariantiConto(int progressivo, int frazionamento)
{
    FiltraChiave(*m_ttWVarianti, {QStringLiteral("PROGRESSIVO"), QStringLiteral("FRAZIONAMENTO")},
        {progressivo, frazionamento});
    m_ttWVarianti->refresh();
    m_ttWVarianti->first();
}

double TDmVendita::GetTotaleVariantiRiga(int progressivo, int frazionamento, int riga)
{
    // Summed on the second connection, which holds the sale form's rows.
    QSqlQuery q = m_contoPers->exec(
        QStringLiteral("SELECT SUM(PREZZO) AS V FROM W_Varianti WHERE PROGRESSIVO = :P AND "
                       "FRAZIONAMENTO = :F AND RIGA = :R"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
            {QStringLiteral("R"), riga}});
    return q.next() ? q.value(QStringLiteral("V")).toDouble() : 0.0;
}

void TDmVendita::CopiaVariantiScalare(
    int fraz, int riga, int frazSorg, int rigaSorg, int progressivo)
{
    QSqlQuery q = m_contoPers->exec(
        QStringLiteral(
            "SELECT ID_VARIANTE, DESCRIZIONE, PREZZO FROM W_Varianti WHERE "
            "PROGRESSIVO = :P AND FRAZIONAMENTO = :F AND RIGA = :R ORDER BY ID_VARIANTE"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazSorg},
            {QStringLiteral("R"), rigaSorg}});
    struct V {
        QVariant id, descrizione, prezzo;
    };
    QList<V> varianti;
    while (q.next())
        varianti.append({q.value(QStringLiteral("ID_VARIANTE")),
            q.value(QStringLiteral("DESCRIZIONE")), q.value(QStringLiteral("PREZZO"))});
    if (varianti.isEmpty())
        return;
    Transaction tx(*m_contoPers, Transaction::joinCaller);
    Table &t = *m_ttWVariantiScalare;
    for (const V &v : varianti) {
        t.append();
        t.setValue(QStringLiteral("PROGRESSIVO"), progressivo);
        t.setValue(QStringLiteral("FRAZIONAMENTO"), fraz);
        t.setValue(QStringLiteral("RIGA"), riga);
        t.setValue(QStringLiteral("ID_VARIANTE"), v.id);
        t.setValue(QStringLiteral("DESCRIZIONE"), v.descrizione);
        t.setValue(QStringLiteral("PREZZO"), v.prezzo);
        try {
            t.post();
        } catch (...) {
            t.cancel();
            throw;
        }
    }
    tx.commit();
}

void TDmVendita::DeleteVariantiMessaggi(
    const QString &tabella, int progressivo, int frazionamento, int riga)
{
    deleteFrom(*m_contoPers, tabella, kTabelleRiga,
        QStringLiteral("PROGRESSIVO = :P AND FRAZIONAMENTO = :F AND RIGA = :R"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
            {QStringLiteral("R"), riga}});
}

void TDmVendita::DeleteVariantiMessaggiConteggi(
    const QString &tabella, int progressivo, int frazionamento)
{
    deleteFrom(*m_contoPers, tabella, kTabelleRiga,
        QStringLiteral("PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}});
}

double TDmVendita::GetPrezzoArticoloCliente(int listino, int articolo)
{
    if (m_settings.utilizzoPrezzoSt)
        return scalar(lookupSql("PREZZOSTANDARD", "TAB_ARTI"), {{QStringLiteral("ID"), articolo}})
            .toDouble();
    return scalar(QStringLiteral("SELECT PREZZO AS V FROM ArtCli WHERE IDART = :A AND IDCLI = :L"),
        {{QStringLiteral("A"), articolo}, {QStringLiteral("L"), listino}})
        .toDouble();
}
