#pragma once

#include "Database.h"
#include "RecordedMessages.h"
#include "SaleStation.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "TScegliArticoloMenuList.h"
#include "TouchMessageKind.h"
#include "TouchOrderSettings.h"
#include "TouchOrderUi.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

// Fixed settings for the order module.
struct FixedOrderSettings : TouchOrderSettings {
    bool gestioneSale = false;
    bool gestionePunti = false;
    QString idenMessaggio;
    bool scriviFileLog = false;
    int cassa = 1;
    bool GestioneSale() const override { return gestioneSale; }
    bool VisualizzaScontrino() const override { return false; }
    int DriverCassa() const override { return 0; }
    int SecondiAttesaStampa() const override { return 0; }
    QString PathFile() const override { return QStringLiteral("scontrino.txt"); }
    QString EstensioneFileOk() const override { return QStringLiteral("ok"); }
    QString EstensioneFileErr() const override { return QStringLiteral(".err"); }
    bool ScriviFileLog() const override { return scriviFileLog; }
    QString LogDir() const override { return QStringLiteral("Log"); }
    int Cassa() const override { return cassa; }
    bool GestionePunti() const override { return gestionePunti; }
    QString IdenMessaggio() const override { return idenMessaggio; }
    bool StampaDatiPrenotazione() const override { return false; }
    QString Personalizzazione() const override { return {}; }
    bool VisualizzaTotaleSubito() const override { return false; }
    bool StampaConTimer() const override { return false; }
};

// Scripted answers to the order module's messages, recorded.
struct ScriptedOrderUi : TouchOrderUi, RecordedMessages {
    int beeps = 0;
    std::function<ModalResult(const QString &, TScegliArticoloMenuList &)> scegli;
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override
    {
        return record(kind, text);
    }
    void Beep() override { ++beeps; }
    void SetBusy(bool) override { }
    ModalResult ScegliArticoloMenu(const QString &title, TScegliArticoloMenuList &list) override
    {
        return scegli ? scegli(title, list) : mrCancel;
    }
};

// Fresh SQLite databases of the touch program (TrTouch, CUVORO, the station's temporary
// database and TrCuvoProva) created from the catalogue, with master data for orders:
//   articles 1 "Pizza" 6.00 (grouping 2, VAT code 1 = 10%), 2 "Birra" 4.00 (grouping 1,
//   VAT code 2 = 22%), 3 "Acqua" 1.50; variants 10 "Doppia mozzarella" 1.00,
//   11 "Mezza porzione" price 0 factor 0.5, 12 "Senza sale" 0; messages 20 "Subito",
//   21 "Poi secondi" (TIPOLOGIA "I"), 22 "Annulla" (FL_CANCELLA "S").
class OrderTestDb {
public:
    OrderTestDb();
    ~OrderTestDb();

    Database &touch() { return m_station.touch(); }
    Database &cuvo() { return m_station.cuvo(); }
    Database &temp() { return m_station.temp(); }
    Database &prova() { return m_station.prova(); }
    TouchOrderDatabases databases();
    QString folder() const { return m_station.path(); }

    void insert(Database &db, const QString &table, const QVariantMap &values);
    void exec(Database &db, const QString &sql, const QVariantMap &params = {});
    // Two rooms with free tables: 1 "Sala" with tables 1 (2 seats), 2 (4) and 3 (6), 2
    // "Veranda" with table 9 (8 seats).
    void insertTwoRooms();

    // The module over these databases (created on first use).
    TDmTouchTables &dm();
    TDmTouchLookup &lookup();

    FixedOrderSettings settings;
    ScriptedOrderUi ui;

private:
    TestSupport::SaleStation m_station;
    std::unique_ptr<TDmTouchLookup> m_lookup;
    std::unique_ptr<TDmTouchTables> m_dm;
};
