#pragma once

#include "DatiTavoloSource.h"
#include "ModalResult.h"
#include "TouchDialogFrame.h"

#include <QMap>

class QLabel;
class QLineEdit;

// The data of one table: seats, covers, operation and booking numbers, and the booking
// of its order. With take-away management the booking's name and time can be set here
// ("..." buttons); "Ok", Enter or Esc save a changed booking. The dialog always closes
// with mrCancel.
class TWnDatiTavolo : public TouchDialogFrame {
    Q_OBJECT
public:
    // source: the tables and bookings (not owned); nullptr: no table is found and
    // nothing is saved.
    explicit TWnDatiTavolo(DatiTavoloSource *source, QWidget *parent = nullptr);

    void Carica(int tavolo, const QString &stato);

    bool tableFound() const { return m_found; }
    bool changed() const { return m_changed; }
    bool hasPicture() const;
    // The edit after its caption ("Nr. Posti:", "Nome Prenotazione:", ...).
    QLineEdit *Campo(const QString &caption) const { return m_fields.value(caption); }
    TColor95Button *BtnNome() const { return m_btnNome; }
    TColor95Button *BtnDataOra() const { return m_btnDataOra; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void conferma();
    void scegliNome();
    void scegliDataOra();

    DatiTavoloSource *m_source = nullptr;
    int m_tavolo = 0;
    bool m_found = false;
    bool m_changed = false;
    QDateTime m_dataOra;
    QLabel *m_picture = nullptr;
    QMap<QString, QLineEdit *> m_fields;
    TColor95Button *m_btnNome = nullptr;
    TColor95Button *m_btnDataOra = nullptr;
};

// Shows the data of the table with the given ID and state letter. Returns mrCancel.
ModalResult ShowDatiTavolo(
    DatiTavoloSource *source, int tavolo, const QString &stato, QWidget *parent = nullptr);
