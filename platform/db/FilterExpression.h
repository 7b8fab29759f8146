#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// A dataset filter in the original engine's syntax:
//   NR_SEZIONE = 3
//   (TIPO = 'A' or TIPO = 'B') and not ANNULLATO = 'S'
//   DESCRIZIONE = 'PIZ*'          (a trailing * compares the start only)
//   DATA >= '2024-03-01' and NOTE <> NULL
// Operators = <> < > <= >=, and, or, not, parentheses; text in single quotes
// ('' for a quote); field names in any letter case, [IN BRACKETS] when they
// hold blanks.
class FilterExpression {
public:
    // Field name -> column index, -1 when unknown.
    using Resolver = std::function<int(const QString &name)>;
    using ValueOf = std::function<QVariant(int column)>;

    // Parses and resolves the field names; throws DbError on a syntax error
    // or an unknown field.
    FilterExpression(const QString &text, const Resolver &resolve);
    ~FilterExpression();
    FilterExpression(FilterExpression &&) noexcept;
    FilterExpression &operator=(FilterExpression &&) noexcept;

    bool matches(const ValueOf &valueOf, bool caseInsensitive, bool partialCompare = true) const;

    // The "FIELD = literal" terms that every matching row must meet (those
    // joined by "and" at the top), for narrowing the rows in SQL first.
    // Blank literals and partial ('X*') texts are left out.
    QList<QPair<int, QVariant>> requiredEqualities() const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};
