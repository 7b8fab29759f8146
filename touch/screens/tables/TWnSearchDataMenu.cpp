/*
 * Lets the operator pick a date and checks it through two functions given by the caller, one that
 * looks for a menu and one that asks a question. Conferma and Annulla turn the answers into mrOk,
 * mrCancel or mrAbort, and m_scelta carries the date out.
 */
#include "TWnSearchDataMenu.h"

#include "ModalResult.h"
#include "TColor95Button.h"

#include <QCalendarWidget>

TWnSearchDataMenu::TWnSearchDataMenu(std::function<bool(const QDate &)> esisteMenu,
    std::function<ModalResult(TouchMessageKind kind, const QString &text)> messaggio,
    QWidget *parent, bool schermoIntero)
    : TMdWnSearchData(parent, schermoIntero)
    , m_esisteMenu(std::move(esisteMenu))
    , m_messaggio(std::move(messaggio))
{
    setObjectName(QStringLiteral("WnSearchDataMenu"));
    setTitleText(QStringLiteral("Selezione data \"Menu' del giorno\""));
    // "Annulla" asks before it goes on without a date.
    disconnect(BtnAnnulla(), nullptr, this, nullptr);
    // Connected after the disconnect above, which would otherwise remove this connection as well.
    connect(BtnAnnulla(), &QAbstractButton::clicked, this, [this] { Annulla(); });
}

void TWnSearchDataMenu::Conferma()
{
    const QDate data = Calendario()->selectedDate();
    if (m_esisteMenu(data)) {
        m_scelta = data;
        done(mrOk);
        return;
    }
    // Refusing the question leaves the dialog open, so another date can be picked.
    if (m_messaggio(TouchMessageKind::Conferma,
            QStringLiteral("ATTENZIONE!!! Non esiste un menu' del giorno con data: ")
                + data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\n\r")
                + QStringLiteral("Proseguire?"))
        == mrOk) {
        // An invalid date together with mrOk tells the caller to go on without a menu.
        m_scelta = QDate();
        done(mrOk);
    }
}

void TWnSearchDataMenu::Annulla()
{
    const bool avanti
        = m_messaggio(TouchMessageKind::Conferma,
              QStringLiteral("ATTENZIONE!!! Non e' stata selezionata nessuna data. Proseguire?"))
        == mrOk;
    done(avanti ? mrCancel : mrAbort);
}

void TWnSearchDataMenu::reject()
{
    // Esc asks the same question as the button. Annulla ends with done and not with reject, so
    // this does not call itself.
    Annulla();
}

ModalResult ShowSearchDataMenu(QDate &data, const QString &titolo,
    std::function<bool(const QDate &)> esisteMenu,
    std::function<ModalResult(TouchMessageKind kind, const QString &text)> messaggio,
    QWidget *parent, bool schermoIntero)
{
    TWnSearchDataMenu dlg(std::move(esisteMenu), std::move(messaggio), parent, schermoIntero);
    if (!titolo.isEmpty())
        dlg.setTitleText(titolo);
    // With an invalid date the calendar keeps its own starting day.
    if (data.isValid())
        dlg.Calendario()->setSelectedDate(data);
    return execInto(dlg, data, &TWnSearchDataMenu::DataScelta);
}
