#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class Database;
class Session;
class HandheldDevice;
class THandheldExport;

// What the loader asks and tells: the window in the program, a script in tests.
class TessapodUi {
public:
    virtual ~TessapodUi() = default;
    virtual void Warning(const QString &text) = 0;
    virtual void Information(const QString &text) = 0;
    // A warning with the buttons Yes and Cancel; true for Yes.
    virtual bool ConfirmYesCancel(const QString &text) = 0;
};

// The handheld data loader: reads the cradled handheld's identity and
// configuration, writes its configuration (the PC's address and port, its ID, its
// waiter) and the XML data files, copies them onto the handheld and checks the copy.
//
// Every update reads the handheld afresh: when that fails the operator is told why
// and nothing is written, so an update never goes on with the folder or the ID of an
// earlier attempt. Errors are thrown (std::runtime_error, Italian) after being
// logged as the loader's log says; the window shows them.
class TDmTessapod : public QObject {
    Q_OBJECT
public:
    // session: the program's engine session; the databases are opened on it.
    TDmTessapod(Session &session, TessapodUi &ui, QObject *parent = nullptr);
    ~TDmTessapod() override;

    static QString ApplicationTitle()
    {
        return QStringLiteral("Allineamento dati con Tessarino sul palmare");
    }
    static QStringList CandidateFolders();

    // Tests: the handheld as a given device object, and the host name lookup.
    void setDevice(std::unique_ptr<HandheldDevice> device);
    void setAddressLookup(std::function<QString()> lookup) { m_addressLookup = std::move(lookup); }

    // The window's creation: settings, databases, variants' filter, the PC's address
    // when none is set, and the general information in the log.
    void Avvia();
    // The window's closing: the address into Gorvik.ini and the log into Tessapod.log.
    void Chiudi();

    // "Aggiorna i dati sul palmare": true when the handheld was updated (the
    // window then closes). Throws after logging, as the steps say.
    bool AggiornaDatiPalmare();

    void LeggiIni();
    void SalvaIni();
    void RicalcolaIP();
    void LeggiDataMenu();
    void ScriviDataMenu();
    [[nodiscard]] bool CopiaConfigDalPalmare();
    int GetIdPalmare();
    void LeggiInfoPalmare();
    void ScriviConfigPalmare();
    void AggiornaPalmare();
    void CopiaFileSulPalmare();
    void SalvaLog();
    QString GetCartellaDati() const;

    // The window's fields.
    QString indirizzoIp() const { return m_indirizzoIp; }
    void setIndirizzoIp(const QString &address) { m_indirizzoIp = address; }
    QString porta() const { return m_porta; }
    void setPorta(const QString &port) { m_porta = port; }
    // The menu of the day; invalid: empty.
    QDate menuDate() const { return m_menuDate; }
    void setMenuDate(const QDate &date) { m_menuDate = date; }

    int idPalmare() const { return m_idPalmare; }
    QString cartellaPalmare() const { return m_cartellaPalmare; }
    QStringList copyList() const { return m_copyList; }
    QStringList logLines() const { return m_log; }

signals:
    void logged(const QString &line);

private:
    void log(const QString &line);
    Database &database(std::unique_ptr<Database> &db, const char *alias);
    HandheldDevice &device();
    QString exportFile(const QString &name) const;

    Session &m_session;
    TessapodUi &m_ui;
    std::unique_ptr<Database> m_mat;
    std::unique_ptr<Database> m_tap;
    std::unique_ptr<Database> m_palm;
    std::unique_ptr<THandheldExport> m_export;
    std::unique_ptr<HandheldDevice> m_device;
    std::function<QString()> m_addressLookup;

    QString m_indirizzoIp;
    QString m_porta;
    bool m_menuGestione = false;
    QString m_cartellaDispositivo;
    QDate m_menuDate;
    int m_idPalmare = 0;
    bool m_infoLetta = false;
    QString m_cartellaPalmare;
    QStringList m_copyList;
    QStringList m_log;
};
