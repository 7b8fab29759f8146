/*
 * Imitates a cash register in memory: calls change a state and a result code and are written to
 * Storia, where a test can read their order. Request, SendData and RaiseError play the register's
 * side and call the events object if one is set.
 */
#include "SimulatedCashRegister.h"

void SimulatedCashRegister::SetDeviceEnabled(bool enabled)
{
    m_enabled = enabled;
    Storia << QStringLiteral("enable %1").arg(enabled ? 1 : 0);
}

void SimulatedCashRegister::SetEcrCapability(const QString &capability)
{
    m_capability = capability;
    // The capability is stored even while closed; only the result tells of the failure.
    m_result = m_state == Chiuso ? RisultatoOpenFallita : RisultatoComando;
    Storia << QStringLiteral("capability ") + capability;
}

int SimulatedCashRegister::Open(int port)
{
    Storia << QStringLiteral("open %1").arg(port);
    // An empty list accepts any port.
    if (!PorteDisponibili.isEmpty() && !PorteDisponibili.contains(port)) {
        m_result = RisultatoOpenFallita;
        // A failed open also closes a register that was open before.
        m_state = Chiuso;
        return m_result;
    }
    m_result = 0;
    m_state = Aperto;
    return 0;
}

void SimulatedCashRegister::Close()
{
    Storia << QStringLiteral("close");
    m_state = Chiuso;
    m_enabled = false;
}

void SimulatedCashRegister::ClearBusy()
{
    Storia << QStringLiteral("clear");
    // An error state is left as it is.
    if (m_state == Occupato)
        m_state = Aperto;
}

void SimulatedCashRegister::SendCommand(const QString &command)
{
    // Logged before the state check, so refused commands appear too.
    Storia << QStringLiteral("command ") + command;
    if (m_state == Chiuso) {
        m_result = RisultatoOpenFallita;
        return;
    }
    m_result = RisultatoComando;
    if (OccupatoDopoComando)
        m_state = Occupato;
}

QString SimulatedCashRegister::Request(const QString &data)
{
    // The handler edits this copy; without a handler the request comes back unchanged.
    QString d = data;
    if (m_events)
        m_events->OnDataRequestEvent(d);
    return d;
}

void SimulatedCashRegister::SendData(const QString &data)
{
    if (m_events)
        m_events->OnDataEvent(data);
}

void SimulatedCashRegister::RaiseError(int resultCode, int errorLocus)
{
    // Set first, so the handler already finds the register in error.
    m_state = InErrore;
    if (m_events)
        m_events->OnErrorEvent(resultCode, errorLocus);
}
