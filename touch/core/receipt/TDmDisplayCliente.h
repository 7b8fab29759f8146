#pragma once

#include "TouchMessageKind.h"

#include <QObject>
#include <QString>
#include <functional>

class CustomerDisplay;
class FiscalReceiptWindow;
class QTimer;
class ReceiptSettings;
class SerialPort;
class TDmScontrinoFile;

// The displays at the till: the customer pole display (welcome lines, the totals of the
// last document for [Display Cliente] SecondiVisualizzazioneTotali seconds) and the
// display of the cash register ([Scontrino] UsaDisplayCRF: the fiscal printer's display
// for driver 8, the register's serial port for driver 6).
//
// A display error never reaches the sale: the pole display swallows its own, and the
// first failure of the register display is told once and turns it off for the run.
class TDmDisplayCliente : public QObject {
    Q_OBJECT
public:
    // display and port: the pole display and its port (port may be null: no display);
    // timer: the one-shot display timer of the order module.
    TDmDisplayCliente(const ReceiptSettings &settings, TDmScontrinoFile &file,
        CustomerDisplay &display, SerialPort *port, QTimer &timer, QObject *parent = nullptr);

    // The fiscal receipt window (driver 8); nullptr when it does not exist.
    void SetFiscalWindow(FiscalReceiptWindow *window) { m_window = window; }
    // The touch message box (kind, text).
    std::function<ModalResult(TouchMessageKind kind, const QString &text)> ShowMessage;

    // A pole display with a port that opened.
    bool DisplayConfigured() const;
    bool DisplayRegistratoreAttivo() const { return m_registratoreAttivo; }

    // At the module's creation, with rooms: the timer stopped, the welcome lines shown.
    void InitDisplayCliente();
    void ClearDisplayCliente();
    void ShowBenvenutoDisplay();
    // The two total lines of the pole display.
    static void GetRigheTotaleDisplay(
        double contanti, double resto, double netto, QString &riga1, QString &riga2);
    // The totals on the pole display (when configured), with the timer that brings the
    // welcome lines back.
    void ShowTotaliDisplay(const QString &riga1, const QString &riga2);
    void SetTimerDisplayCliente(bool on);
    void ShowDisplayRegistratore(const QString &riga1, const QString &riga2);

private:
    void TmDisplayClienteTimer();

    const ReceiptSettings &m_settings;
    TDmScontrinoFile &m_file;
    CustomerDisplay &m_display;
    SerialPort *m_port;
    QTimer &m_timer;
    FiscalReceiptWindow *m_window = nullptr;
    bool m_registratoreAttivo = true;
};
