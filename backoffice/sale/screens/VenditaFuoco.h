#pragma once

#include <QObject>

class QWidget;
class TFRM_VENDITA;

// How the sale form shows where the focus is, beside its section panels: the payment
// buttons "Badge", "Ticket" and "Buono" in the focused button colour while they have the
// focus, the edits of the totals and payment panels in the focus colour, and the lines
// grid selecting whole rows while the variants or the messages grid has the focus, so
// the line they belong to stays marked.
class VenditaFuoco : public QObject {
    Q_OBJECT
public:
    explicit VenditaFuoco(TFRM_VENDITA &form);

private:
    void cambiato(QWidget *prima, QWidget *ora);

    TFRM_VENDITA &m_form;
};
