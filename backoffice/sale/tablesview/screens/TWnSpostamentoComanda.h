#pragma once

#include "TDataForm.h"

class QBoxLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDeskPrompter;
class TDmVistaTavoli;

namespace desk {

// "Spostamento comanda": the lines of the source table's open order, with a quantity to
// move typed beside each; OK moves those quantities, "Sposta tutto" every line (of the
// transaction given, when one is), to the destination table, under the claim of both
// tables. A refusal is told to the operator and nothing moves.
class TWnSpostamentoComanda : public TDataForm {
    Q_OBJECT
public:
    // The result codes.
    static constexpr int Aperto = 3;
    static constexpr int Spostato = 0;
    static constexpr int SpostatoTutto = 1;
    static constexpr int Annullato = 2;

    TWnSpostamentoComanda(
        TDmVistaTavoli &dm, TDeskPrompter &prompter, int sorgente, QWidget *parent = nullptr);

    // The result code; destinazione: the number typed (0 when not a number).
    static int ShowSpostamentoComanda(TDmVistaTavoli &dm, TDeskPrompter &prompter, int sorgente,
        int &destinazione, QWidget *parent = nullptr);

    int Risultato() const { return m_risultato; }
    // The handlers of the three buttons: each closes the dialog.
    void Ok();
    void SpostaTutto();
    void Annulla();

    QTableWidget *SgComanda;
    QLineEdit *EdNrTavSorgente, *EdNrTavDestinazione, *EdNrTransazione;
    QPushButton *BbOk, *BbSpostaTutto, *BbAnnulla;

private:
    // The builders of the constructor, in the order the widgets are made (their tab order).
    void creaGriglia(int sorgente);
    void caricaRighe(int sorgente);
    QGroupBox *creaSelezione(int sorgente);
    void creaBottoni(QBoxLayout *layout);
    int destinazione() const;
    double ordinata(int riga) const;
    double daSpostare(int riga) const;
    int transazioneRiga(int riga) const;
    void controllaRiga(int riga);
    void controllaDestinazione();
    bool transazioneValida(int &transazione) const;
    // Both checks before a move: the transaction typed (0 for none); refuses a wrong one.
    int destinazioneETransazione();
    void sposta(bool tutto, int codice);
    void rifiuta(const QString &testo);

    TDmVistaTavoli &m_dm;
    int m_sorgente;
    int m_risultato = Aperto;
};

} // namespace desk
