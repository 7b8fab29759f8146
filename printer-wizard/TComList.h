#pragma once

#include "MemTable.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class WizardPrompter;

// The printers that hang on serial ports.
enum PrinterKind { PkFiscale = 1, PkRicevuta = 2, PkContoProva = 3, PkSettore = 4 };

// "Fiscale (CRF)", "Ricevuta/fattura", "Conto Prova", else "<sconosciuta>".
QString PrinterKindName(int kind);

// The conflict of one port: its text and code (0 none, 1 a conflict, 2 a warning).
struct ComConflict {
    QString text;
    int code = 0;
};

// The serial ports of this PC that are free now, and which printer uses which: the data
// behind the "Elenco porte COM del sistema" window. A port is refused when it is missing
// (absent, or held by another program) or taken by a printer that cannot share it. The
// flags live in memory only: the pages mark their printers' ports while loading.
//
// COM names follow the serial ports as Qt SerialPort sees them: COMn is /dev/ttyS<n-1>.
class TComList : public QObject {
    Q_OBJECT
public:
    // portNames: the ports found, "COMn", in the order found.
    explicit TComList(const QStringList &portNames, QObject *parent = nullptr);
    ~TComList() override;

    // The COMn names of the serial ports that can be opened exclusively now.
    static QStringList AvailablePorts();
    // The COMn names of the system's ports (ttyS0 is COM1), by number, leaving out the
    // ports that are not COM ports and those canOpen refuses.
    static QStringList ComNames(
        const QStringList &systemNames, const std::function<bool(const QString &)> &canOpen);

    void setPrompter(WizardPrompter *prompter) { m_prompter = prompter; }

    // cdsCOM: id, nr_com, dd_com, fl_crf, fl_ricevuta, fl_cp, fl_settore, clk_conflitti.
    MemTable &cdsCOM() { return *m_cds; }

    int GetSelectedComNumber();
    QString GetSelectedComName();
    bool LocateCom(int number);
    bool LocateComByName(const QString &name);
    // Marks the port of a printer kind (0 clears the kind's port everywhere). Throws
    // when the port is missing or already taken by a printer it cannot share with.
    void SetComUsata(int kind, int port);
    void ClearComUsata(int kind) { SetComUsata(kind, 0); }
    ComConflict CheckConflitti();

private:
    static QString flagField(int kind);
    static ComConflict conflictOf(bool crf, bool ricevuta, bool cp);

    std::unique_ptr<MemTable> m_cds;
    WizardPrompter *m_prompter = nullptr;
};
