/*
 * Lets receipt tests run over an order test database without a real register, user or settings
 * store. A test sets plain fields of the settings object, inserts its sales and builds the module,
 * which is given those settings and a scripted user interface. A serial port that refuses each
 * write stands in for a register that does not answer, and a waiting helper covers results that
 * arrive later.
 */
#pragma once

#include "ItalianLocale.h"
#include "OrderTestDb.h"
#include "ReceiptSettings.h"
#include "RecordedMessages.h"
#include "SerialPort.h"
#include "TDmScontrinoFile.h"
#include "TestSupport.h"
#include "TouchMessageKind.h"

#include <QCoreApplication>
#include <QStringList>
#include <memory>

// Getters backed by a field read it at the time of the call, so a test can still change it after
// the module exists. The others return constants, such as 19200 for the speed; varying one takes
// an override in a derived struct.
struct FixedReceiptSettings : ReceiptSettings {
    int driver = 5;
    QString pathFile;
    QString com = QStringLiteral("1");
    QString device;
    int intFile = 0;
    int secondiAttesa = 0;
    QString estOk = QStringLiteral("ok"), estErr = QStringLiteral("err");
    bool salvaCopia = false;
    int DriverCassa() const override { return driver; }
    QString PathFile() const override { return pathFile; }
    QString IdentificativoScontrino() const override { return QStringLiteral("SC"); }
    QString EstensioneFileScontrino() const override { return QStringLiteral("txt"); }
    QString COM() const override { return com; }
    int BitPerSecondo() const override { return 19200; }
    QString Parita() const override { return QStringLiteral("N"); }
    int BitDiDati() const override { return 8; }
    int BitDiStop() const override { return 1; }
    int IntFile() const override { return intFile; }
    int TimeOut() const override { return 5000; }
    QString PathPrgStampa() const override { return {}; }
    QString ParametriStampa() const override { return {}; }
    QString NameDriverCassaMed() const override { return {}; }
    int SecondiAttesaStampa() const override { return secondiAttesa; }
    int intervalloMinimo = 0;
    int IntervalloMinimoStampa() const override { return intervalloMinimo; }
    QString EstensioneFileOk() const override { return estOk; }
    QString EstensioneFileErr() const override { return estErr; }
    bool StampaNrTavolo() const override { return false; }
    bool StampaProgressivo() const override { return false; }
    bool SalvaCopia() const override { return salvaCopia; }
    int ArticoloBuono() const override { return 0; }
    bool ForzaTavolo() const override { return false; }
    bool GestionePunti() const override { return false; }
    bool DebugScrivi() const override { return false; }
    // Ignores the port number: whatever COM says, the answer is the device field, empty unless a
    // test sets it.
    QString DispositivoCom(int) const override { return device; }
    int btnCassetto = 0;
    bool cpInCrf = false, ricevutaInStampante = false, visualizzaScontrino = true,
         fatturaA4 = false;
    QString personalizzazione;
    int BtnAperturaCassetto() const override { return btnCassetto; }
    bool CPInCRF() const override { return cpInCrf; }
    bool RicevutaInStampante() const override { return ricevutaInStampante; }
    bool VisualizzaScontrino() const override { return visualizzaScontrino; }
    QString Personalizzazione() const override { return personalizzazione; }
    bool PrintFatturaSuA4() const override { return fatturaA4; }
    QString logConti, pathHotel, estensioneHotel = QStringLiteral("txt");
    int cassa = 3, clienteAlbergo = 0;
    QString LogContiPath() const override { return logConti; }
    int Cassa() const override { return cassa; }
    QString PathFileHotel() const override { return pathHotel; }
    QString EstensioneHotel() const override { return estensioneHotel; }
    int ClienteAlbergo() const override { return clienteAlbergo; }
    bool usaDisplayCrf = false, gestioneSale = true;
    int secondiTotali = 0;
    bool UsaDisplayCRF() const override { return usaDisplayCrf; }
    bool GestioneSale() const override { return gestioneSale; }
    int SecondiVisualizzazioneTotali() const override { return secondiTotali; }
};

struct ScriptedReceiptUi : ReceiptUi, RecordedMessages {
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override
    {
        // record() also supplies the answer returned to the caller.
        return record(kind, text);
    }
    // Reports success without starting anything, and IsWindowOpen then denies that any window is
    // open.
    bool StartProgram(const QString &, const QStringList &, bool) override { return true; }
    bool IsWindowOpen(const QString &) override { return false; }
};

// The receipt file module over an order test database, with fixed settings and scripted
// answers, in the Italian locale. A fixture sets its settings and rows, then builds the
// module with makeModule(); TearDown frees it before the locale comes back.
class ReceiptModuleTest : public ItalianLocale {
protected:
    TDmScontrinoFile &makeModule()
    {
        // On a second call the new module is built before the old one is destroyed, so for a
        // moment both exist over the same database.
        module = std::make_unique<TDmScontrinoFile>(db.cuvo(), db.dm(), settings, ui);
        return *module;
    }
    void TearDown() override
    {
        module.reset();
        ItalianLocale::TearDown();
    }

    OrderTestDb db;
    FixedReceiptSettings settings;
    ScriptedReceiptUi ui;
    // Declared last, so that it is destroyed before the database, settings and interface it was
    // built over.
    std::unique_ptr<TDmScontrinoFile> module;
};

// A register that never takes a byte.
struct DeadPort : SerialPort {
    SerialSettings s;
    bool aperta = false;
    int tentativi = 0;
    void setSettings(const SerialSettings &v) override { s = v; }
    SerialSettings settings() const override { return s; }
    // Assigns and returns true: opening succeeds, so the failure comes only at the write.
    bool open() override { return aperta = true; }
    void close() override { aperta = false; }
    bool isOpen() const override { return aperta; }
    bool write(const QByteArray &) override
    {
        // Counted before the refusal, so a test can tell how often a write was tried.
        ++tentativi;
        return false;
    }
    QString errorString() const override { return QStringLiteral("time-out"); }
};

// Closed sale numero of table 4, a document of kind tipo: one line "Pizza" (article 1),
// qta x prezzo, paid contanti in cash.
inline void insertPizzaSale(
    OrderTestDb &db, int numero, const char *tipo, int qta, double prezzo, double contanti)
{
    // Head and line share PROGRESSIVO and FRAZIONAMENTO 1. The net is computed from the line, 2 x
    // 3.50 giving 7.00, while contanti is stored as given and may differ from it.
    db.insert(db.cuvo(), QStringLiteral("Venditat"),
        {{"PROGRESSIVO", numero}, {"FRAZIONAMENTO", 1}, {"NTAVOLO", 4},
            {"IMPORTONETTO", qta * prezzo}, {"IMPCONTANTI", contanti}, {"TIPODOCUMENTO", tipo}});
    db.insert(db.cuvo(), QStringLiteral("Venditad"),
        {{"PROGRESSIVO", numero}, {"FRAZIONAMENTO", 1}, {"RIGA", 1}, {"ARTICOLO", 1},
            {"DESCRIZIONE", "Pizza"}, {"PREZZOUNITARIO", prezzo}, {"QTAORDINATA", qta}});
}

template<typename F> bool attendi(F condizione, int ms = 20000)
{
    // The result is waitFor's, so the caller has to check it; ms bounds the wait.
    return TestSupport::waitFor(condizione, ms);
}
