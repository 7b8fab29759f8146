#pragma once

#include "BookingListSource.h"
#include "TPrenotaTimer.h"
#include "TouchMessageKind.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class ProgramIni;

class Database;

struct PrenotazioniSettings {
    bool gestionePrenotazioni = false; // [Prenotazioni] GestionePrenotazioni
    bool conteggioAutomatico = false; // [Prenotazioni] ConteggioAutomatico
    int defaultIntervall = 1000; // [Prenotazioni] DefaultIntervall
    int minAnticipo = 30; // [Prenotazioni] MinAnticipo
    int minRipeti = 15; // [Prenotazioni] MinRipeti
    int rangeOraPrenotazione = 3; // [Prenotazioni] RangeOraPrenotazione, hours
    bool risoluzione800x600 = false; // [Generale] Risoluzione800x600

    static PrenotazioniSettings FromIni(ProgramIni &ini);
};

// What the bookings module tells the program: the touch message box and the repaint of
// a table on the rooms screen (when it is shown).
class PrenotazioniUi {
public:
    virtual ~PrenotazioniUi() = default;
    virtual ModalResult ShowMessage(TouchMessageKind kind, const QString &text) = 0;
    virtual void AggiornaTavolo(int tavolo, int coperti, const QString &stato) = 0;
};

// One booking (a row of M_Prenotazioni_T).
struct Prenotazione {
    int ID = 0;
    QString CT_STATO = QStringLiteral("I");
    QString DD_NOME;
    QString NR_TELEFONO;
    int NR_COPERTI = 0;
    QDateTime DT_PRENOTAZIONE;
    int NR_TAVOLO = 0;
    QString NR_TICKET;
    QString FL_CARICATO = QStringLiteral("N");
    int NR_OPERAZIONE = 0;
    QString FL_CONTEGGIATA = QStringLiteral("N");
};

// A table of the bookings window's grid.
struct TavoloPrenotazioni {
    int ID = 0;
    QString ID_TAVOLO; // its name
    int NR_POSTI = 0;
    QString CLK_STATOATTUALE; // FL_STATO on today, else "L"
    int CLK_PREN = 0; // the table's bookings of the day shown, not counted
};

struct SalaPrenotazioni {
    int ID = 0;
    QString DESCRIZIONE;
};

// Where a booking being saved comes from: the bookings window's list of a table
// (TtPrenotazioni), its new booking (TtPrenIns) or the table-data dialog
// (TtPrenInsFromComanda).
enum class OrigineSalvataggio { Tavolo, Nuova, DatiTavolo };

// The bookings: their numbers (Tab_nump), the automatic choice of a table, the cancel,
// and the booking timer that loads each of today's bookings onto its table (reserved
// "R", with a new open-order header) MinAnticipo minutes before its time when
// [Prenotazioni] GestionePrenotazioni and ConteggioAutomatico are set. Every write of
// several rows runs in one transaction; database failures throw with the cause.
class TDmPrenotazioni : public QObject, public BookingListSource {
    Q_OBJECT
public:
    // clock: now (tests set it); empty for the system clock.
    TDmPrenotazioni(Database &cuvo, int cassa, const PrenotazioniSettings &settings,
        PrenotazioniUi &ui, std::function<QDateTime()> clock = {}, QObject *parent = nullptr);
    ~TDmPrenotazioni() override;

    const PrenotazioniSettings &Settings() const { return m_settings; }
    TPrenotaTimer &PtConteggia() { return *m_timer; }
    QDateTime Adesso() const;
    QDate Giorno() const { return m_giorno; }
    void SetGiorno(const QDate &giorno) { m_giorno = giorno; }
    bool GiornoOggi() const { return m_giorno == Adesso().date(); }

    // ---- numbers
    int NuovoNumeroPrenotazione();
    // The sale number of a loaded booking's order: the till's digits followed by the
    // next PROGRESSIVOVENDITA of the till's TAB_NUMV row.
    int NuovoProgressivoVendita();

    // ---- reading
    std::optional<Prenotazione> LeggiPrenotazione(int id);
    // FiltraPrenotazioniGiorno: entered bookings of the day, not loaded (nonCaricate) or
    // not counted; the table's only when tavolo is not 0. By time.
    QList<Prenotazione> PrenotazioniGiorno(const QDate &giorno, bool nonCaricate, int tavolo = 0);
    QList<SalaPrenotazioni> Sale();
    QList<TavoloPrenotazioni> TavoliSala(int sala);
    int SalaTavolo(int tavolo);
    bool ExistTavolo(int tavolo);
    QString NomeTavolo(int tavolo);
    // Names are in use when some table has an ID_ALTERNATIVO; senzaNome tells whether
    // some table has none.
    bool NomiTavoli(bool *senzaNome = nullptr);
    // The table named by the text: a name (without case), else its number; 0 for none.
    int CercaTavolo(const QString &testo);
    QString StatoTavolo(int tavolo);

    // ---- writing
    // A new booking of the day shown: its number, NR_TICKET, time 00:00, entered.
    Prenotazione NuovaPrenotazione(int tavolo = 0);
    // Posts the booking (a new one when nuova). A booking without a table gets one
    // (AssegnaTavolo); when none is found the message is shown and false returned:
    // nothing is written and the caller stays in editing.
    [[nodiscard]] bool SalvaPrenotazione(Prenotazione &p, bool nuova, OrigineSalvataggio origine);
    // AssegnaTavolo: the first table of the room (by its room index) with enough seats
    // and no booking within RangeOraPrenotazione hours; 0 after the message.
    int AssegnaTavolo(int coperti, const QDateTime &dataOra, int sala);
    void AnnullaPrenotazione(int id);
    // For the table-data dialog: the booking with that ID or (-1) a new one.
    void SalvaPrenotazioneTavolo(int id, const QString &nome, int tavolo, const QDateTime &dataOra);

    // ---- the timer
    void AvviaConteggio();
    void PtConteggiaTimer();
    // The rooms screen's table-change message: the bookings window reads again.
    void AggiornaTavoliPrenotazioni();
    // The room the automatic choice looks in (the bookings window's room).
    void SetSalaCorrente(int sala) { m_sala = sala; }
    int SalaCorrente() const { return m_sala; }

    // BookingListSource
    std::optional<QList<BookingListRow>> BookingsOfDay(
        const QDate &day, const QString &namePrefix) override;

signals:
    void tavoliCambiati();

private:
    void scriviPrenotazione(const Prenotazione &p, bool nuova);
    void aggiornaTimer(Prenotazione &p, bool nuova, OrigineSalvataggio origine);
    void scaricaPrenotazione(Prenotazione &p);
    // Frees the table unless it holds an open order other than the booking's own.
    bool liberaTavolo(int tavolo, int operazione, int coperti);
    // The order made for a booking goes while its table is only reserved (an order taken
    // meanwhile stays), and the table is set free: the table set free, 0 for none.
    int eliminaComandaPrenotazione(int operazione);
    int CreaComandaPrenotazione(int tavolo, const QDateTime &dataOra);
    bool timerAttivo() const;

    Database &m_db;
    int m_cassa;
    PrenotazioniSettings m_settings;
    PrenotazioniUi &m_ui;
    std::function<QDateTime()> m_clock;
    QDate m_giorno;
    int m_sala = 0;
    TPrenotaTimer *m_timer = nullptr;
};
