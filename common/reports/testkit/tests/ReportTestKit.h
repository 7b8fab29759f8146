#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <type_traits>

class ReportDocument;

// What the report tests read back from the data modules and documents they build.
namespace ReportTestKit {

// The key of each row, in the rows' order: a member (&Row::PROGRESSIVO) or a function of
// the row.
template<class Rows, class Key> auto keysOf(const Rows &rows, Key key)
{
    using Row = decltype(*std::begin(rows));
    QList<std::decay_t<std::invoke_result_t<Key, Row>>> out;
    for (const auto &row : rows)
        out << std::invoke(key, row);
    return out;
}

// One case of a table of selections: what it changes in the base selection and what the
// data module then lists.
template<class Selection, class Listed> struct SelectionCase {
    const char *name;
    std::function<void(Selection &)> set;
    Listed listed;
};

// Each case applied to a copy of `base`; `list` gives what that selection lists.
template<class Selection, class Listed, class List>
void expectSelections(
    const Selection &base, const QList<SelectionCase<Selection, Listed>> &cases, List list)
{
    for (const SelectionCase<Selection, Listed> &c : cases) {
        Selection s = base;
        c.set(s);
        EXPECT_EQ(list(s), c.listed) << c.name;
    }
}

// The text of the document's PDF as pdftotext reads it; a null string when the tool fails.
QString pdfTextOf(const ReportDocument &document);

// The lines of a PDF's text that are not blank, their white space folded; none when the
// tool fails.
QStringList pdfLines(const QString &pdf);

// Each of the parts stands somewhere in the text; a missing one fails, naming it and
// showing the text.
void expectContains(const QString &text, const QStringList &parts);

} // namespace ReportTestKit
