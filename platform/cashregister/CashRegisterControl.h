#pragma once

#include <QString>

// What a cash register that runs the sale on its own keyboard asks of the program, and
// tells it. The events arrive on the main thread.
class CashRegisterEvents {
public:
    virtual ~CashRegisterEvents() = default;
    // The register asks for a text (an article's description, a customer's name): data
    // holds the request and receives the answer; left as it is, nothing is answered.
    virtual void OnDataRequestEvent(QString &data) = 0;
    // Data the register sends on its own.
    virtual void OnDataEvent(const QString &data) = 0;
    virtual void OnErrorEvent(int resultCode, int errorLocus) = 0;
};

// The register's control as the program drives it: opened on a port number, configured
// by a capability text and by command texts, enabled, and cleared when it stays busy.
// Implementations: the maker's driver where one exists, SimulatedCashRegister for tests
// and demos.
class CashRegisterControl {
public:
    // State().
    enum Stato { Chiuso = 1, Aperto = 2, Occupato = 3, InErrore = 4 };

    virtual ~CashRegisterControl() = default;

    // Not owned; nullptr stops the events.
    virtual void SetEvents(CashRegisterEvents *events) = 0;

    virtual bool DeviceEnabled() const = 0;
    virtual void SetDeviceEnabled(bool enabled) = 0;
    // 0: the last operation succeeded.
    virtual int ResultCode() const = 0;
    virtual int State() const = 0;
    virtual QString EcrCapability() const = 0;
    virtual void SetEcrCapability(const QString &capability) = 0;

    // 0 when the register answered on the port.
    virtual int Open(int port) = 0;
    virtual void Close() = 0;
    // Ends a busy state the register is stuck in.
    virtual void ClearBusy() = 0;
    virtual void SendCommand(const QString &command) = 0;
};
