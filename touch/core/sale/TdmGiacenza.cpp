/*
 * Brings the stock quantities of TAB_ARTI up to date from a separate warehouse database.
 * RefreshGiacenza decides from the oldest DATAUC whether a refresh is due; UpdateGiacenza then
 * connects the warehouse, lists the articles and, in one transaction, reads each quantity through
 * m_magaz and writes it through m_cuvoro. m_refreshTime is set before the first write, so the
 * articles of one run share the same DATAUC.
 */
#include "TdmGiacenza.h"

#include "Database.h"
#include "DbEngineConfig.h"
#include "Query.h"
#include "Session.h"
#include "SystemClock.h"
#include "TouchIni.h"
#include "TouchStartupUi.h"
#include "Transaction.h"

// cuvoro must not be null: its session is used here to build m_magaz, which stays unopened until
// ConnettiMagazzino.
TdmGiacenza::TdmGiacenza(ProgramIni &ini, Database *cuvoro, TouchStartupUi &ui, QObject *parent)
    : QObject(parent)
    , m_ini(ini)
    , m_cuvoro(cuvoro)
    , m_ui(ui)
    , m_magaz(std::make_unique<Database>(cuvoro->session()))
    , m_clock([] { return SystemClock::now(); })
{
}

TdmGiacenza::~TdmGiacenza() = default;

void TdmGiacenza::RefreshGiacenza()
{
    const int days = TouchIni::GetProssimoAggQtaGG(m_ini);
    if (days < 0)
        return;
    const QDateTime last = GetDataUltimoAggiornamento();
    const QDateTime now = m_clock();
    // Counts calendar days, not hours: with an interval of 1 and a last update on the 10th at
    // 18:30, the refresh is due from the 11th at 00:00. An interval of 0, or no earlier date,
    // makes it due at once.
    if (days != 0 && last.isValid() && now < QDateTime(last.date().addDays(days), QTime(0, 0)))
        return;
    UpdateGiacenza(now, last);
}

QDateTime TdmGiacenza::GetDataUltimoAggiornamento()
{
    Query qryLastDateUpdate(m_cuvoro);
    qryLastDateUpdate.setSql(QStringLiteral("SELECT MIN(DATAUC) AS DATAAGG FROM TAB_ARTI"));
    qryLastDateUpdate.open();
    // MIN without GROUP BY gives one row even on an empty table, so only the null needs a check.
    const QVariant v = qryLastDateUpdate.value(QStringLiteral("DATAAGG"));
    return v.isNull() ? QDateTime() : v.toDateTime();
}

bool TdmGiacenza::ConnettiMagazzino()
{
    try {
        m_magaz->close();
        const QString alias = TouchIni::GetAliasMagazzino(m_ini);
        const DbEngineConfig engine(m_magaz->session().configFileName());
        AliasParams params = engine.alias(alias);
        // The alias's own user and password win; each one is filled in separately, only when
        // empty.
        if (params.driver == DriverKind::Postgres) {
            if (params.user.isEmpty())
                params.user = engine.engineSetting(
                    QStringLiteral("WarehouseUser"), QLatin1String(DefaultWarehouseUser));
            if (params.password.isEmpty())
                params.password = engine.engineSetting(
                    QStringLiteral("WarehousePassword"), QLatin1String(DefaultWarehousePassword));
        }
        m_magaz->open(params);
        return true;
    } catch (const std::exception &e) {
        // The failure ends here as a message and a false, so an unreachable warehouse does not
        // stop the caller with an exception.
        m_ui.showMessage(TouchMessageKind::Errore,
            QStringLiteral("Attenzione! Impossibile connettersi al database di "
                           "magazzino\r\nMessaggio di errore: ")
                + QString::fromUtf8(e.what())
                + QStringLiteral("\r\nAggiornamento giacenza non eseguito"));
        return false;
    }
}

double TdmGiacenza::GetQtaMagazzino(int articolo)
{
    Query qryQtaMagazzino(m_magaz.get());
    qryQtaMagazzino.setSql(QStringLiteral(
        "SELECT S.NR_GIACENZA_ATTUALE AS NR_QTA FROM M_SALDI S "
        "INNER JOIN A_LINK_CUVODESK_MAGAZZINO L ON L.CT_CODICE_MAGAZZINO = S.ID_ARTICOLO "
        "WHERE L.ID_CODICE_CUVODESK = :ARTICOLO AND L.ID_TIPO = 'A'"));
    qryQtaMagazzino.setParam(QStringLiteral("ARTICOLO"), articolo);
    qryQtaMagazzino.open();
    // UpdateGiacenza writes this 0 like any other quantity, so an article without a link or
    // balance gets stock 0.
    if (qryQtaMagazzino.isEmpty())
        return 0;
    return qryQtaMagazzino.value(QStringLiteral("NR_QTA")).toDouble();
}

void TdmGiacenza::AggiornaQtaArticolo(int articolo, double qta)
{
    Query qryUpdate(m_cuvoro);
    qryUpdate.setSql(QStringLiteral(
        "UPDATE TAB_ARTI SET DATAUC = :DATAAGG, QUANTITAUC = :QTA WHERE ID = :ARTICOLO"));
    qryUpdate.setParam(QStringLiteral("DATAAGG"), m_refreshTime);
    qryUpdate.setParam(QStringLiteral("QTA"), qta);
    qryUpdate.setParam(QStringLiteral("ARTICOLO"), articolo);
    qryUpdate.execSql();
}

void TdmGiacenza::UpdateGiacenza(const QDateTime &refreshTime, const QDateTime &lastUpdate)
{
    m_refreshTime = refreshTime;
    if (!ConnettiMagazzino())
        return;
    Query qryArticoli(m_cuvoro);
    qryArticoli.setSql(
        QStringLiteral("SELECT A.ID FROM TAB_ARTI A INNER JOIN TAB_TIPR T ON A.TIPOPRODOTTO = T.ID "
                       "WHERE T.GIACENZA = 'S' AND (A.DATAUC <= :DATAAGG OR A.DATAUC IS NULL)"));
    // When no article has a date yet, lastUpdate is null and the IS NULL condition is what selects
    // them.
    qryArticoli.setParam(QStringLiteral("DATAAGG"), lastUpdate);
    qryArticoli.open();
    if (qryArticoli.isEmpty()) {
        m_ui.showMessage(TouchMessageKind::Informazione,
            QStringLiteral("Attenzione! Nessun articolo impostato per gestire la giacenza\r\n"
                           "Aggiornamento giacenza terminato"));
    } else {
        // The ids are collected and the query closed before the updates begin, since those change
        // the DATAUC this query filters on; the list also gives the total for the progress.
        QList<int> articoli;
        for (qryArticoli.first(); !qryArticoli.eof(); qryArticoli.next())
            articoli << qryArticoli.value(QStringLiteral("ID")).toInt();
        qryArticoli.close();
        // All the quantities or none: one transaction, no events served inside it.
        // The progress is told through the signal and the window, which paints at once.
        m_ui.beginStockProgress(static_cast<int>(articoli.size()));
        // Covers m_cuvoro only; the warehouse is just read.
        Transaction tx(*m_cuvoro);
        int fatti = 0;
        for (const int id : articoli) {
            AggiornaQtaArticolo(id, GetQtaMagazzino(id));
            m_ui.stepStockProgress();
            emit stockProgress(++fatti, static_cast<int>(articoli.size()));
        }
        // The success message comes after the commit, so it is not shown for quantities that were
        // not saved.
        tx.commit();
        m_ui.endStockProgress();
        m_ui.showMessage(
            TouchMessageKind::Informazione, QStringLiteral("Giacenza aggiornata correttamente"));
    }
    qryArticoli.close();
}
