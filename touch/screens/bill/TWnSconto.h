#pragma once

#include "ModalResult.h"
#include "TWnContanti.h"

class QLineEdit;

// The discount (or surcharge) pad: an amount or a percentage of the total, one at a
// time (typing one disables the other). "OK" with a percentage gives that share of
// the total, rounded to cents; a percentage removed gives 0.
class TWnSconto : public TWnContanti {
    Q_OBJECT
public:
    explicit TWnSconto(QWidget *parent = nullptr);
    void ImpostaSconto(double importo, double percentuale, const QString &titolo,
        const QString &etichetta, double totale);

    long double Importo() const { return m_importo; }
    double Percentuale() const { return m_percentuale; }
    QLineEdit *EtPercent() const { return m_etPercent; }

protected:
    void Conferma() override;
    void TastoC() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void percentualeCambiata();
    void importoCambiato();

    QLineEdit *m_etPercent = nullptr;
    double m_percentualeIniziale = 0;
    long double m_importo = 0;
    double m_percentuale = 0;
};

// On OK: importo and percentuale. Returns mrOk or mrCancel.
ModalResult ShowSconto(long double &importo, double &percentuale, const QString &titolo,
    const QString &etichetta, long double totale, QWidget *parent = nullptr);
