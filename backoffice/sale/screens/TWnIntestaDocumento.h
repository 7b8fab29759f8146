#pragma once

#include "TDataForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDmVendita;

// "Cliente documento": the customer whose name goes on a receipt or an invoice; TWnBuono is
// the same dialog for the customer who pays with a voucher. A dialog of the sale: Enter presses
// OK, Ctrl+T opens the customer search, and it names the customer itself.
class TWnIntestaDocumento : public TDataForm {
    Q_OBJECT
public:
    // The customer search: the code chosen, 0 when none was.
    using Ricerca = std::function<int(QWidget *parent)>;

    TWnIntestaDocumento(TDmVendita &dm, Ricerca ricerca, QWidget *parent = nullptr,
        const QString &caption = QStringLiteral("Cliente documento"));

    // Modal; the code changes only with OK. Returns the modal result.
    static int ShowIntestaDocumento(
        TDmVendita &dm, Ricerca ricerca, int &cliente, QWidget *parent = nullptr);
    static int ShowClienteBuono(
        TDmVendita &dm, Ricerca ricerca, int &cliente, QWidget *parent = nullptr);

    void setCliente(int cliente);
    int cliente() const;
    void Cerca();
    void Decodifica();

    QLabel *LbMenu, *LBL_DECOD1;
    QLineEdit *FIELD_DECOD1;
    QToolButton *BTN_DECOD1;
    QPushButton *BitBtn1, *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static int mostra(TWnIntestaDocumento &dialog, int &cliente);

    TDmVendita &m_dm;
    Ricerca m_ricerca;
    bool m_cercaSubito = false;
};

class TWnBuono : public TWnIntestaDocumento {
    Q_OBJECT
public:
    TWnBuono(TDmVendita &dm, Ricerca ricerca, QWidget *parent = nullptr)
        : TWnIntestaDocumento(dm, std::move(ricerca), parent, QStringLiteral("Cliente del buono"))
    {
    }
};
