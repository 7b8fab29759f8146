#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class Database;
class Query;

// The rows of the event log M_LOG that the viewer shows: those of a period, narrowed by
// cash desk, program and kind, read with the conditions in the query (the log grows
// with every day of business).
class TDmViewLog : public QObject {
    Q_OBJECT
public:
    enum class Tipo { Tutti, Errori, Segnalazioni };
    // Without a period the viewer reads the latest rows only, at most this many.
    static constexpr int RigheSenzaPeriodo = 5000;
    struct Filter {
        // The period, both ends included; invalid: the latest RigheSenzaPeriodo rows.
        QDateTime from;
        QDateTime until;
        std::optional<int> cassa;
        QString procedura; // empty: every program
        Tipo tipo = Tipo::Tutti;
    };

    explicit TDmViewLog(Database *cuvoro, QObject *parent = nullptr);
    ~TDmViewLog() override;

    // M_LOG's rows, ordered by ID, with the calculated answer RISPOSTA; closed until the
    // first Aggiorna.
    Query &TblLog() const { return *m_log; }
    // Reads the rows of the filter. A failure passes on, the rows read before kept.
    void Aggiorna(const Filter &filter);
    // The period of the viewer: from the start date at the start time (seconds 0) to the
    // end date at the end time with its 59 seconds; both invalid dates: no period.
    static void SetPeriod(Filter &filter, const QDate &dal, const QTime &oraIni, const QDate &al,
        const QTime &oraFine);
    // The answer given to a message box: 1 "OK" ... 7 "NO"; "" for any other value.
    static QString RispostaText(int modalResult);

private:
    void openWith(const QString &sql, const QVariantMap &params);

    std::unique_ptr<Query> m_log;
    QString m_lastSql;
    QVariantMap m_lastParams;
};
