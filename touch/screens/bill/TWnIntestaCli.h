#pragma once

#include "ModalResult.h"
#include "TMdWnTastiera.h"

class MessageLogSink;
class QCheckBox;
class QLineEdit;

// The heading of a document typed for one customer ("Intesta cliente"), on the
// on-screen keyboard: company name, VAT number, tax code, address, postcode, province,
// town and "Salva dati cliente". OK needs a VAT number or a tax code that can be right.
class TWnIntestaCli : public TMdWnTastiera {
    Q_OBJECT
public:
    explicit TWnIntestaCli(QWidget *parent = nullptr);

    QLineEdit *EtIntesta() const { return m_intesta; }
    QLineEdit *EtPIva() const { return m_piva; }
    QLineEdit *EdtCF() const { return m_cf; }
    QLineEdit *EtIndirizzo() const { return m_indirizzo; }
    QLineEdit *EtCAP() const { return m_cap; }
    QLineEdit *EtProv() const { return m_prov; }
    QLineEdit *EtComune() const { return m_comune; }
    QCheckBox *CBSalva() const { return m_salva; }

protected:
    void Conferma() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_intesta = nullptr;
    QLineEdit *m_piva = nullptr;
    QLineEdit *m_cf = nullptr;
    QLineEdit *m_indirizzo = nullptr;
    QLineEdit *m_cap = nullptr;
    QLineEdit *m_prov = nullptr;
    QLineEdit *m_comune = nullptr;
    QCheckBox *m_salva = nullptr;
};

// The heading typed; every output is filled after the dialog (empty or 0 when not
// typed); cap is 0 when it is not a number. Returns mrOk or mrCancel.
ModalResult ShowIntestaCli(QString &nome, QString &partitaIva, QString &codiceFiscale, bool &salva,
    int &cap, QString &provincia, QString &comune, QString &indirizzo, MessageLogSink *log,
    QWidget *parent = nullptr);
