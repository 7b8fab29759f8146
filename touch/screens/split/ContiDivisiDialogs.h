#pragma once

#include "ContiDivisiModel.h"
#include "ContoWiring.h"
#include "TouchMessageKind.h"

class QWidget;

// The split-bill form's questions as the touch program asks them: the touch message
// box, the keypads, and the bill window opened on each part over the program's modules.
class ContiDivisiDialogs : public ContiDivisiUi {
public:
    ContiDivisiDialogs(const ContoModuli &moduli, QWidget *parent = nullptr);

    void setParent(QWidget *parent) { m_parent = parent; }

    ModalResult Messaggio(TouchMessageKind kind, const QString &text) override;
    void Beep() override;
    ModalResult ShowDouble(
        double &valore, const QString &titolo, const QString &etichetta) override;
    ModalResult ShowNumero(int &valore, const QString &titolo, const QString &etichetta) override;
    ModalResult ApriConto(TFieldsVenditat &parte, const ContoApertura &apertura) override;
    void AttendiStampa() override;

private:
    ContoModuli m_moduli;
    QWidget *m_parent;
};
