#pragma once

#include "RegistratoreCassa.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;

// The cash-register control screen: a small window with the register's state, on screen
// while the register is not open or failed its configuration, out of sight once the
// register is enabled. Closing it closes the register.
class TWnScontrino : public QWidget, private RegistratoreCassaUi {
    Q_OBJECT
public:
    // The register and the look-ups are not owned and must outlive the window.
    TWnScontrino(CashRegisterControl &ecr, EcrLookups &lookups,
        const RegistratoreCassaSettings &settings, QWidget *parent = nullptr);
    ~TWnScontrino() override;

    QLineEdit *EtStato() const { return m_etStato; }
    RegistratoreCassa &Registratore() { return *m_registratore; }
    CashRegisterControl &EcrCassa() { return m_registratore->EcrCassa(); }

    // Opens and configures the register (std::runtime_error for a [Scontrino] COM that is
    // not a number).
    void Apri();

    // The error question with Yes and No and the plain message; tests answer them.
    std::function<bool(const QString &)> OnChiediRitenta;
    std::function<void(const QString &)> OnMessaggio;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void MostraStato(const QString &stato) override;
    void Nascondi() override;
    bool ChiediRitenta(const QString &testo) override;
    void Messaggio(const QString &testo) override;
    void Attendi(int ms) override;

    QLineEdit *m_etStato = nullptr;
    std::unique_ptr<RegistratoreCassa> m_registratore;
};
