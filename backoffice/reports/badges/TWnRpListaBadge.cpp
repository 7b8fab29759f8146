/*
 * Collects a customer, a badge, a sort order and a page-break choice, and turns them into the
 * printed badge listing. The constructor builds the rows and keeps pointers to the widgets that
 * the other methods read. The holder's name beside the badge is looked up again when the dialog is
 * shown, when editing of the badge ends and when a search fills it in. Execute passes the typed
 * texts on as they are; checking that they are whole numbers is left to PrepareBadgeList.
 */
#include "TWnRpListaBadge.h"

#include "ChoiceGroup.h"
#include "Database.h"
#include "DbError.h"
#include "TRpListaBadge.h"
#include "TWnRicercaBadge.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <stdexcept>

TWnRpListaBadge::TWnRpListaBadge(Database *db, QWidget *parent)
    : TWnReportDialog(QStringLiteral("Stampa lista badge"), HelpContext, parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("WnRpListaBadge"));
    using FormBase::ColumnDecodeRow;
    m_cliente
        = addRows({ColumnDecodeRow(QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 1, 20)})
              .edit(QStringLiteral("CLIENTE"));
    // The badge is named by its number, which the start-up's lookup tables do not key: its
    // button opens the badge search by holder name.
    m_badge = addRows({ColumnDecodeRow(QStringLiteral("Badge"), QStringLiteral("BADGE"), 2, 0)},
        false, [this](int) {
            RicercaBadge();
        }).edit(QStringLiteral("BADGE"));
    connect(m_badge, &QLineEdit::editingFinished, this, [this] { RefreshBadgeLabel(); });
    form()->addRow(NewChoiceGroup<QRadioButton>(QStringLiteral(" Ordinamento "), this,
        {{&m_order[0], QStringLiteral("Badge")}, {&m_order[1], QStringLiteral("Nome")},
            {&m_order[2], QStringLiteral("Importo conv.")}},
        0));
    m_newPage = addRows({FormBase::OptionRow(QStringLiteral("salto pagina al cambio cliente"),
                            QStringLiteral("SALTO"))})
                    .check(QStringLiteral("SALTO"));
}

void TWnRpListaBadge::RicercaBadge()
{
    if (!m_db)
        return;
    int numero = 0;
    // A search that is dismissed, or that ends with number 0, leaves the badge already typed in
    // place.
    if (TWnRicercaBadge::SearchBadge(*m_db, numero, false, this) != QDialog::Accepted
        || numero == 0)
        return;
    m_badge->setText(QString::number(numero));
    // setText() does not emit editingFinished, so the label has to be refreshed by hand here.
    RefreshBadgeLabel();
    m_badge->setFocus();
}

void TWnRpListaBadge::showEvent(QShowEvent *event)
{
    TWnReportDialog::showEvent(event);
    RefreshBadgeLabel();
}

void TWnRpListaBadge::RefreshBadgeLabel()
{
    // The 2 is the number the constructor gave the badge's row; the two must change together.
    QLabel *label = decodeLabel(2);
    QString text = QStringLiteral("....");
    bool ok = false;
    // Empty text or "12a" leaves ok false, and the dots stay, as they do for 0 or for a number
    // without a holder.
    const int badge = m_badge->text().trimmed().toInt(&ok);
    if (ok && badge != 0 && m_db) {
        try {
            if (const auto holder = TDmListaBadge::BadgeHolder(*m_db, badge))
                text = holder->toLower();
        } catch (const DbError &) {
            // The label only names the badge; the list reports what it cannot read.
        }
    }
    label->setText(text);
}

int TWnRpListaBadge::OrderIndex() const
{
    // The position in m_order is the order code PrepareBadgeList receives: 0 by badge, 1 by name,
    // 2 by amount.
    for (int i = 0; i < 3; ++i)
        if (m_order[i]->isChecked())
            return i;
    return 0;
}

void TWnRpListaBadge::Execute(int tag)
{
    checkArchive(m_db, "TWnRpListaBadge.Execute");
    TDmListaBadge data(*m_db);
    data.PrepareBadgeList(m_cliente->text(), m_badge->text(), OrderIndex());
    TRpListaBadge::Options o;
    o.companyName = DeskReportLook::of(settings()).companyName;
    o.nuovaPagina = m_newPage->isChecked();
    sendPages(TRpListaBadge::Document(data, o), tag, true);
}
