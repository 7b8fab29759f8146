#pragma once

#include "TDmPrenotazioni.h"
#include "TouchDialogFrame.h"
#include "TouchMessageKind.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <functional>

class MessageLogSink;
class DatiTavoloSource;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTableWidget;
class QVBoxLayout;
class QWidget;
class TColor95Button;
class TMrvdxfColorButton;

// "Gestione Prenotazioni": the tables of a room with their bookings of a chosen day, and
// the entry, change and cancel of bookings with the touch keypads. The data work is
// the bookings module's; the window keeps the booking being entered or changed until
// "Conferma" posts it. Its dialogs go through the functions below, which the program
// leaves on the touch dialogs and tests script.
class TWnPrenotazioni : public TouchDialogFrame {
    Q_OBJECT
public:
    // sorgenteTavoli: the tables of the table-data dialog (not owned; nullptr: no table is
    // found there).
    explicit TWnPrenotazioni(
        TDmPrenotazioni &dm, DatiTavoloSource *sorgenteTavoli = nullptr, QWidget *parent = nullptr);
    ~TWnPrenotazioni() override;

    // ---- dialogs
    std::function<ModalResult(QString &text, const QString &title, const QString &label)>
        chiediTesto;
    std::function<ModalResult(int &value, const QString &title, const QString &label)> chiediNumero;
    std::function<ModalResult(QDateTime &time)> chiediOra;
    std::function<ModalResult(QDate &date)> chiediData;
    // The keyboard in booking mode: the chosen booking's ID as text.
    std::function<ModalResult(QString &id, const QDate &day)> cercaPrenotazione;
    std::function<ModalResult(int tavolo, const QString &stato)> datiTavolo;
    std::function<ModalResult(TouchMessageKind kind, const QString &text)> messaggio;

    // ---- actions
    void CambiaData();
    void SelezionaSala(int sala);
    void Inserisci();
    void Modifica();
    void Cancella();
    // False while the booking stays in editing (no table found for it).
    bool Conferma();
    void Annulla();
    void Nome();
    void Telefono();
    void Coperti();
    void CambiaOra();
    void CambiaTavolo();
    void CercaTavolo();
    void CercaPrenotazione();
    void PrenotazionePrecedente();
    void PrenotazioneSuccessiva();
    void TavoloSu();
    void TavoloGiu();
    void DoppioToccoTavolo();
    void Uscita();

    // ---- state
    QDate Giorno() const { return m_giorno; }
    int Sala() const { return m_sala; }
    int Tavolo() const;
    bool Inserimento() const { return m_inserimento; }
    bool InModifica() const { return m_inserimento || m_modifica; }
    // The booking the fields show (the one being edited, else the current one).
    std::optional<Prenotazione> PrenotazioneMostrata() const;
    QTableWidget *GrTavoli() const { return m_grid; }
    QLineEdit *EtNome() const { return m_etNome; }
    QLineEdit *EtTelefono() const { return m_etTelefono; }
    QLineEdit *EtCoperti() const { return m_etCoperti; }
    QLineEdit *EtOra() const { return m_etOra; }
    QLineEdit *EtTavolo() const { return m_etTavolo; }
    QLabel *LbGiorno() const { return m_lbGiorno; }
    TColor95Button *Button(const QString &caption) const;
    QList<TMrvdxfColorButton *> RoomButtons() const { return m_sale; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    TColor95Button *pulsante(const QString &caption, QWidget *parent, int w, int h);
    // A key of the window, named and wired to its action.
    TColor95Button *tasto(
        const QString &caption, const char *nome, int w, int h, void (TWnPrenotazioni::*azione)());
    void impostaDialoghi(DatiTavoloSource *sorgenteTavoli);
    void costruisciGiorno();
    QVBoxLayout *costruisciPrenotazione();
    QGridLayout *costruisciCampi();
    void costruisciTavoli();
    QVBoxLayout *costruisciColonnaDestra();
    void costruisciSale(QWidget *area);
    void caricaTavoli(int tavoloDaMostrare = 0);
    void caricaPrenotazioni(int prenotazioneDaMostrare = 0);
    void mostraCampi();
    // A text field of the booking in work, typed on the keyboard: upper case, at most 20
    // characters.
    void modificaTesto(QString &campo, const QString &title, const QString &label);
    void statoPulsanti();
    void abilitaNavigazione(bool on);
    ModalResult msg(TouchMessageKind kind, const QString &text);
    bool modificabile();
    // The table typed on the keypads; 0 after the message.
    int chiediTavolo(const QString &title, const QString &labelNomi, const QString &labelNumero);
    Prenotazione &record() { return m_record; }

    TDmPrenotazioni &m_dm;
    QDate m_giorno;
    int m_sala = 0;
    bool m_nomi = false;
    bool m_inserimento = false;
    bool m_modifica = false;
    Prenotazione m_record;
    QList<TavoloPrenotazioni> m_tavoli;
    QList<Prenotazione> m_prenotazioni;
    int m_indice = -1;

    QLabel *m_lbGiorno = nullptr;
    QList<TMrvdxfColorButton *> m_sale;
    QTableWidget *m_grid = nullptr;
    QLineEdit *m_etNome = nullptr;
    QLineEdit *m_etTelefono = nullptr;
    QLineEdit *m_etCoperti = nullptr;
    QLineEdit *m_etOra = nullptr;
    QLineEdit *m_etTavolo = nullptr;
    QList<TColor95Button *> m_buttons;
    QList<TColor95Button *> m_puntini;
};

ModalResult ShowPrenotazioni(TDmPrenotazioni &dm, DatiTavoloSource *datiTavolo, MessageLogSink *log,
    QWidget *parent = nullptr);
