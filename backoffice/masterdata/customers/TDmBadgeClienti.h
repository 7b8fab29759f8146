#pragma once

#include <QObject>
#include <QString>
#include <memory>

class Database;
class Table;
class TDeskPrompter;

// The badges (prepaid cards) of one customer: the Badge rows whose CLIENTE is the
// current row of the customers table. A new badge is given today's date and, for an
// affiliated customer (RAPPORTO = Cliente.RAPPCONVENZIONATO), the amount of the badge
// last shown; the holder name is stored in upper case.
class TDmBadgeClienti : public QObject {
    Q_OBJECT
public:
    static const QString CodiceBadgeMancante;

    TDmBadgeClienti(Database *db, TDeskPrompter &prompter, QObject *parent = nullptr);
    ~TDmBadgeClienti() override;

    // Opens the badges as the detail of clienti's current row.
    void setClienti(Table *clienti);
    Table &TbBadge() const { return *m_badge; }

    // The set menu's description of a code: empty for no code, "...." for an unknown one.
    QString DescrizioneMenu(const QString &idMenu) const;
    // The menu lookup's choice: the badge takes the code when it differs (put in edit).
    void SetMenu(const QString &idMenu);
    double importoRicordato() const { return m_importo; }

private:
    void rememberAmount();

    Database *m_db;
    TDeskPrompter &m_prompter;
    Table *m_clienti = nullptr;
    std::unique_ptr<Table> m_badge;
    std::unique_ptr<Table> m_menu;
    QString m_rappConvenzionato;
    double m_importo = 0;
};
