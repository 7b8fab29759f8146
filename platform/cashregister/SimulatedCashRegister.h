#pragma once

#include "CashRegisterControl.h"

#include <QStringList>

// A cash register in memory: opens on the ports it is told exist, takes commands with a
// result the test sets, and lets a test play the register's side (its data requests,
// data and errors). It keeps what the program did to it.
class SimulatedCashRegister : public CashRegisterControl {
public:
    // The ports on which Open succeeds (empty: every port); the result of any other.
    QList<int> PorteDisponibili;
    int RisultatoOpenFallita = 106;
    // The ResultCode left by SetEcrCapability and SendCommand.
    int RisultatoComando = 0;
    // Left busy after each command (a register that needs its busy state cleared).
    bool OccupatoDopoComando = false;

    // What the program did, in order ("open 1", "capability X", "command X", "clear",
    // "enable 1", "close").
    QStringList Storia;

    void SetEvents(CashRegisterEvents *events) override { m_events = events; }
    bool DeviceEnabled() const override { return m_enabled; }
    void SetDeviceEnabled(bool enabled) override;
    int ResultCode() const override { return m_result; }
    int State() const override { return m_state; }
    QString EcrCapability() const override { return m_capability; }
    void SetEcrCapability(const QString &capability) override;
    int Open(int port) override;
    void Close() override;
    void ClearBusy() override;
    void SendCommand(const QString &command) override;

    // The register's side. Request returns the data as the program left it.
    QString Request(const QString &data);
    void SendData(const QString &data);
    void RaiseError(int resultCode, int errorLocus);
    void SetState(int state) { m_state = state; }

private:
    CashRegisterEvents *m_events = nullptr;
    bool m_enabled = false;
    int m_result = 0;
    int m_state = Chiuso;
    QString m_capability;
};
