#include "VenditaFuoco.h"

#include "DatasetGrid.h"
#include "FormUtility.h"
#include "ScreenColors.h"
#include "TFRM_VENDITA.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

VenditaFuoco::VenditaFuoco(TFRM_VENDITA &form)
    : QObject(&form)
    , m_form(form)
{
    connect(qApp, &QApplication::focusChanged, this, &VenditaFuoco::cambiato);
}

void VenditaFuoco::cambiato(QWidget *prima, QWidget *ora)
{
    auto delModulo = [this](QWidget *w) { return w && w->window() == &m_form; };
    auto pulsante = [this](QWidget *w) {
        return w == m_form.BbBadge || w == m_form.BbTicket || w == m_form.BbBuono;
    };
    auto campo = [this](QWidget *w) {
        return qobject_cast<QLineEdit *>(w)
            && (m_form.PnTotale->isAncestorOf(w) || m_form.PnPagamento->isAncestorOf(w));
    };
    auto colora = [](QWidget *b, const QColor &c) {
        QPalette p = b->palette();
        p.setColor(QPalette::Button, c);
        b->setPalette(p);
    };
    if (delModulo(prima) && pulsante(prima))
        colora(prima, ButtonColor());
    // Every edit of the totals and payments is painted anew: aqua only the one with the
    // focus, whatever moved the focus off the others (one disabled or hidden while a
    // dialog of the close was up moves it without a word).
    const QColor aqua = QColor::fromRgb(FocusColorRgb);
    for (QGroupBox *pannello : {m_form.PnTotale, m_form.PnPagamento}) {
        for (QLineEdit *e : pannello->findChildren<QLineEdit *>()) {
            if (e != ora && e->palette().color(QPalette::Base) == aqua)
                FieldNoFocus(e, nullptr);
        }
    }
    if (delModulo(ora)) {
        if (pulsante(ora))
            colora(ora, FocusedButtonColor());
        else if (campo(ora))
            FieldFocus(ora, nullptr);
    }
    if (!delModulo(ora))
        return;
    auto dentro = [ora](QWidget *w) { return w == ora || w->isAncestorOf(ora); };
    const bool righeSegnate = dentro(m_form.DgVarianti) || dentro(m_form.DgMessaggi);
    DatasetGrid *righe = m_form.DBGVendita;
    if (righeSegnate) {
        righe->setSelectionBehavior(QAbstractItemView::SelectRows);
    } else if (righe->selectionBehavior() == QAbstractItemView::SelectRows) {
        // Back to cell editing once the variants and messages are left.
        righe->setSelectionBehavior(QAbstractItemView::SelectItems);
    }
}
