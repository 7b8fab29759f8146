#pragma once

#include "ContoSettings.h"
#include "ContoUi.h"
#include "ModalResult.h"
#include "TMdWnTastNum.h"

class MessageLogSink;
class QCheckBox;
class TDmBadge;

// The badge dialog of the bill ("Badge"): the badge number typed on the pad, found with
// "Ricerca" or swiped on a card reader that types into the edit; OK reads and checks it
// (TDmBadge) and closes, also when the badge is refused (the bill then keeps its badge).
// "Inserisci nuovo badge in automatico" shows when the bill offers the repeat.
class TWnBadge : public TMdWnTastNum {
    Q_OBJECT
public:
    TWnBadge(TDmBadge &badge, const ContoSettings &settings, QWidget *parent = nullptr);
    void Imposta(const ContoBadge &b);
    const ContoBadge &Badge() const { return m_badge; }

    bool TestoCambiato() const { return m_testoCambiato; }
    bool TastieraUsata() const { return m_tastieraUsata; }
    TColor95Button *BtnRicerca() const { return m_ricerca; }
    QCheckBox *RbRepeatConto() const { return m_ripeti; }

protected:
    void Conferma() override;
    void TastoC() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ricerca();

    TDmBadge &m_dm;
    ContoSettings m_settings;
    ContoBadge m_badge;
    TColor95Button *m_ricerca = nullptr;
    QCheckBox *m_ripeti = nullptr;
    bool m_testoCambiato = false;
    bool m_tastieraUsata = false;
    bool m_attivato = false;
};

// On OK the badge values of b; its log line in every case. Returns mrOk or mrCancel.
ModalResult ShowBadge(ContoBadge &b, TDmBadge &badge, const ContoSettings &settings,
    MessageLogSink *log, QWidget *parent = nullptr);
