#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class Database;
class Dataset;
class Query;
class TDeskPrompter;
class Table;

// The menu of the day: one header per date (A_MenuT_GG, TB_0) and its slots (A_MenuD_GG,
// TB_1, following the current date). The slots are the placeholder articles
// CodicePrimoArticolo .. CodicePrimoArticolo + NrArticoli - 1 of the settings; each is
// given the dish served on that date and its menu price.
// - posting a new date creates its missing slots (in one transaction);
// - a date that exists already is refused by the key-violation handler, which sets the
//   mark that keeps the cancel from deleting the existing date's slots;
// - cancelling a new date deletes the slots stored under it; deleting a date deletes its
//   slots first.
class TDmMenuGiorno : public QObject {
    Q_OBJECT
public:
    static const QString DataMancante;

    // The slot codes: read each time a date is created.
    struct Slots {
        int first = 0;
        int count = 0;
    };
    using SlotSource = std::function<Slots()>;

    TDmMenuGiorno(
        Database *db, SlotSource slotSource, TDeskPrompter *prompter, QObject *parent = nullptr);
    ~TDmMenuGiorno() override;

    Table &TB_0() const { return *m_menuT; }
    Table &TB_1() const { return *m_menuD; }
    // Marks a date's post refused by a key violation, around the post-error handler the
    // form installed (call after it).
    void MarcaViolazioneChiave();
    bool keyViolation() const { return m_keyViolation; }

    // A dish dropped on the current slot: the slot goes into edit and takes it.
    void MettiInSlot(int article);
    // A double click on an article: the first slot without a dish takes it, else the last.
    void MettiNelPrimoLibero(int article);
    // Positions the dates on a date; false when there is no menu on it.
    bool CercaData(const QDate &date);
    // Whether a menu exists on the date (read again from the table).
    bool EsisteMenu(const QDate &date) const;
    static bool EsisteMenu(Database &db, const QDate &date);
    // The articles a dish is chosen from: code, description and standard price, by code.
    static void ApriArticoli(Query &arti);

private:
    void creaSlot(const QDate &date);
    void deleteSlots(const QDate &date);

    Database *m_db;
    SlotSource m_slots;
    TDeskPrompter *m_prompter;
    Table *m_menuT, *m_menuD;
    bool m_keyViolation = false;
    bool m_newDate = false;
};

// The courses of the menu of the day (StruMenu); a new row takes the smallest free ID.
class TDmStruMenu : public QObject {
    Q_OBJECT
public:
    explicit TDmStruMenu(Database *db, QObject *parent = nullptr);
    ~TDmStruMenu() override;
    Table &StruMenu() const { return *m_table; }
    // The smallest integer from 1 up that no row uses.
    int PrimoIdLibero() const;

private:
    Database *m_db;
    Table *m_table;
};

// The rows of the menu-of-the-day report: per date (all dates, or one), the slots that
// have a dish, with the dish's description and standard price.
struct MenuGiornoStampa {
    struct Piatto {
        int articolo = 0;
        QString descrizione;
        double prezzo = 0;
    };
    struct Giorno {
        QDate data;
        QString descrizione;
        QList<Piatto> piatti;
    };
    QList<Giorno> giorni;

    // An invalid date reads every date.
    static MenuGiornoStampa Leggi(Database *db, const QDate &date);
};
