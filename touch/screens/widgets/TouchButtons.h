#pragma once

#include "TColor95Button.h"
#include "TableHint.h"
#include "TdxfColorButton.h"

#include <QLabel>

// The touch buttons that the screens build at run time from table rows: each carries
// the data of its row. The colour-button descendants never highlight under the
// pointer (no boShowMouseFocus).

// A table of the rooms screen. With [Generale] VisualizzaHintTavolo, resting the pointer
// on a table that is not free shows its order in the table hint.
class TTavoloColor95Button : public TColor95Button {
    Q_OBJECT
public:
    explicit TTavoloColor95Button(QWidget *parent = nullptr);

    int idSala = 0;
    int idTavolo = 0;
    int nrPosti = 0;
    int nrPostiUnione = 0;
    int idTavoloUnione = 0;
    int nrCoperti = 0;
    QString flStato;
    QString flParcheggiato;
    QLabel *lbCoperti = nullptr;
    QLabel *lbTesta = nullptr;
    QLabel *lbParcheggiato = nullptr;
    // Where the hint's text comes from (the rooms screen's table queries).
    TableHintText hintText;
    // Whether the hint shows ([Generale] VisualizzaHintTavolo), asked at each entry; unset:
    // no hint.
    std::function<bool()> hintAttivo;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

// An element (article, variant, message, set menu) of the order screen.
class TMrvColor95Button : public TColor95Button {
    Q_OBJECT
public:
    explicit TMrvColor95Button(QWidget *parent = nullptr);

    QString codice;
    quint8 tipo = 0;
    quint8 segno = 0;
};

// A meal-ticket value of the ticket dialog.
class TDettTicketColor95Button : public TColor95Button {
    Q_OBJECT
public:
    explicit TDettTicketColor95Button(QWidget *parent = nullptr);

    double importo = 0;
    int numero = 0;
};

// A waiter of the order screen.
class TOperatoreColor95Button : public TColor95Button {
    Q_OBJECT
public:
    explicit TOperatoreColor95Button(QWidget *parent = nullptr);

    int codiceOperatore = 0;
};

// A room of the rooms screen.
class TSaladxfColorButton : public TdxfColorButton {
    Q_OBJECT
public:
    explicit TSaladxfColorButton(QWidget *parent = nullptr);

    int idSala = 0;
    int numeroTavoli = 0;
    QString descrizione;
};

// Group buttons of the order screen and room buttons of the bookings window.
class TMrvdxfColorButton : public TdxfColorButton {
    Q_OBJECT
public:
    explicit TMrvdxfColorButton(QWidget *parent = nullptr);
};

// A label with no behaviour of its own.
class TSaleLabel : public QLabel {
    Q_OBJECT
public:
    explicit TSaleLabel(QWidget *parent = nullptr);
};
