#pragma once

#include "ModalResult.h"
#include "TouchDialogFrame.h"

class QTableWidget;
class TColor95Button;
class TScegliArticoloMenuList;

// The set-menu choice: the dishes of a set menu with a check column; a touch on a row
// ticks or clears it. "OK" closes with mrOk, "Annulla" with mrCancel.
class TWnScegliArticoloMenu : public TouchDialogFrame {
    Q_OBJECT
public:
    TWnScegliArticoloMenu(TScegliArticoloMenuList &list, QWidget *parent = nullptr);

    QTableWidget *grid() const { return m_grid; }
    TColor95Button *BtnPrecedente() const { return m_prior; }
    TColor95Button *BtnSuccessivo() const { return m_next; }
    // Touch on a row: toggles its choice.
    void TouchRiga(int row);

private:
    void showRows();

    TScegliArticoloMenuList &m_list;
    QTableWidget *m_grid = nullptr;
    TColor95Button *m_prior = nullptr;
    TColor95Button *m_next = nullptr;
};

// Shows the choice over the list already filled; the list keeps the ticks. Returns the
// modal result (mrOk, or mrCancel for "Annulla").
ModalResult WnScegliArticoloMenuShow(
    const QString &title, TScegliArticoloMenuList &list, QWidget *parent = nullptr);
