#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class Database;
class Session;

// The touch program's five databases, each bound to one alias of dbengine.ini and
// known to the other data modules by its database name:
//   DbTouch      CUVOTAPEURO      "TrTouch"
//   DbCuvo       CUVOMATEURO      "CUVORO"
//   DbCuvoTemp   CUVOTEMPEURO     "TrCuvoTemp"
//   DbCuvoProva  CUVOPROVAEURO    "TrCuvoProva"
//   DbCuvoConfig CUVORCONFIGEURO  "TrCuvoConfig" (connects on first use: the login)
// Creation closes the first four and opens them again, in that order. Throws DbError
// when one cannot be opened.
class TDmDatabase : public QObject {
    Q_OBJECT
public:
    explicit TDmDatabase(Session &session, QObject *parent = nullptr);
    ~TDmDatabase() override;

    Database *DbTouch() const { return m_touch.get(); }
    Database *DbCuvo() const { return m_cuvo.get(); }
    Database *DbCuvoTemp() const { return m_temp.get(); }
    Database *DbCuvoProva() const { return m_prova.get(); }
    // Opened on the first call.
    Database *DbCuvoConfig();

    // By database name ("TrTouch", "CUVORO", ...), without regard to case; nullptr
    // for an unknown name. "TrCuvoConfig" connects it.
    Database *database(const QString &databaseName);

    // The aliases in the order they were opened during this run.
    QStringList openedAliases() const { return m_opened; }

private:
    void openOne(Database &db, const char *alias);

    std::unique_ptr<Database> m_touch;
    std::unique_ptr<Database> m_cuvo;
    std::unique_ptr<Database> m_temp;
    std::unique_ptr<Database> m_prova;
    std::unique_ptr<Database> m_config;
    QStringList m_opened;
};
