/*
 * Opens the tables the order entry works on, wires the events and computed fields of the order
 * table, and supplies the helpers its operations are built from. A change of the order table comes
 * back through those events to the callbacks of the screen, and ShowRigaDisplay turns the current
 * line into text for the displays. Line numbering rests on m_rowCounter and m_preset, which live
 * in memory and not in the database, so guarded saves and restores them beside the transaction.
 * Lines are read either at the cursor (currentLine) or by SQL on the same table (selectLines),
 * both giving the same Line record.
 */
#include "TDmTouchTables.h"

#include "Catalogue.h"
#include "Database.h"
#include "DatabaseSchema.h"
#include "DbError.h"
#include "DbRow.h"
#include "MemTable.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTablesPrivate.h"
#include "Table.h"
#include "TouchCodeTables.h"
#include "TouchOrderSettings.h"
#include "TouchOrderUi.h"
#include "Transaction.h"

#include <QLocale>
#include <QSqlQuery>
#include <QTimer>

using namespace TouchOrder;

namespace TouchOrder {

// Fifteen significant digits hide the binary rounding of a double: 0.1 + 0.2 is shown as 0.3, and
// a whole quantity such as 2 has no decimals. The decimal sign is that of the default locale.
QString numeroGenerale(double value)
{
    return QLocale().toString(value, 'g', 15);
}

QString importo(double value)
{
    // The options are reset on a local copy, so amounts keep their group separators even when the
    // default locale was set to omit them, and that default stays as it is. 1234.5 gives 1,234.50
    // in an English locale.
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value, 'f', 2);
}

} // namespace TouchOrder

namespace {

// PathFile with its extension replaced by ext (given a leading "." when it lacks one).
QString answerFile(const QString &path, QString ext)
{
    if (!ext.isEmpty() && !ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    const qsizetype slash
        = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // A dot counts as the start of an extension only after the last separator of either style.
    // "out.d/conto" has its dot at 3 and its slash at 5, so nothing is cut and ".ok" is appended;
    // "conto.txt" has no slash (-1), is cut at 5 and becomes "conto.ok".
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? path.left(dot) : path;
    return stem + ext;
}

// The timer is a child of owner and is deleted with it. An interval of 0 or less leaves Qt's
// default of 0, with which a started timer fires on every pass of the event loop, so whoever
// starts such a timer sets its interval first.
QTimer *stoppedTimer(QObject *owner, int intervalMs)
{
    auto *t = new QTimer(owner);
    if (intervalMs > 0)
        t->setInterval(intervalMs);
    t->stop();
    return t;
}

} // namespace

// The order of the steps matters: the settings come first, then the schema of the temporary
// database, since M_COMANDA_TOUCH must exist before it is opened, then the tables, and last the
// work set, which copies the fields of the open order table. Databases are held as pointers,
// lookup, settings and ui as references, so they must outlive this object.
TDmTouchTables::TDmTouchTables(const TouchOrderDatabases &databases, TDmTouchLookup &lookup,
    const TouchOrderSettings &settings, TouchOrderUi &ui, QObject *parent)
    : QObject(parent)
    , m_dbs(databases)
    , m_lookup(lookup)
    , m_settings(settings)
    , m_ui(ui)
{
    // Flags, the receipt driver and its answer files, the timers (all stopped).
    m_displayConfigured = false;
    stampaDocumentoInCorso = false;
    stampaScontrinoInCorso = false;
    m_driverCassa = m_settings.DriverCassa();
    m_secondiAttesaStampa = m_settings.SecondiAttesaStampa();
    m_pathFile = m_settings.PathFile();
    // Both answer files are derived from m_pathFile, which therefore has to be read before them.
    m_fileOk = answerFile(m_pathFile, m_settings.EstensioneFileOk());
    m_fileErr = answerFile(m_pathFile, m_settings.EstensioneFileErr());
    m_timerStampa = stoppedTimer(this, 300);
    m_timerScontrino = stoppedTimer(this, 0);
    m_tmRitornoScontrino = stoppedTimer(this, 0);
    m_tmTimeOut = stoppedTimer(this, 5000);
    m_tmDisplayCliente = stoppedTimer(this, 0);
    m_timerBuoni = stoppedTimer(this, 1500);

    // Settings read once.
    m_cassa = m_settings.Cassa();
    m_stampaDatiPrenotazione = m_settings.StampaDatiPrenotazione();
    m_personalizzazione = m_settings.Personalizzazione();
    m_visualizzaTotaleSubito = m_settings.VisualizzaTotaleSubito();
    m_scriviFileLog = m_settings.ScriviFileLog();
    m_logDir = m_settings.LogDir();
    m_stampaConTimer = m_settings.StampaConTimer();

    // The work table lives in the station's own database; a new one is created empty,
    // an older one gets the tables it lacks.
    if (!m_dbs.temp->hasTable(comandaTable())
        || !m_dbs.temp->hasTable(QStringLiteral("M_COMANDA_SOSPESA")))
        createSchema(*m_dbs.temp, QString::fromLatin1(Alias::Temp));

    // The tables, in their order. A failure here stops the start-up.
    m_gruppi = openTable(m_dbs.touch, "A_GRUPPI", "TtGruppi");
    // Opened after the groups, because openTable passes m_gruppi as the master of this table. The
    // same holds for m_menuD after m_menuT.
    m_elementi = openTable(m_dbs.touch, "A_ELEMENTI", "TtElementi");
    m_params = openTable(m_dbs.touch, "Z_PARAMS", "TtParams");
    m_menuT = openTable(m_dbs.cuvo, "MenuT", "TtMenuT");
    m_menuD = openTable(m_dbs.cuvo, "MenuD", "TtMenuD");
    m_comanda = openTable(m_dbs.temp, "M_COMANDA_TOUCH", "TtMComandaTouch");
    m_cliente = openTable(m_dbs.cuvo, "Cliente", "TtCliente");
    m_badge = openTable(m_dbs.cuvo, "Badge", "TtBadge");
    m_clienti = openTable(m_dbs.cuvo, "Tab_cli", "TtClienti");
    m_ticket = openTable(m_dbs.cuvo, "Tab_tick", "TtTicket");
    m_iva = openTable(m_dbs.cuvo, "T_iva", "TtIva");
    m_cass = openTable(m_dbs.cuvo, "TAB_CASS", "TtTab_Cass");
    m_arti = openTable(m_dbs.cuvo, "Tab_arti", "TtArti");
    m_tavolo = openTable(m_dbs.cuvo, "T_tavolo", "TtTavolo");
    m_varianti = openTable(m_dbs.cuvo, "T_varianti", "TtVarianti");
    m_messaggi = openTable(m_dbs.cuvo, "T_messaggi", "TtMessaggi");

    m_rowCounter = 0;
    m_preset = 0;
    // -1 stands for no last article; line numbers given out by onNewComanda start at 1.
    m_lastArticle = -1;
    buildWorkSet();
}

// Defined here and not in the header, where Table and MemTable are only declared: the unique_ptr
// members need the complete types to delete them.
TDmTouchTables::~TDmTouchTables() = default;

// m_tables owns the table and the returned pointer is only borrowed, valid as long as this object.
// The component name selects the wiring, so a changed name in the constructor would silently open
// the table without its index, computed fields or events. All wiring is done before open.
Table *TDmTouchTables::openTable(Database *db, const char *name, const char *component)
{
    auto table = std::make_unique<Table>(db, QString::fromLatin1(name));
    Table *t = table.get();
    m_tables.push_back(std::move(table));
    const QString c = QString::fromLatin1(component);
    if (c == QLatin1String("TtGruppi")) {
        t->setIndexFieldNames(QStringLiteral("CD_ORDINAMENTO"));
    } else if (c == QLatin1String("TtElementi")) {
        t->setIndexFieldNames(QStringLiteral("CA_GRUPPO;CD_ORDINAMENTO"));
        t->addCalculatedField(QStringLiteral("DD_CATEGORIA"), FieldKind::Alpha, 20);
        t->addCalculatedField(QStringLiteral("DD_DESCRIZIONE"), FieldKind::Alpha, 120);
        // The stored category code is first turned into the element kind, because the look-up
        // expects kinds and not codes. Each calculation of a row costs a look-up in the main
        // database.
        t->events().onCalcFields = [this](Dataset &ds) {
            const int kind
                = GetElementoTipoIndice(ds.value(QStringLiteral("CT_CATEGORIA")).toInt());
            ds.setValue(QStringLiteral("DD_CATEGORIA"), GetElementoTipoNome(kind));
            ds.setValue(QStringLiteral("DD_DESCRIZIONE"),
                m_lookup
                    .GetDescrizioneElemento(kind, ds.value(QStringLiteral("ID_CODELEM")).toString())
                    .toLower());
        };
        t->setMasterSource(m_gruppi, QStringLiteral("ID_CODICE"));
    } else if (c == QLatin1String("TtMenuD")) {
        t->setMasterSource(m_menuT, QStringLiteral("ID"));
    } else if (c == QLatin1String("TtMComandaTouch")) {
        // Parent first, then number: the lines sharing a parent number stand together, in the
        // order of their own numbers. relocate and the work set's primary index use the same pair.
        t->setIndexFieldNames(QStringLiteral("NR_PROGR_PADRE;NR_PROGRESSIVO"));
        t->addCalculatedField(QStringLiteral("IM_PREZZO_TOTALE"), FieldKind::Number);
        // 24 characters hold the two numbers calcComanda joins, at most 11 characters each with
        // the sign.
        t->addCalculatedField(QStringLiteral("KEY_DISPLAY"), FieldKind::Alpha, 24);
        t->events().onCalcFields = [this](Dataset &ds) { calcComanda(ds); };
        t->events().onNewRecord = [this](Dataset &ds) { onNewComanda(ds); };
        // The three screen callbacks stay silent while controls are disabled, so a bulk change
        // under ControlsOff does not call the screen once per row.
        t->events().afterScroll = [this](Dataset &ds) {
            if (!ds.controlsDisabled() && OnComandaScroll)
                OnComandaScroll();
        };
        t->events().afterPost = [this](Dataset &ds) {
            if (!ds.controlsDisabled() && OnComandaPost)
                OnComandaPost();
        };
        t->events().afterDelete = [this](Dataset &ds) {
            if (!ds.controlsDisabled() && OnComandaDelete)
                OnComandaDelete();
        };
        connect(t, &Dataset::dataChanged, this, [this, t] {
            if (t->state() != DatasetState::Browse || t->controlsDisabled() || !OnRigaDisplay)
                return;
            // m_rigaInDisplay limits the clearing to one call. An order empty from the start sends
            // nothing; a line is shown and sets the flag; when the order becomes empty the
            // displays are cleared and the flag falls, so further changes of the empty order send
            // nothing.
            if (!t->isEmpty() || m_rigaInDisplay)
                ShowRigaDisplay(*t);
            m_rigaInDisplay = !t->isEmpty();
        });
    }
    // Opened last, so that the computed fields and handlers are in place for the first rows. The
    // name is recorded only after a successful open.
    t->open();
    m_openedTables << c;
    return t;
}

void TDmTouchTables::buildWorkSet()
{
    // Every field of the order table, RAGGRUPPAMENTO and the regroup's unique index.
    m_workSet = std::make_unique<MemTable>();
    bool hasGroup = false;
    for (const FieldDef &f : m_comanda->fieldDefs()) {
        // Computed fields are skipped: IM_PREZZO_TOTALE and KEY_DISPLAY are not stored in the
        // order table and have no place in a copy of its rows.
        if (f.role != FieldRole::Data)
            continue;
        m_workSet->addField(f.name, f.kind, f.size);
        // The order table may already have this field in any letter case; the check keeps it from
        // being added twice.
        hasGroup
            = hasGroup || f.name.compare(QLatin1String("RAGGRUPPAMENTO"), Qt::CaseInsensitive) == 0;
    }
    if (!hasGroup)
        m_workSet->addField(QStringLiteral("RAGGRUPPAMENTO"), FieldKind::Long);
    m_workSet->addIndex(
        QStringLiteral("PRIMARY"), QStringLiteral("NR_PROGR_PADRE;NR_PROGRESSIVO"), true, true);
    m_workSet->addIndex(QStringLiteral("IDX_RAGGR_PADRE_PROGR"),
        QStringLiteral("RAGGRUPPAMENTO;NR_PROGR_PADRE;NR_PROGRESSIVO"), true);
    m_workSet->addIndex(
        QStringLiteral("IDX_ELEMENTO"), QStringLiteral("ID_ELEMENTO;FT_CATEGORIA;NR_PROGRESSIVO"));
    m_workSet->open();
}

void TDmTouchTables::calcComanda(Dataset &ds)
{
    const int kind = ds.value(QStringLiteral("FT_CATEGORIA")).toInt();
    const double qta = ds.value(QStringLiteral("QTA_ORDINATA")).toDouble();
    const double prezzo = ds.value(QStringLiteral("IM_PREZZO_UNITARIO")).toDouble();
    // Stays null when there is nothing to multiply, so a line without price or quantity has no
    // total instead of 0.
    QVariant totale;
    // A variant's total is its price alone, whatever its quantity: an article of 3 at 2.50 gives
    // 7.50, while a variant of 3 at 0.50 gives 0.50.
    if (kind == GetElementoTipoCodice(2)) {
        if (prezzo != 0)
            totale = prezzo;
    } else if (qta != 0 && prezzo != 0) {
        totale = qta * prezzo;
    }
    ds.setValue(QStringLiteral("IM_PREZZO_TOTALE"), totale);
    ds.setValue(QStringLiteral("KEY_DISPLAY"),
        QString::number(ds.value(QStringLiteral("NR_PROGR_PADRE")).toInt())
            + QString::number(ds.value(QStringLiteral("NR_PROGRESSIVO")).toInt()));
}

void TDmTouchTables::onNewComanda(Dataset &ds)
{
    // m_rowCounter is tested before it is raised, so 0 means the first line of a new order. Moving
    // the increment above this test would keep the welcome lines from ever being sent.
    if (!m_settings.GestioneSale() && m_rowCounter == 0 && !m_visualizzaTotaleSubito
        && m_displayConfigured && OnInitDisplayCliente)
        OnInitDisplayCliente();
    ++m_rowCounter;
    int numero = m_rowCounter;
    if (m_preset != 0) {
        numero = m_preset;
        m_preset = 0;
    }
    ds.setValue(QStringLiteral("NR_PROGRESSIVO"), numero);
}

void TDmTouchTables::SvuotaComanda()
{
    const auto attesa = busy(m_ui);
    {
        // The block ends the suspension of the controls before the counters are reset. If the
        // deletion throws, the counters are not reached and keep the values that belong to the
        // remaining rows.
        ControlsOff off(*m_comanda);
        // A row still being edited is dropped first, so that it is not pending while the rows are
        // deleted.
        if (m_comanda->isEditing())
            m_comanda->cancel();
        m_comanda->deleteAllRecords();
        m_comanda->refresh();
    }
    m_rowCounter = 0;
    m_lookup.RileggiImpostazioni();
    // A number of the emptied order must not lead the next one's merge or insertion.
    m_preset = 0;
    m_lastArticle = -1;
}

void TDmTouchTables::MoveDataSet(Dataset &dataset, int direction)
{
    if (dataset.isEmpty())
        return;
    switch (direction) {
    case 0:
        dataset.first();
        break;
    case 1:
        dataset.next();
        break;
    case 2:
        dataset.prior();
        break;
    case 3:
        dataset.last();
        break;
    default:
        break;
    }
}

// True means the order is empty and the caller may go on. With warn false it is a silent test;
// with warn true the operator also hears and reads why the action is refused.
bool TDmTouchTables::CheckComandaVuota(bool warn)
{
    if (m_comanda->isEmpty())
        return true;
    if (warn) {
        m_ui.Beep();
        m_ui.ShowMessage(TouchMessageKind::Avvertimento,
            QStringLiteral("ATTENZIONE!!! Occorre chiudere la comanda attiva"));
    }
    return false;
}

void TDmTouchTables::ShowRigaDisplay(Dataset &dataset)
{
    // An order left without lines shows none: the last line deleted leaves the displays.
    if (dataset.isEmpty()) {
        if (OnRigaDisplay)
            OnRigaDisplay(1, QString(), QString());
        if (OnDisplayRegistratore)
            OnDisplayRegistratore(QString(), QString());
        return;
    }
    const int code = dataset.value(QStringLiteral("FT_CATEGORIA")).toInt();
    QString descrizione = dataset.value(QStringLiteral("DD_DESCRIZIONE_ELEMENTO")).toString();
    // Variants and messages are stored indented in the order; the first three characters are cut
    // off for the displays. A description of three characters or fewer would come out empty.
    if (code == GetElementoTipoCodice(2) || code == GetElementoTipoCodice(3))
        descrizione = descrizione.mid(3);
    const double qta = dataset.value(QStringLiteral("QTA_ORDINATA")).toDouble();
    const double prezzo = dataset.value(QStringLiteral("IM_PREZZO_UNITARIO")).toDouble();
    // Only a dataset with the computed field follows calcComanda's rule for variants; for others
    // the total is worked out here as quantity by price.
    const double totale = dataset.hasField(QStringLiteral("IM_PREZZO_TOTALE"))
        ? dataset.value(QStringLiteral("IM_PREZZO_TOTALE")).toDouble()
        : qta * prezzo;

    const QString riga1 = GetElementoCodiceSigla(code) + QStringLiteral(": ") + descrizione;
    const QString riga2 = QStringLiteral("Q.tà: ") + (qta != 0 ? numeroGenerale(qta) : QString())
        + QStringLiteral("  Prz: ") + (prezzo != 0 ? importo(prezzo) : QString());
    // Quantity 2 at 1.50 gives "2 X 1.50: 3.00" with a point as decimal sign; quantity 1 gives
    // just "1.50", since the total would repeat the price. Without a price the amount is left out.
    QString registratore;
    if (qta != 0 && qta != 1)
        registratore += numeroGenerale(qta) + QStringLiteral(" X ");
    if (prezzo != 0) {
        registratore += importo(prezzo);
        if (qta != 1)
            registratore += QStringLiteral(": ") + importo(totale);
    }
    if (!OnRigaDisplay)
        return;
    OnRigaDisplay(1, riga1, riga2);
    if (OnDisplayRegistratore)
        OnDisplayRegistratore(descrizione, registratore);
}

void TDmTouchTables::EliminaOperazione(int operazione)
{
    if (operazione == 0)
        return;
    // The seven deletes are committed together, so an operation does not stay half removed. Table
    // names come from the fixed list because a name cannot be a bound parameter; the number is
    // bound.
    Transaction tx(*m_dbs.cuvo);
    for (const char *table : {"Venditat", "Venditad", "M_Varianti", "TempVenditat", "TempVenditad",
             "W_Varianti", "W_Messaggi"}) {
        m_dbs.cuvo->exec(
            QStringLiteral("DELETE FROM %1 WHERE PROGRESSIVO = :OP").arg(QLatin1String(table)),
            {{QStringLiteral("OP"), operazione}});
    }
    tx.commit();
    // Comes after the commit, when the deletion is final. The two W_ tables are deleted from but
    // not flushed.
    for (const char *table : {"Venditat", "Venditad", "M_Varianti", "TempVenditat", "TempVenditad"})
        m_dbs.cuvo->flushTable(QLatin1String(table));
}

// Counterpart of EliminaOperazione for the prova database: three tables in one transaction, with
// no flush afterwards.
void TDmTouchTables::EliminaOperazioneProva(int operazione)
{
    Transaction tx(*m_dbs.prova);
    for (const char *table : {"Venditat", "Venditad", "M_Varianti"}) {
        m_dbs.prova->exec(
            QStringLiteral("DELETE FROM %1 WHERE PROGRESSIVO = :OP").arg(QLatin1String(table)),
            {{QStringLiteral("OP"), operazione}});
    }
    tx.commit();
}

// ---- shared helpers of the operations

bool TDmTouchTables::guarded(const QString &operation, const std::function<void()> &work)
{
    // With a transaction already open this call joins it, and an exception from work passes
    // straight through to the outer guarded call, which undoes everything and reports once. Only
    // the outermost call catches, commits and restores.
    Transaction tx(*m_dbs.temp, Transaction::joinCaller);
    if (tx.joined()) {
        // Part of a larger operation: its failure undoes the whole of it.
        work();
        return true;
    }
    // A rollback restores rows but not members, so the numbering is saved before work can change
    // it. Without this, a failed insert would leave a gap or a stale preset for the next line.
    const int rowCounter = m_rowCounter;
    const int preset = m_preset;
    const int lastArticle = m_lastArticle;
    // The position is remembered only for a stored line; one in edit may have no number in the
    // table to return to.
    const bool hadLine = !m_comanda->isEmpty() && !m_comanda->isEditing();
    const int padre = hadLine ? m_comanda->value(QStringLiteral("NR_PROGR_PADRE")).toInt() : 0;
    const int numero = hadLine ? m_comanda->value(QStringLiteral("NR_PROGRESSIVO")).toInt() : 0;
    try {
        work();
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        const QString detail = QString::fromUtf8(e.what());
        // The failure reported is the one above; one of the clean-ups after it that fails
        // as well goes to the log.
        const auto cleanUp = [&operation](const char *step, const auto &work) {
            // Each clean-up catches its own failure, so a failed rollback neither stops the steps
            // after it nor replaces the error shown to the operator.
            try {
                work();
            } catch (const std::exception &c) {
                qWarning("%s: %s non riuscito: %s", qUtf8Printable(operation), step, c.what());
            }
        };
        // The sequence is needed: the pending edit is dropped, the transaction undone, the
        // numbering restored, and only then are the rows read again and the cursor put back on its
        // line.
        cleanUp("annullamento della riga", [&] {
            if (m_comanda->isEditing())
                m_comanda->cancel();
        });
        cleanUp("annullamento della transazione", [&] { tx.rollback(); });
        m_rowCounter = rowCounter;
        m_preset = preset;
        m_lastArticle = lastArticle;
        cleanUp("rilettura della comanda", [&] {
            refreshComanda();
            if (hadLine)
                relocate(padre, numero);
        });
        // Shown last, when the clean-up has run and the order has been read again.
        reportFailure(operation, detail);
        return false;
    }
}

void TDmTouchTables::reportFailure(const QString &operation, const QString &detail)
{
    // Both texts go through one arg call, which replaces them in a single pass: a "%1" or "%2"
    // inside the error detail is left as it is.
    m_ui.ShowMessage(TouchMessageKind::Errore,
        QStringLiteral("Errore in TDmTouchTables.%1: la comanda non è stata modificata.\n\r%2")
            .arg(operation, detail));
}

void TDmTouchTables::refreshComanda()
{
    // Keeps the scroll callback from running for the cursor moves of the refresh.
    ControlsOff off(*m_comanda);
    m_comanda->refresh();
}

void TDmTouchTables::relocate(int padre, int numero)
{
    // The result is not checked; a caller that must stand on the line has to verify it itself.
    m_comanda->locate(QStringLiteral("NR_PROGR_PADRE;NR_PROGRESSIVO"), {padre, numero});
}

// Reads the stored rows by SQL, so the cursor of the order table does not move. where and order
// are put into the statement as text: pass fixed SQL there and the values through params. An empty
// order sorts by parent and number, as the table does.
std::vector<TDmTouchTables::Line> TDmTouchTables::selectLines(
    const QString &where, const QVariantMap &params, const QString &order)
{
    QString sql = QStringLiteral(
        "SELECT NR_PROGRESSIVO, NR_PROGR_PADRE, ID_ELEMENTO, DD_DESCRIZIONE_ELEMENTO, "
        "QTA_ORDINATA, IM_PREZZO_UNITARIO, FT_CATEGORIA, FL_FIGLIO, FL_RECORDESPORTATO, "
        "PC_IVA, NR_LIVELLO, NR_FATT_MOLT, CT_CAMERIERE FROM M_COMANDA_TOUCH");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ")
        + (order.isEmpty() ? QStringLiteral("NR_PROGR_PADRE, NR_PROGRESSIVO") : order);
    // q refers to the query inside st, so st has to stay alive until the loop ends.
    Database::Statement st = m_dbs.temp->execCached(sql, params);
    QSqlQuery &q = st.query();
    std::vector<Line> out;
    const DbRow row(q);
    while (q.next()) {
        Line l;
        l.numero = row.value(QStringLiteral("NR_PROGRESSIVO")).toInt();
        l.padre = row.value(QStringLiteral("NR_PROGR_PADRE")).toInt();
        l.id = row.value(QStringLiteral("ID_ELEMENTO")).toString();
        l.descrizione = row.value(QStringLiteral("DD_DESCRIZIONE_ELEMENTO")).toString();
        l.qta = row.value(QStringLiteral("QTA_ORDINATA")).toDouble();
        l.prezzo = row.value(QStringLiteral("IM_PREZZO_UNITARIO")).toDouble();
        l.categoria = row.value(QStringLiteral("FT_CATEGORIA")).toInt();
        l.figlio = row.value(QStringLiteral("FL_FIGLIO")).toString();
        l.esportato = row.value(QStringLiteral("FL_RECORDESPORTATO")).toString();
        l.iva = row.value(QStringLiteral("PC_IVA")).toDouble();
        l.livello = row.value(QStringLiteral("NR_LIVELLO")).toInt();
        l.fattMolt = row.value(QStringLiteral("NR_FATT_MOLT")).toDouble();
        l.cameriere = row.value(QStringLiteral("CT_CAMERIERE")).toInt();
        l.valid = true;
        out.push_back(l);
    }
    return out;
}

// Takes the same thirteen values as selectLines; a field added to Line belongs in both. On an
// empty order the Line is returned without valid being set, so callers test valid before using the
// numbers.
TDmTouchTables::Line TDmTouchTables::currentLine() const
{
    Line l;
    Table &t = *m_comanda;
    if (t.isEmpty())
        return l;
    l.numero = t.value(QStringLiteral("NR_PROGRESSIVO")).toInt();
    l.padre = t.value(QStringLiteral("NR_PROGR_PADRE")).toInt();
    l.id = t.value(QStringLiteral("ID_ELEMENTO")).toString();
    l.descrizione = t.value(QStringLiteral("DD_DESCRIZIONE_ELEMENTO")).toString();
    l.qta = t.value(QStringLiteral("QTA_ORDINATA")).toDouble();
    l.prezzo = t.value(QStringLiteral("IM_PREZZO_UNITARIO")).toDouble();
    l.categoria = t.value(QStringLiteral("FT_CATEGORIA")).toInt();
    l.figlio = t.value(QStringLiteral("FL_FIGLIO")).toString();
    l.esportato = t.value(QStringLiteral("FL_RECORDESPORTATO")).toString();
    l.iva = t.value(QStringLiteral("PC_IVA")).toDouble();
    l.livello = t.value(QStringLiteral("NR_LIVELLO")).toInt();
    l.fattMolt = t.value(QStringLiteral("NR_FATT_MOLT")).toDouble();
    l.cameriere = t.value(QStringLiteral("CT_CAMERIERE")).toInt();
    l.valid = true;
    return l;
}

// line must not be null and is written only when a row is found; otherwise it keeps its content.
// Should several rows have the number, the one with the lowest parent is taken.
bool TDmTouchTables::lineByNumber(int number, Line *line)
{
    const auto lines
        = selectLines(QStringLiteral("NR_PROGRESSIVO = :N"), {{QStringLiteral("N"), number}}, {});
    if (lines.empty())
        return false;
    *line = lines.front();
    return true;
}

ModalResult TDmTouchTables::Messaggio(TouchMessageKind kind, const QString &text)
{
    return m_ui.ShowMessage(kind, text);
}
