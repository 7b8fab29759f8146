/*
 * Lets the user choose the order and the selections of the article list and starts the print. The
 * constructor builds the rows and keeps pointers to their edits; Selections and ArticleOrderKind
 * read those widgets when called, and Execute feeds both to the report and passes the pages on.
 */
#include "TWnRpArticoli.h"

#include "ChoiceGroup.h"
#include "DeskLookups.h"
#include "TRpAnagraficaArticoli.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <stdexcept>

TWnRpArticoli::TWnRpArticoli(Database *db, QWidget *parent)
    : TWnReportDialog(QStringLiteral("Stampa anagrafica articoli"), HelpContext, parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("WnRpArticoli"));
    // The buttons stand in the order of the kinds, so button i is kind i + 1; ArticleOrderKind
    // relies on this.
    QGroupBox *order = NewChoiceGroup<QRadioButton>(QStringLiteral(" Tipo ordinamento "), this,
        {{&m_order[0], QStringLiteral("Codice")}, {&m_order[1], QStringLiteral("Descrizione")},
            {&m_order[2], QStringLiteral("Settore")},
            {&m_order[3], QStringLiteral("Classificazione merceologica")}},
        0, nullptr, {2});
    form()->addRow(order);
    using FormBase::ColumnDecodeRow, FormBase::ColumnRow, FormBase::FormField;
    FormField da = ColumnRow(QStringLiteral("Prezzo da"), QStringLiteral("PrezzoDa"));
    da.hint = QStringLiteral("Prezzo iniziale");
    FormField a = ColumnRow(QStringLiteral("a"), QStringLiteral("PrezzoA"));
    a.hint = QStringLiteral("Prezzo finale");
    const FormBase::FormFields prices = addRows(
        {ColumnDecodeRow(QStringLiteral("Settore"), QStringLiteral("SETTORE"), 1, 10), da, a},
        true);
    // The slots are 0 sector, 1 class, 2 product type, whatever the order of the rows on the form.
    m_fields[0] = prices.edit(QStringLiteral("SETTORE"));
    m_prezzoDa = prices.edit(da.field);
    m_prezzoA = prices.edit(a.field);
    m_fields[1] = FormBase::AddMerchClassDecode(*this, form(), 2);
    const FormBase::FormFields rest
        = addRows({ColumnDecodeRow(QStringLiteral("Tipo prodotto"), QStringLiteral("TIPO"), 3, 6),
                      FormBase::OptionRow(QStringLiteral("solo articoli sotto scorta"),
                          QStringLiteral("SOTTOSCORTA"))},
            true);
    m_fields[2] = rest.edit(QStringLiteral("TIPO"));
    m_sottoscorta = rest.check(QStringLiteral("SOTTOSCORTA"));
}

namespace {
// A price typed with a decimal comma or point; 0 when it is no number.
double price(const QLineEdit *edit)
{
    bool ok = false;
    const double v
        = edit->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Zero means no limit in the selections, so an empty or unreadable price leaves that bound
    // out. "12,50" gives 12.5.
    return ok ? v : 0;
}
} // namespace

TDatiStampaAnagraficaArticoli TWnRpArticoli::Selections() const
{
    TDatiStampaAnagraficaArticoli s;
    s.PrezzoDa = price(m_prezzoDa);
    s.PrezzoA = price(m_prezzoA);
    // toInt gives 0 for empty or non-numeric text, which selects all sectors; the product type
    // works alike.
    s.Settore = m_fields[0]->text().toInt();
    s.Classe = m_fields[1]->text().trimmed();
    s.TipoProdotto = m_fields[2]->text().toInt();
    s.SoloSottoscorta = m_sottoscorta->isChecked();
    return s;
}

int TWnRpArticoli::ArticleOrderKind() const
{
    for (int i = 0; i < 4; ++i)
        if (m_order[i]->isChecked())
            return i + 1;
    // With no button checked the list falls back to code order.
    return 1;
}

void TWnRpArticoli::Execute(int tag)
{
    // Comes first because the next line dereferences m_db.
    checkArchive(m_db, "TWnRpArticoli.Execute");
    TDmRpAnagraficaArticoli data(*m_db);
    sendPages(
        TRpAnagraficaArticoli::Execute(data, Selections(), ArticleOrderKind(), listingOptions()),
        tag, true);
}
