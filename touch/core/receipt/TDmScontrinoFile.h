#pragma once

#include "ReceiptCommandLines.h"
#include "TouchMessageKind.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class Database;
class ReceiptSettings;
class SerialPort;
class TDmTouchTables;

// What the receipt output asks of the program: the touch message box, the start of an
// external receipt program and the look-up of its window.
class ReceiptUi {
public:
    virtual ~ReceiptUi() = default;
    // The touch message box; answers mrOk ("Ok") or mrNo ("Annulla").
    virtual ModalResult ShowMessage(TouchMessageKind kind, const QString &text) = 0;
    // Starts the program with the arguments, without waiting; false when nothing started.
    virtual bool StartProgram(const QString &program, const QStringList &arguments, bool show) = 0;
    // A top-level window with this title is open.
    virtual bool IsWindowOpen(const QString &title) = 0;
};

// The receipt command file: for every receipt driver but the fiscal-printer layer, a
// fiscal receipt leaves the till as a text file of command lines that an external
// program (or, for driver 6, this module over the register's serial port) turns into a
// receipt. Runs on the main thread after the sale was committed; the waits for the
// register have time-outs and never run inside a transaction.
class TDmScontrinoFile : public QObject {
    Q_OBJECT
public:
    TDmScontrinoFile(Database &cuvo, TDmTouchTables &dm, const ReceiptSettings &settings,
        ReceiptUi &ui, QObject *parent = nullptr);
    ~TDmScontrinoFile() override;

    // ---- hooks wired by the program
    // The next forced table number (order export); unset: none.
    std::function<int()> GetNumeroTavoloForzato;
    // Stores the forced table as the table of the close.
    std::function<void(int tavolo)> SetTavoloChiusura;
    // Loyalty figures of the last close: previous balance, earned, spent.
    std::function<void(double &precedente, double &guadagnati, double &spesi)> GetPuntiChiusura;
    // Prints the current sale again (after a missing or cancelled answer of driver 1).
    std::function<void()> RistampaScontrino;
    // The port of the driver-6 register; a Qt serial port when unset.
    std::function<std::unique_ptr<SerialPort>()> CreaPorta;

    // The command file of the closed sale (numero, 1); nothing when it is missing.
    // Throws std::runtime_error when the file cannot be written.
    void ScriviFileScontrino(int numero);
    // The name of the next command file; it becomes the current one.
    QString GetNomeFileScontrino();
    QString NomeFileScontrino() const { return m_nomeFile; }
    // The drawer command file "APCAS:".
    void ApriCassettoFile();
    // Sends the lines of the file to the register of driver 6; errors are swallowed.
    void InviaFileRegistratore(const QString &file);
    // Opens the receipt port (driver 6); false (error box) when it cannot be opened.
    [[nodiscard]] bool ApriComScontrino();
    SerialPort *PortaScontrino() const { return m_porta.get(); }

    // ---- driver 0 pacing
    // Waits until IntervalloMinimoStampa seconds have passed since the last receipt
    // (at most that long, processing events).
    void AttendiIntervalloMinimo();
    // Restarts the interval counter after a receipt.
    void RiavviaIntervalloMinimo();

    // ---- driver 1 answer
    bool AttesaRisposta() const { return m_tmRitorno.isActive(); }
    bool AttesaScaduta() const { return m_scaduto; }
    // Looks for the register's answer files (also called by the folder monitor).
    void ControllaRisposta();

    // The closed sale (numero, 1) as the receipt outputs print it; false when missing.
    // tavoloForzato: a sale without table takes the next forced table ([Esporta
    // Comanda] ForzaTavolo).
    [[nodiscard]] bool LeggiVendita(int numero, ReceiptSale &sale, bool tavoloForzato = true);
    const ReceiptSettings &Settings() const { return m_settings; }
    // Venditat.TIPODOCUMENTO of the closed sale (empty when missing).
    QString TipoDocumento(int numero);

    // The clock of file names (tests set it).
    std::function<QDateTime()> Adesso;

private:
    // The customers a closed sale names (Venditat CLIENTEBUONO, CLIENTEBADGE,
    // CLIENTEINTESTA) and its badge.
    struct ClientiVendita {
        int buono = 0;
        int badge = 0;
        int intesta = 0;
        int numeroBadge = 0;
    };
    // The pieces of LeggiVendita: the header (false when missing), the table names, the
    // parameter row (giving RAPPCONVENZIONATO), the voucher line, the lines with their
    // priced variants, the customer block.
    bool leggiTestata(int numero, ReceiptSale &v, ClientiVendita &clienti);
    void nomiTavolo(ReceiptSale &v, bool tavoloForzato);
    QString leggiParametri(ReceiptSale &v);
    void rigaBuono(ReceiptSale &v);
    void leggiRighe(int numero, ReceiptSale &v);
    void leggiCliente(ReceiptSale &v, const ClientiVendita &clienti, const QString &convenzionato);
    QString cartella() const;
    // A copy of the file nome in the folder, over an older one of its name; throws, naming
    // the operation, when the copy fails.
    void copiaInCartella(const QString &nome, const char *operazione) const;
    QString nomeUnico(
        const QString &cartella, const QString &cartellaCopia, const QString &estensione);
    void scriviFile(const QString &nome, const QStringList &righe);
    void passaAlProgramma(ReceiptDriver driver);
    void iniziaAttesa();
    void tickRitorno();
    void debug(const QString &text);

    Database &m_cuvo;
    TDmTouchTables &m_dm;
    const ReceiptSettings &m_settings;
    ReceiptUi &m_ui;
    QString m_nomeFile;
    std::unique_ptr<SerialPort> m_porta;
    QTimer m_timerScontrino;
    int m_contatoreScontrino = 0;
    QTimer m_tmRitorno;
    int m_contatoreRitorno = 0;
    bool m_scaduto = false;
    QFileSystemWatcher m_monitor;
};
