#pragma once

#include "TouchDialogFrame.h"

#include <QMap>

class QLabel;
class QLineEdit;
class TCurrencyEdit;

// The numeric pad base: a value edit with the keys "7".."9", "00", "000", ",",
// "Back" and "C", an order-total panel, "OK" and "Annulla". Digit keys type into the
// focused edit as keystrokes, so the edit's own rules apply; "OK" reads the value.
class TMdWnTastNum : public TouchDialogFrame {
    Q_OBJECT
public:
    explicit TMdWnTastNum(QWidget *parent = nullptr);

    void SetTotaleEuro(double amount);
    void SetNomePagamento(const QString &text);
    void SetTipoPagamento(const QString &text);
    void SetValore(double value);

    double Valore() const { return m_value; }
    double TotaleEuro() const { return m_totale; }

    TCurrencyEdit *EtValue() const { return m_etValue; }
    QLineEdit *EtTotaleEuro() const { return m_etTotale; }
    QLabel *LbNomePagamento() const { return m_lbNome; }
    QWidget *PnTotale() const { return m_pnTotale; }
    // The key with this caption ("7", "00", ",", "Back", "C", "OK", "Annulla").
    TColor95Button *Key(const QString &caption) const { return m_keys.value(caption); }

protected:
    // "OK": value := the edit's text as a number (0 when it does not read); mrOk.
    virtual void Conferma();
    // Where the keys type: the focused control of the dialog, else the value edit.
    QWidget *KeyTarget() const;
    // A row between the value edit and the keys, for derived pads.
    QVBoxLayout *ExtraArea() const { return m_extra; }
    // A column right of the keys, for derived pads (empty: takes no room).
    QVBoxLayout *SideArea() const { return m_side; }
    // "C": clears the value edit.
    virtual void TastoC();
    // Enter is "OK", wherever the focus is.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void keyTouched(const QString &caption);

    double m_value = 0;
    double m_totale = 0;
    TCurrencyEdit *m_etValue = nullptr;
    QLineEdit *m_etTotale = nullptr;
    QLabel *m_lbNome = nullptr;
    QWidget *m_pnTotale = nullptr;
    QVBoxLayout *m_extra = nullptr;
    QVBoxLayout *m_side = nullptr;
    QMap<QString, TColor95Button *> m_keys;
};
