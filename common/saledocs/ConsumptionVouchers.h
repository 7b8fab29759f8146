#pragma once

#include "SystemClock.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class Database;
class Dataset;
class MemTable;
class QTimer;
class SaleDocPrinters;
class SerialPort;

// Consumption vouchers: one voucher per print sector of an order, with the sector's
// articles and their variants, printed on the bill printer ([Stampe vendita CP]) one
// line per tick of the voucher timer.
//
// The run ends with vouchersFinished: an empty text when every line went out, else why
// it stopped. A port that does not open is tried again at the next tick.
class ConsumptionVouchers : public QObject {
    Q_OBJECT
public:
    ConsumptionVouchers(SaleDocPrinters &printers, Database &cuvo, QObject *parent = nullptr);
    ~ConsumptionVouchers() override;

    // SETTORE, PADRE, ID (the order row's number, 0 for the sector's own row),
    // PROGRESSIVO, DESCRIZIONE, QTA, PREZZO; primary index SETTORE;PADRE;ID.
    MemTable &MmArticoliPerSettori() const { return *m_table; }
    QStringList &sendList() { return m_send; }
    int voucherSendIndex() const { return m_sendIndex; }
    bool busy() const { return m_busy; }
    QString lastError() const { return m_error; }
    // The date and time printed on the vouchers (the clock; tests fix it).
    std::function<QDateTime()> now = [] { return SystemClock::now(); };

    // Builds the vouchers of the order (M_COMANDA_TOUCH rows, in their order), opens the
    // port when closed and starts the timer; nothing when the bill printer has no port.
    // voucherNumber above 0 prints on every voucher. Throws when the bill printer is not
    // configured.
    void PrintConsumptionVouchers(
        int voucherNumber, Dataset &order, SerialPort &port, QTimer &timer);
    // One tick of the voucher timer.
    void SendNextVoucherLine();

signals:
    void vouchersFinished(const QString &error);

private:
    void fillTable(Dataset &order);
    void composeVouchers(int voucherNumber);
    int articleSector(const QString &article);
    QString sectorDescription(int sector);
    void addToParent(int sector, int parent, double price);
    void finish(const QString &error);

    SaleDocPrinters &m_printers;
    Database &m_db;
    std::unique_ptr<MemTable> m_table;
    QStringList m_send;
    int m_sendIndex = -1;
    bool m_busy = false;
    QString m_error;
    SerialPort *m_port = nullptr;
    QPointer<QTimer> m_timer;
    QMetaObject::Connection m_tick;
};
