#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>

class Database;
class ProgramIni;
class TouchStartupUi;

// The stock refresh at start: QUANTITAUC and DATAUC of the stock-managed articles of
// TAB_ARTI (CUVORO) from the warehouse database's balances (M_SALDI through the link
// table A_LINK_CUVODESK_MAGAZZINO), every [Magazzino] ProssimoAggQtaGG days.
// The warehouse database is the alias [Magazzino] AliasMagazzino; on PostgreSQL the
// user and password the alias leaves empty come from dbengine.ini [Engine]
// WarehouseUser and WarehousePassword (installation settings with their defaults).
class TdmGiacenza : public QObject {
    Q_OBJECT
public:
    static constexpr const char *DefaultWarehouseUser = "postgres";
    static constexpr const char *DefaultWarehousePassword = "hollowpin";

    TdmGiacenza(ProgramIni &ini, Database *cuvoro, TouchStartupUi &ui, QObject *parent = nullptr);
    ~TdmGiacenza() override;

    // Tests fix the time of the refresh.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Runs the refresh when it is due (never with a negative interval).
    void RefreshGiacenza();
    // MIN(DATAUC) of TAB_ARTI; a null date-time when no article has one.
    QDateTime GetDataUltimoAggiornamento();
    // Connects the warehouse database; false after the error message.
    [[nodiscard]] bool ConnettiMagazzino();
    // NR_GIACENZA_ATTUALE of the article's link row; 0 without one.
    double GetQtaMagazzino(int articolo);
    void AggiornaQtaArticolo(int articolo, double qta);
    void UpdateGiacenza(const QDateTime &refreshTime, const QDateTime &lastUpdate);

    Database *dbMagaz() const { return m_magaz.get(); }

signals:
    // After each article of a refresh: done of total written (not yet committed).
    void stockProgress(int done, int total);

private:
    ProgramIni &m_ini;
    Database *m_cuvoro;
    TouchStartupUi &m_ui;
    std::unique_ptr<Database> m_magaz;
    std::function<QDateTime()> m_clock;
    QDateTime m_refreshTime;
};
