#pragma once

#include "TMdWnSearchData.h"
#include "TouchMessageKind.h"

#include <functional>

// The date of the menu of the day, asked by the rooms screen when it starts: "Ok" takes
// a date that has a menu of the day (or, confirmed, no date); "Annulla" goes on without
// a date or, refused, ends the program.
class TWnSearchDataMenu : public TMdWnSearchData {
    Q_OBJECT
public:
    // esisteMenu: whether a menu of the day exists for a date; messaggio: the touch message
    // box (kind, text) -> mrOk "Ok" or mrNo "Annulla".
    TWnSearchDataMenu(std::function<bool(const QDate &)> esisteMenu,
        std::function<ModalResult(TouchMessageKind kind, const QString &text)> messaggio,
        QWidget *parent = nullptr, bool schermoIntero = false);

    // The date chosen on mrOk; invalid when the operator went on without a menu.
    QDate DataScelta() const { return m_scelta; }
    void Annulla();

protected:
    void Conferma() override;
    void reject() override;

private:
    std::function<bool(const QDate &)> m_esisteMenu;
    std::function<ModalResult(TouchMessageKind, const QString &)> m_messaggio;
    QDate m_scelta;
};

// mrOk: a date chosen (invalid when confirmed without a menu); mrCancel: no date, go on;
// mrAbort: refused, the program ends. data is the calendar's start date when valid.
ModalResult ShowSearchDataMenu(QDate &data, const QString &titolo,
    std::function<bool(const QDate &)> esisteMenu,
    std::function<ModalResult(TouchMessageKind kind, const QString &text)> messaggio,
    QWidget *parent = nullptr, bool schermoIntero = false);
