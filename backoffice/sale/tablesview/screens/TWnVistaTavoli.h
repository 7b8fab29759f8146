#pragma once

#include "TDataForm.h"
#include "TDmVistaTavoli.h"
#include "TFRM_VENDITA.h"
#include "TVenditaComanda.h"
#include "VistaTavoliLock.h"

#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <stdexcept>

class BusWindow;
class QButtonGroup;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;
class TavoliWatch;
class TDeskPrompter;
class TDmVendita;
namespace desk {
class TDmSondeo;
}

// "Visualizzazione Tavoli": the rooms with their occupancy on the left, the tables of the
// selected room as tiles with their state picture, covers and seats in the middle, the
// selected table's data and its commands on the right. F3 opens the table's order in the
// sale form under this station's claim of the table, and marks the table from the order
// left. The tiles follow the table-change messages of the other programs of the venue.
class TWnVistaTavoli : public TDataForm {
    Q_OBJECT
public:
    static constexpr int ColonneTavoli = 10;

    TWnVistaTavoli(TDmVistaTavoli &dm, TDmVendita &vendita, TVenditaComanda::Settings settings,
        TDeskPrompter &prompter, desk::TDmSondeo *sondeo, TFRM_VENDITA::Display display,
        QWidget *parent = nullptr);
    // [Display Cliente] SecondiVisualizzazioneTotali: after a bill the pole display shows
    // its totals that long, then its welcome lines again (0: it keeps the totals).
    void setSecondiTotali(int secondi);
    // The order export of the sale form's buttons.
    void setEsportazione(TFRM_VENDITA::Esportazione esportazione)
    {
        m_esportazione = std::move(esportazione);
    }
    // What the program gives each sale form the view opens (its closing module, its
    // lookups), run on the form before it shows.
    void setPreparaVendita(std::function<void(TFRM_VENDITA &)> prepara)
    {
        m_preparaVendita = std::move(prepara);
    }
    // [Personalizzazioni] PathSuonoErrori and IntervalloSecondiSuonoErrori: the sound the
    // warning of the room in error plays again every that many seconds while it is open
    // (none without the file or with 0 seconds). suona plays a file; without it a media
    // player of the warning does.
    struct SuonoErrori {
        QString file;
        int secondi = 0;
        std::function<void(const QString &)> suona;
    };
    void setSuonoErrori(SuonoErrori suono) { m_suono = std::move(suono); }
    void done(int r) override;
    ~TWnVistaTavoli() override;

    // The state picture of a state code (6 and unknown codes: the free table's).
    static QPixmap StatePicture(int code);

    // The filter tags: 0 all, 1 free, 2 order, 3 bill printed, 4 booked, 5 order or bill.
    void Filtra(int tag);
    void SelezionaSala(int riga);
    int TavoloSelezionato() const;
    const GrigliaTavoli &GrigliaSale() const { return m_sale; }
    const GrigliaTavoli &Griglia() const { return m_tavoli; }

    // F3: the selected table's order in the sale form.
    void Conto();
    // F4: joins the selected table to the one typed in the join dialog.
    void Unione();
    // Joins sorgente to destinazione under the claim of both (F4, Ctrl and drag).
    void UnisciTavoli(int sorgente, int destinazione);
    // F5: the tables joined to the selected one are set free again.
    void Divisione();
    // F6: the selected table's order, or a part of it, to another table.
    void Spostamento();
    // F7: the selected table out of its join.
    void Ripristina();
    // F8: the tables joined to the selected one.
    void TavoliUniti();
    // F9: the reprint of the selected table's documents (ristampa, when the program has it).
    void Ristampa();
    // Without a function the command is not offered.
    void setRistampa(std::function<void(int)> funzione);
    std::function<void(int tavolo)> ristampa;
    // F10: the table's last normal bill as its new order, opened in the sale form.
    void Ripeti();
    // Every room back to its start (every open order deleted), after two confirmations
    // and while no sale station holds a table.
    void RipristinaSale();
    // The warning on the room of the orders in error (one window, not waited for).
    void ShowAvviso();
    void CloseAvviso();
    QMessageBox *Avviso() const { return m_avviso; }
    // A digit typed in the tables: the table search, started from it.
    void CercaTavolo(const QString &cifra);
    // A table-change message: the table and its packed state.
    void OnTableChange(qint64 tavolo, qint64 statoPacked);

    QTableWidget *SgSale;
    QTableWidget *SgTavoli;
    QLabel *ImTavolo;
    QLineEdit *EdNrTavolo, *EdNrPosti, *EdNrPostiUnione, *EdNrCoperti;
    QPushButton *BbConto, *BbUnione, *BbDivisione, *BbSpostamento, *BbRipristina, *BbTavoliUniti,
        *BbRistampa, *BbRipeti, *BbDefaultSale;
    QToolButton *BsTutti, *BsLiberi, *BsComanda, *BsFine, *BsComandaFine, *BsRiservati;

signals:
    // The commands' enabled state changed (the pop-up items follow their buttons).
    void comandiAggiornati();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The builders of the constructor, in the order the widgets are made (their tab order).
    QHBoxLayout *creaFiltri();
    QFormLayout *creaGriglieEDati();
    void creaComandi();
    void creaMenu();
    void disponi(QHBoxLayout *filtri, QFormLayout *dati);
    void collegaGriglie();
    void avviaDisplay();
    void avviaNotifiche();
    QString filtroTesto() const;
    int salaCorrente() const;
    void mostraGriglie();
    void mostraSale();
    void avviaSuono();
    void mostraDatiCella();
    void ricalcolaOccupazione();
    void riposiziona(int tavolo, bool azzeraFiltro = false);
    bool bloccaConDomanda(int tavolo, int secondo);
    void sblocca();
    void mostraErrore(const std::exception &e);

    TDmVistaTavoli &m_dm;
    TDmVendita &m_vendita;
    TVenditaComanda::Settings m_settings;
    TDeskPrompter &m_prompter;
    desk::TDmSondeo *m_sondeo;
    TFRM_VENDITA::Display m_display;
    TFRM_VENDITA::Esportazione m_esportazione;
    std::function<void(TFRM_VENDITA &)> m_preparaVendita;
    GrigliaTavoli m_sale {1};
    GrigliaTavoli m_tavoli {ColonneTavoli};
    QButtonGroup *m_filtri;
    BusWindow *m_bus = nullptr;
    TavoliWatch *m_watch = nullptr;
    QTimer *m_tmDisplay;
    quint32 m_msgTavoli = 0;
    bool m_mantieniSelezione = false;
    // The Ctrl and drag join: the table under the last press without Ctrl, and its state.
    bool m_trascina = false;
    int m_sorgente = 0;
    TableState m_statoSorgente = TableState::Tutti;
    bool m_avvisoMostrato = false;
    QPointer<QMessageBox> m_avviso;
    SuonoErrori m_suono;
};
