/*
 * Builds the badge search on TWnSearch by appending a third, tinted company column to the base
 * grid, and opens it modally in a standard or an 800 form; the two calls differ only in the class
 * given to ShowSearchForm.
 */
#include "TWnSearchBadge.h"

#include "Database.h"
#include "ModalResult.h"
#include "SearchGridModel.h"

namespace {
const QColor kColoreDitta(225, 245, 225);
} // namespace

TWnSearchBadge::TWnSearchBadge(QWidget *parent)
    : TWnSearch(parent)
{
    setObjectName(QStringLiteral("WnSearchBadge"));
    m_conDitta = true;
}

void TWnSearchBadge::ImpostaColonne()
{
    // The base columns must be in the model first, because the company is appended to them.
    TWnSearch::ImpostaColonne();
    QList<SearchGridModel::Colonna> colonne = Model()->colonne();
    colonne << SearchGridModel::Colonna {
        QStringLiteral("LKP_DITTA"), QStringLiteral("Ditta"), kColoreDitta};
    Model()->setColonne(colonne);
    // Widths go by column position; the company column reuses the description's width.
    m_larghezze
        = {m_record.LarghezzaCodice, m_record.LarghezzaDescrizione, m_record.LarghezzaDescrizione};
    ApplicaLarghezze();
}

TWnSearchBadge800::TWnSearchBadge800(QWidget *parent)
    : TWnSearchBadge(parent)
{
    Disponi800();
}

ModalResult ShowSearchBadge(QVariant &selected, const TSetWnSearchComponents &record,
    int helpContext, MessageLogSink *log, QWidget *parent)
{
    return ShowSearchForm<TWnSearchBadge>(selected, record, helpContext, log, parent);
}

ModalResult ShowSearchBadge800(QVariant &selected, const TSetWnSearchComponents &record,
    int helpContext, MessageLogSink *log, QWidget *parent)
{
    return ShowSearchForm<TWnSearchBadge800>(selected, record, helpContext, log, parent);
}
