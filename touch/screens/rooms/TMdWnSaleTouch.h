#pragma once

#include "RoomsLayout.h"
#include "RoomsScreenData.h"
#include "RoomsScreenSettings.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPixmap>

class QLabel;
class TColor95Button;
class TSaladxfColorButton;
class TTavoloColor95Button;
namespace touch {
class TTiledBitmap;
}

// The rooms screen's base form: the room column on the left, the tables of the current
// room in the centre (one page at a time, with page buttons when a room holds more
// tables than a page), the bar of state filters below them and the column of function
// buttons on the right (filled by the derived form). A maximised window without a title
// bar. The layout is computed when the form is first shown, and again when its size
// changes.
class TMdWnSaleTouch : public QDialog {
    Q_OBJECT
public:
    TMdWnSaleTouch(
        RoomsScreenData &data, const RoomsScreenSettings &settings, QWidget *parent = nullptr);
    ~TMdWnSaleTouch() override;

    virtual void TavoloClick(TTavoloColor95Button *sender);
    virtual void SalaClick(TSaladxfColorButton *sender);

    // Room buttons, in T_sala order (rebuilds the column; the first room becomes current).
    void CreaSale();
    // The table buttons of one page of the current room with the filter.
    void CreaTavoli(int pagina, TableState filtro, bool vistaParcheggiati);
    // The filter of the pressed filter button, 6 when none is pressed.
    TableState FiltroCorrente() const;
    // Applies the pressed filter: rebuilds the page (tables compacted) or shows and
    // hides the buttons where they are.
    void ApplicaFiltro();
    void PremiFiltroTutti();

    // ---- state
    int SalaCorrente() const { return m_salaCorrente; }
    int Pagina() const { return m_pagina; }
    int Pagine() const { return m_pagine; }
    bool VistaParcheggiati() const { return m_vistaParcheggiati; }
    int Colonne() const { return m_colonne; }
    int Righe() const { return m_righe; }
    int TavoliPerPagina() const { return m_colonne * m_righe; }
    const RoomsLayout::Misure &Misure() const { return m_misure; }
    RoomsScreenData &Data() const { return m_data; }
    const RoomsScreenSettings &Settings() const { return m_settings; }

    // ---- widgets
    TSaladxfColorButton *BottoneSala(int sala) const;
    QList<TSaladxfColorButton *> BottoniSala() const { return m_sale; }
    TTavoloColor95Button *BottoneTavolo(int tavolo) const
    {
        return m_tavoli.value(QString::number(tavolo));
    }
    QList<TTavoloColor95Button *> BottoniTavolo() const;
    QWidget *PnlSale() const { return m_pnlSale; }
    QWidget *PnlSaleBottom() const { return m_pnlSaleBottom; }
    touch::TTiledBitmap *PnlTavoli() const { return m_pnlTavoli; }
    QWidget *PnlFiltri() const { return m_pnlFiltri; }
    QWidget *PnlFunzioni() const { return m_pnlFunzioni; }
    TColor95Button *BtnTutti() const { return m_btnTutti; }
    TColor95Button *BtnLiberi() const { return m_btnLiberi; }
    TColor95Button *BtnComanda() const { return m_btnComanda; }
    TColor95Button *BtnFine() const { return m_btnFine; }
    TColor95Button *BtnRiservati() const { return m_btnRiservati; }
    TColor95Button *BtnComandaFine() const { return m_btnComandaFine; }
    TColor95Button *BtnPark() const { return m_btnPark; }
    TColor95Button *BtnPaginaPrec() const { return m_btnPaginaPrec; }
    TColor95Button *BtnPaginaSucc() const { return m_btnPaginaSucc; }
    QLabel *LbPagina() const { return m_lbPagina; }

    // The table panel's background picture (none: the plain tile).
    void SetSfondo(const QPixmap &picture);
    // The picture of a table state code in the screen's image list.
    static QPixmap PictureStato(TableState state);
    // The face colour of the table buttons.
    static QColor ColoreTavolo();

protected:
    // The one-time work of the first showing (lists, layout, rooms, page 1).
    virtual void PrimaAttivazione();
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Sets one table button from its data: picture, labels, visibility.
    void ImpostaBottoneTavolo(TTavoloColor95Button *button, const QString &testa);
    void AggiornaOccupazioneSala(int sala);
    // Blue or red, by the room's tables.
    void AggiornaColoreSala(int sala);
    // The page of the current room that holds the table with the filter; 0 when none.
    int PaginaTavolo(int tavolo, TableState filtro, bool vistaParcheggiati);
    // Lays the panels out for the form's size.
    void Disponi();
    // Rebuilds the current page as a room touch would.
    void RicreaPagina(int pagina);

    QList<TColor95Button *> m_filtri;
    TColor95Button *m_btnTutti = nullptr;
    TColor95Button *m_btnLiberi = nullptr;
    TColor95Button *m_btnComanda = nullptr;
    TColor95Button *m_btnFine = nullptr;
    TColor95Button *m_btnRiservati = nullptr;
    TColor95Button *m_btnComandaFine = nullptr;
    TColor95Button *m_btnPark = nullptr;
    bool m_vistaParcheggiati = false;
    bool m_primaAttivazione = true;

private:
    void CalcolaLayout();
    void DisponiFiltri();
    void SvuotaTavoli();
    void CreaBottoneTavolo(const TavoloRow &row, const QPoint &pos);
    void PosizionaEtichette(TTavoloColor95Button *button);
    void onFiltro(TColor95Button *button);
    void AggiornaPaginazione();
    TColor95Button *CreaFiltro(const QString &caption, int tag, TableState statoGlifo);

    RoomsScreenData &m_data;
    RoomsScreenSettings m_settings;
    RoomsLayout::Misure m_misure;
    int m_colonne = 0;
    int m_righe = 0;
    int m_salaCorrente = 0;
    int m_pagina = 1;
    int m_pagine = 1;
    QList<TSaladxfColorButton *> m_sale;
    QMap<QString, TTavoloColor95Button *> m_tavoli;

    QWidget *m_pnlSale = nullptr;
    QWidget *m_pnlSaleBottom = nullptr;
    touch::TTiledBitmap *m_pnlTavoli = nullptr;
    QWidget *m_pnlFiltri = nullptr;
    QWidget *m_pnlFunzioni = nullptr;
    TColor95Button *m_btnPaginaPrec = nullptr;
    TColor95Button *m_btnPaginaSucc = nullptr;
    QLabel *m_lbPagina = nullptr;
};
