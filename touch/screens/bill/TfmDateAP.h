#pragma once

#include "ModalResult.h"
#include "TouchDialogFrame.h"

#include <QDateTime>

class MessageLogSink;
class QLineEdit;

// The stay's arrival and departure dates of a bill ("Data Arrivo / Partenza"), shown
// read-only; each "Cambia data" opens the date picker. "Ok" gives 1, "Annulla" 7.
class TfmDateAP : public TouchDialogFrame {
    Q_OBJECT
public:
    explicit TfmDateAP(QWidget *parent = nullptr);
    // A date not set starts as yesterday (arrival) or today (departure).
    void Imposta(const QDateTime &arrivo, const QDateTime &partenza);
    QDateTime Arrivo() const { return m_arrivo; }
    QDateTime Partenza() const { return m_partenza; }

    QLineEdit *EtArrivo() const { return m_etArrivo; }
    QLineEdit *EtPartenza() const { return m_etPartenza; }
    TColor95Button *BtnCambiaArrivo() const { return m_cambiaArrivo; }
    TColor95Button *BtnCambiaPartenza() const { return m_cambiaPartenza; }

private:
    void cambia(QLineEdit *edit, QDateTime &data, const QString &titolo);

    QDateTime m_arrivo;
    QDateTime m_partenza;
    QLineEdit *m_etArrivo = nullptr;
    QLineEdit *m_etPartenza = nullptr;
    TColor95Button *m_cambiaArrivo = nullptr;
    TColor95Button *m_cambiaPartenza = nullptr;
};

// The dates are written back only on 1.
ModalResult ShowDateAP(
    QDateTime &arrivo, QDateTime &partenza, MessageLogSink *log, QWidget *parent = nullptr);
