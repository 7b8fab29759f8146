/*
 * Lets the operator tick articles of one product group and insert them into the sale. The
 * constructor builds the lists and calls Riempi, which spreads the group's articles over them,
 * each item carrying its article id. One event filter shared by the lists passes their events to
 * tastoLista, which ticks by digit and confirms by Enter. Conferma, reached from there or from the
 * button, gathers the ticked ids and hands them to the sale in a single call.
 */
#include "TFRM_ARTICM.h"

#include "FiltroEventi.h"
#include "FormBase.h"
#include "TDmVendita.h"
#include "TVenditaComanda.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TFRM_ARTICM::TFRM_ARTICM(TVenditaComanda &comanda, const QString &legame, QWidget *parent)
    : TDataForm(parent)
    , m_comanda(comanda)
    , m_legame(legame)
{
    setWindowTitle(QStringLiteral("Selezione articoli"));
    useOwnKeys();
    // Has to exist before the loop below installs it on the lists. It gets no Qt parent because
    // the unique_ptr alone owns it.
    m_tasti = std::make_unique<FiltroEventi>(
        [this](QObject *watched, QEvent *event) { return tastoLista(watched, event); }, nullptr);
    auto *g = new QGridLayout(this);
    // The class's name over the four lists, named when they are filled.
    const FormBase::FormFields testa = FormBase::LayOutFields(
        this, g, nullptr, {FormBase::CaptionRow(0, 0, {}, QStringLiteral("CM"), 4)});
    LbCM = static_cast<QLabel *>(testa.control(QStringLiteral("CM")));
    for (int i = 0; i < 4; ++i) {
        CLBCM[i] = new QListWidget(this);
        CLBCM[i]->setObjectName(QStringLiteral("CLBCM%1").arg(i + 1));
        CLBCM[i]->installEventFilter(m_tasti.get());
        g->addWidget(CLBCM[i], 1, i);
    }
    // Enter confirms, never the exit.
    const FormBase::DialogButtons buttons
        = FormBase::AddDialogButtons(this, QStringLiteral("Conferma"), QStringLiteral("Esci"));
    BTN_OK = buttons.ok;
    BTN_ESC = buttons.cancel;
    BTN_ESC->setToolTip(QStringLiteral("uscita dalla funzione"));
    g->addWidget(BTN_OK, 2, 2);
    g->addWidget(BTN_ESC, 2, 3);
    connect(BTN_OK, &QPushButton::clicked, this, &TFRM_ARTICM::Conferma);
    connect(BTN_ESC, &QPushButton::clicked, this, [this] { done(ResultNo); });
    Riempi();
    CLBCM[0]->setFocus();
}

// Defined here, where FiltroEventi is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
TFRM_ARTICM::~TFRM_ARTICM() = default;

void TFRM_ARTICM::Riempi()
{
    // Without a link code the lists and the caption are left as they are.
    if (m_legame.isEmpty())
        return;
    for (QListWidget *l : CLBCM)
        l->clear();
    QString descrizione;
    const auto articoli = m_comanda.dm().ArticoliCategoria(m_legame, descrizione);
    LbCM->setText(QStringLiteral("Class. merceologica:  ") + descrizione);
    int n = 0;
    for (const auto &[id, testo] : articoli) {
        // Nine items to a list, the surplus in the last: n = 8 goes to list 0, n = 9 to list 1,
        // and n = 40 gives 4, cut to 3 so that the index stays inside CLBCM. The list passed as
        // parent owns the item.
        auto *item = new QListWidgetItem(testo, CLBCM[std::min(n / 9, 3)]);
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        ++n;
    }
}

void TFRM_ARTICM::Conferma()
{
    // The ids follow the display order, list by list and top to bottom. With nothing ticked the
    // empty list is still passed on.
    QList<int> scelti;
    for (QListWidget *l : CLBCM)
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked)
                scelti << l->item(i)->data(Qt::UserRole).toInt();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so the one set above needs its restore on the failing path too.
    // The exception goes on to the caller and accept() is not reached.
    try {
        m_comanda.InserisciArticoli(scelti);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    accept();
}

// "1" to "9" tick the item at the list's top visible row plus the key's value less one.
bool TFRM_ARTICM::tastoLista(QObject *watched, QEvent *event)
{
    auto *list = qobject_cast<QListWidget *>(watched);
    if (list && event->type() == QEvent::FocusIn)
        list->setStyleSheet(QStringLiteral("QListWidget { background: aqua; }"));
    else if (list && event->type() == QEvent::FocusOut)
        list->setStyleSheet(QString());
    if (list && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() >= Qt::Key_1 && k->key() <= Qt::Key_9) {
            // With row 4 at the top, key 3 toggles row 4 + 2 = 6. If no item lies at the corner,
            // row() gives -1, which max turns into 0; past the last row item() returns null and
            // nothing is toggled.
            const int top = list->count() ? list->row(list->itemAt(0, 0)) : 0;
            QListWidgetItem *item = list->item(std::max(top, 0) + (k->key() - Qt::Key_1));
            if (item)
                item->setCheckState(
                    item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            // The digit is consumed even when it matches no item, so the list's own type-to-search
            // never sees it.
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Conferma();
            return true;
        }
    }
    // Focus changes only recolour the list; false lets it handle them as usual.
    return false;
}
