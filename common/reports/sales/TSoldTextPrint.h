#pragma once

#include "TDmRpRiepilogoVenduto.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

class Database;
class FiscalDriver;
class IniFile;
class SerialPort;
class TDeskPrompter;

// The body of the sales summary as text: headings, the amount of each class and the
// grand total, each amount ending at column `width`. classDescription is the
// description of the class or group the summary is limited to.
QStringList BuildSoldTextBody(const TDatiStampaRiepilogoVenduto &dati,
    const QList<SoldClass> &classes, double grandTotal, int width, const QDateTime &now,
    const QString &classDescription);

// The sales summary printed as text: on the bill printer (the test-bill printer of
// [Stampe vendita CP] when it has a port, else the documents printer of [Stampe documenti
// vendita]), one line per tick of a timer at the printer's pace, asking for a new sheet
// when one is full; or on the non-fiscal roll of the fiscal printer.
class TSoldTextPrint : public QObject {
    Q_OBJECT
public:
    // master holds the printer models (Stampanti); ini is the back-office INI.
    TSoldTextPrint(
        Database &master, const IniFile &ini, TDeskPrompter &prompter, QObject *parent = nullptr);
    ~TSoldTextPrint() override;

    // Runs the summary (data: its module) and starts sending its lines on port. Returns
    // false when the operator stopped it before the first line (no roll in the
    // printer). Throws std::runtime_error when the printer is not configured or the
    // port cannot be opened.
    bool PrintSoldAsText(TDmRpRiepilogoVenduto &data, const TDatiStampaRiepilogoVenduto &dati,
        SerialPort &port, const QString &classDescription = {});
    // The same on the fiscal printer, through the driver, at once: one non-fiscal
    // receipt. Driver errors are thrown.
    void PrintSoldOnFiscal(TDmRpRiepilogoVenduto &data, const TDatiStampaRiepilogoVenduto &dati,
        FiscalDriver &driver, const QString &fiscalIni, const QString &classDescription = {});

    // What is sent: control-code lines and the body.
    const QStringList &lines() const { return m_lines; }
    bool busy() const { return m_timer.isActive(); }
    QTimer &timer() { return m_timer; }
    // One tick: the next line (or the new-sheet question first).
    void SendNextLine();

signals:
    // Every line sent (error empty), or why the print stopped.
    void finished(const QString &error);

private:
    void finish(const QString &error);

    Database &m_master;
    const IniFile &m_ini;
    TDeskPrompter &m_prompter;
    QTimer m_timer;
    SerialPort *m_port = nullptr;
    QStringList m_lines;
    int m_sent = -1; // index of the last line sent
    int m_sheetLeft = 0;
    int m_sheetLines = 40;
};
