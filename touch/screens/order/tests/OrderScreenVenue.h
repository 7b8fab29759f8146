#pragma once

#include "OrderScreenServices.h"
#include "OrderScreenSettings.h"
#include "RecordedMessages.h"
#include "SaleTestVenue.h"
#include "TouchMessageKind.h"
#include "TouchOrderUi.h"

#include <QStringList>
#include <QVariantMap>
#include <memory>

class Database;
class TDmDatabase;
class TDmModificaTavolo;
class TDmOpenOrder;
class TDmTouchLookup;
class TDmTouchTables;
class TouchIniOrderSettings;
struct TouchComandaEnv;

// The order module's messages, recorded.
struct RecordingOrderUi : TouchOrderUi, RecordedMessages {
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override
    {
        return record(kind, text);
    }
    void Beep() override { }
    void SetBusy(bool) override { }
    ModalResult ScegliArticoloMenu(const QString &, TScegliArticoloMenuList &) override
    {
        return mrCancel;
    }
};

// The demo trattoria as the program folder with the touch program's modules over its
// databases: the order module, the look-ups and the open orders of the tables.
// `prepare` runs on the databases before the order module opens its tables.
class OrderScreenVenue {
public:
    explicit OrderScreenVenue(const std::function<void(OrderScreenVenue &)> &prepare = {});
    ~OrderScreenVenue();

    SaleTestVenue venue;
    Database &touch();
    Database &cuvo();
    void insert(Database &db, const QString &table, const QVariantMap &values);
    QVariant scalar(Database &db, const QString &sql);

    TDmTouchTables &dm() { return *m_dm; }
    TDmTouchLookup &lookup() { return *m_lookup; }
    TDmOpenOrder &openOrder() { return *m_openOrder; }
    // The environment of the order screen with the settings of the venue's INI files
    // and the messages recorded in `messages`.
    TouchComandaEnv env();

    RecordingOrderUi ui;
    QStringList messages;

private:
    std::unique_ptr<TDmDatabase> m_databases;
    std::unique_ptr<TouchIniOrderSettings> m_settings;
    std::unique_ptr<TDmTouchLookup> m_lookup;
    std::unique_ptr<TDmTouchTables> m_dm;
    std::unique_ptr<TDmModificaTavolo> m_numeri;
    std::unique_ptr<TDmOpenOrder> m_openOrder;
};
