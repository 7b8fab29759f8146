#pragma once

#include "DatasetErrors.h"
#include "TDataForm.h"

#include <functional>
#include <memory>

class Database;
class DatasetGrid;
class DatasetMapper;
class IniFile;
class Query;
class QHBoxLayout;
class QLineEdit;
class QSplitter;
class TDmMenuGiorno;
class TDmStruMenu;
class QCheckBox;
class QDateEdit;

// "Menù del giorno": the articles on the left, the dates and the slots of the current
// date on the right; a dish goes into a slot by dragging it onto the "Articolo" column,
// by a double click (the first empty slot) or through the article search.
class TWnMenuGiorno : public TDataForm {
    Q_OBJECT
public:
    void reject() override;
    // The data of an article dragged from the list: its code.
    static const QString DragFormat;
    // ini: the run's back-office settings ([Menu del giorno]), read at each new date; not
    // owned, null: the defaults.
    TWnMenuGiorno(Database *db, IniFile *ini, QWidget *parent = nullptr);
    ~TWnMenuGiorno() override;

    TDmMenuGiorno &dm() const { return *m_dm; }
    DatasetGrid *articles() const { return m_articles; }
    DatasetGrid *slotGrid() const { return m_slotGrid; }
    QLineEdit *dateEdit() const { return m_date; }
    // The article that is current in the list, into the first free slot.
    void ArticoloDoppioClick();
    // "Ricerca": positions on a typed date.
    void Ricerca(const QString &text);
    // "Anteprima" / "Stampa" of the current date.
    void Stampa(int modo);
    void setPrinter(std::function<void(const QDate &, bool, int)> print)
    {
        m_print = std::move(print);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildToolPanel(QWidget *panel, QHBoxLayout *tools);
    void buildArticles(QSplitter *split, Database *db);
    // The dates, the current date's fields and its slots.
    void buildDay(QSplitter *split, const DatasetErrors::Handler &onError);
    DatasetGrid *buildSlotGrid(QWidget *parent, const DatasetErrors::Handler &onError);
    void buildMenu();
    // The article search, its choice into the current slot.
    void CercaArticolo();
    // "Ricerca": asks the date, today's first.
    void ChiediData();

    std::unique_ptr<TDmMenuGiorno> m_dm;
    std::unique_ptr<Query> m_arti;
    IniFile *m_ini;
    Database *m_db;
    DatasetMapper *m_mapper;
    DatasetGrid *m_articles;
    DatasetGrid *m_dates;
    DatasetGrid *m_slotGrid;
    QLineEdit *m_date;
    std::function<void(const QDate &, bool, int)> m_print;
};

// "Struttura Menù del Giorno": the courses of the menu of the day.
class TWnStruMenu : public TDataForm {
    Q_OBJECT
public:
    explicit TWnStruMenu(Database *db, QWidget *parent = nullptr);
    ~TWnStruMenu() override;
    TDmStruMenu &dm() const { return *m_dm; }

private:
    std::unique_ptr<TDmStruMenu> m_dm;
};

// Stampa "Menu' del giorno": the date (empty: every date), the new-page box, preview and print.
class TWnRpMenuGiorno : public TDataForm {
    Q_OBJECT
public:
    explicit TWnRpMenuGiorno(Database *db, QWidget *parent = nullptr);
    ~TWnRpMenuGiorno() override;
    QLineEdit *dateEdit() const { return m_date; }
    QCheckBox *newPage() const { return m_newPage; }
    // Modo 1 preview, 0 print; a date without a menu raises EData.
    void Esegui(int modo);
    void setPrinter(std::function<void(const QDate &, bool, int)> print)
    {
        m_print = std::move(print);
    }

private:
    Database *m_db;
    QLineEdit *m_date;
    QCheckBox *m_newPage;
    std::function<void(const QDate &, bool, int)> m_print;
};
