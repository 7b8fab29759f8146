/*
 * Compiles a filter text into a tree once, then tests rows against that tree. The constructor
 * splits the text into tokens, and a recursive descent parser builds the nodes, turning field
 * names into column indexes on the way. matches() walks the tree and asks its callback for the
 * value of each column it meets, so the callback must number columns as the resolver did.
 * requiredEqualities() reads the same tree without any row. A blank filter has no tree and accepts
 * every row.
 */
#include "FilterExpression.h"

#include "DbError.h"
#include "ValueCompare.h"

#include <QList>
#include <vector>

// The kind decides which members count: op for Compare, column for Field, value for Literal. Or,
// And and Compare must have two children and Not one, since evaluation indexes them without a
// check.
struct FilterExpression::Node {
    enum Kind { Or, And, Not, Compare, Field, Literal, Null } kind = Literal;
    QString op;
    int column = -1;
    QVariant value;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

using Node = FilterExpression::Node;

struct Token {
    enum Kind { Name, Text, Number, Op, Open, Close, End } kind = End;
    QString text;
};

QString syntaxError(const QString &text, const QString &why)
{
    return QStringLiteral("FilterExpression: filtro non valido \"%1\": %2").arg(text, why);
}

// Splits the whole text before any parsing, so an unclosed quote or a stray character throws even
// when the syntax before it is wrong too.
QList<Token> tokenize(const QString &s)
{
    QList<Token> out;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < s.size()) {
                if (s.at(j) == c) {
                    // A doubled quote stands for one quote inside the text: 'L''ORA' becomes
                    // L'ORA. Only the quote character that opened the text can close it, so
                    // "L'ORA" needs no doubling.
                    if (j + 1 < s.size() && s.at(j + 1) == c) {
                        text += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                text += s.at(j++);
            }
            if (!closed)
                throw DbError(syntaxError(s, QStringLiteral("testo tra apici non chiuso")));
            out << Token {Token::Text, text};
            i = j;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = s.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                throw DbError(syntaxError(s, QStringLiteral("parentesi quadra non chiusa")));
            out << Token {Token::Name, s.mid(i + 1, end - i - 1)};
            i = end + 1;
        } else if (c.isDigit()
            || (c == QLatin1Char('-') && i + 1 < s.size() && s.at(i + 1).isDigit()
                && (out.isEmpty() || out.last().kind == Token::Op
                    || out.last().kind == Token::Open))) {
            // A minus is a sign only at the start, after an operator or after an opening
            // parenthesis: in QTA = -5 the number is -5. Anywhere else it ends in the unexpected
            // character error.
            qsizetype j = i + 1;
            while (j < s.size() && (s.at(j).isDigit() || s.at(j) == QLatin1Char('.')))
                ++j;
            out << Token {Token::Number, s.mid(i, j - i)};
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            // Dots belong to the name, so T.CODICE reaches the resolver as one piece.
            qsizetype j = i + 1;
            while (j < s.size()
                && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_')
                    || s.at(j) == QLatin1Char('.')))
                ++j;
            out << Token {Token::Name, s.mid(i, j - i)};
            i = j;
        } else if (c == QLatin1Char('(')) {
            out << Token {Token::Open, QStringLiteral("(")};
            ++i;
        } else if (c == QLatin1Char(')')) {
            out << Token {Token::Close, QStringLiteral(")")};
            ++i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
            QString op(c);
            // Two-character operators are taken whole: at the < of A<>3 the next character is >,
            // so op becomes <> and i moves on by 2.
            if (i + 1 < s.size()
                && ((c == QLatin1Char('<')
                        && (s.at(i + 1) == QLatin1Char('>') || s.at(i + 1) == QLatin1Char('=')))
                    || (c == QLatin1Char('>') && s.at(i + 1) == QLatin1Char('='))))
                op += s.at(i + 1);
            out << Token {Token::Op, op};
            i += op.size();
        } else {
            throw DbError(syntaxError(s, QStringLiteral("carattere inatteso '%1'").arg(c)));
        }
    }
    // The closing End token lets the parser look ahead without testing for the end of the list.
    out << Token {Token::End, {}};
    return out;
}

// Each precedence level has its own method, from the loosest to the tightest: or, and, not,
// comparison. Every method consumes the tokens of its part and leaves m_pos on the first one it
// doesn't understand.
class Parser {
public:
    Parser(const QString &text, const FilterExpression::Resolver &resolve)
        : m_text(text)
        , m_tokens(tokenize(text))
        , m_resolve(resolve)
    {
    }

    std::unique_ptr<Node> parse()
    {
        auto n = parseOr();
        // Parsing stops quietly at a token that continues nothing, so leftovers have to be caught
        // here: in A = 1 B = 2 the name B is still waiting.
        if (peek().kind != Token::End)
            throw DbError(
                syntaxError(m_text, QStringLiteral("testo in più: \"%1\"").arg(peek().text)));
        return n;
    }

private:
    const Token &peek() const { return m_tokens.at(m_pos); }
    // Taking End makes parseCompare() or parseOperand() throw at once, so m_pos never goes on to
    // read past the list.
    Token take() { return m_tokens.at(m_pos++); }
    // The words and, or, not are plain Name tokens, recognised only by their place. A quoted 'or'
    // is a Text token and never matches.
    bool isWord(const char *w) const
    {
        return peek().kind == Token::Name
            && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    // Operands joined by a word (left to right), each parsed by `operand`.
    std::unique_ptr<Node> parseJoined(
        const char *word, Node::Kind kind, std::unique_ptr<Node> (Parser::*operand)())
    {
        auto left = (this->*operand)();
        // Each round wraps what was read so far as the left child: A = 1 or B = 2 or C = 3 becomes
        // Or(Or(A, B), C).
        while (isWord(word)) {
            take();
            auto n = std::make_unique<Node>();
            n->kind = kind;
            n->children.push_back(std::move(left));
            n->children.push_back((this->*operand)());
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> parseOr() { return parseJoined("or", Node::Or, &Parser::parseAnd); }
    std::unique_ptr<Node> parseAnd() { return parseJoined("and", Node::And, &Parser::parseNot); }

    std::unique_ptr<Node> parseNot()
    {
        if (isWord("not")) {
            take();
            auto n = std::make_unique<Node>();
            n->kind = Node::Not;
            // Calling itself allows a repeated not. It binds tighter than and: not A = 1 and B = 2
            // negates only the first comparison.
            n->children.push_back(parseNot());
            return n;
        }
        return parseCompare();
    }

    std::unique_ptr<Node> parseCompare()
    {
        // Parentheses group conditions, not operands: (A) = 1 fails, because a comparison is
        // expected inside them.
        if (peek().kind == Token::Open) {
            take();
            auto inner = parseOr();
            if (take().kind != Token::Close)
                throw DbError(syntaxError(m_text, QStringLiteral("manca la parentesi chiusa")));
            return inner;
        }
        auto left = parseOperand();
        if (peek().kind != Token::Op)
            throw DbError(syntaxError(m_text, QStringLiteral("manca l'operatore di confronto")));
        auto n = std::make_unique<Node>();
        n->kind = Node::Compare;
        n->op = take().text;
        n->children.push_back(std::move(left));
        n->children.push_back(parseOperand());
        return n;
    }

    std::unique_ptr<Node> parseOperand()
    {
        const Token t = take();
        auto n = std::make_unique<Node>();
        switch (t.kind) {
        case Token::Text:
            n->kind = Node::Literal;
            n->value = t.text;
            return n;
        case Token::Number:
            n->kind = Node::Literal;
            n->value = t.text.toDouble();
            return n;
        case Token::Name:
            // Tested before the resolver is asked, so the word null is never looked up as a field.
            if (t.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
                n->kind = Node::Null;
                return n;
            }
            n->kind = Node::Field;
            n->column = m_resolve(t.text);
            // Unknown names stop the parse, so evaluation never sees a negative column.
            if (n->column < 0)
                throw DbError(
                    syntaxError(m_text, QStringLiteral("campo \"%1\" sconosciuto").arg(t.text)));
            return n;
        default:
            throw DbError(syntaxError(m_text, QStringLiteral("valore atteso")));
        }
    }

    QString m_text;
    QList<Token> m_tokens;
    qsizetype m_pos = 0;
    FilterExpression::Resolver m_resolve;
};

QVariant operandValue(const Node &n, const FilterExpression::ValueOf &valueOf)
{
    switch (n.kind) {
    case Node::Field:
        return valueOf(n.column);
    case Node::Literal:
        return n.value;
    default:
        return {};
    }
}

// Only conditions give a result here; operands are read through operandValue(). The right side of
// or and and is skipped, with its valueOf calls, once the left one decides.
bool evaluate(const Node &n, const FilterExpression::ValueOf &valueOf, bool ci, bool partial)
{
    switch (n.kind) {
    case Node::Or:
        return evaluate(*n.children[0], valueOf, ci, partial)
            || evaluate(*n.children[1], valueOf, ci, partial);
    case Node::And:
        return evaluate(*n.children[0], valueOf, ci, partial)
            && evaluate(*n.children[1], valueOf, ci, partial);
    case Node::Not:
        return !evaluate(*n.children[0], valueOf, ci, partial);
    case Node::Compare:
        break;
    default:
        return false;
    }
    const Node &ln = *n.children[0];
    const Node &rn = *n.children[1];
    QVariant a = operandValue(ln, valueOf);
    QVariant b = operandValue(rn, valueOf);
    // The word NULL has its own test, where empty text counts as null too. Only = and <> make
    // sense with it; an ordering operator gives false.
    const bool nullTest = ln.kind == Node::Null || rn.kind == Node::Null;
    if (nullTest) {
        const QVariant &v = ln.kind == Node::Null ? b : a;
        const bool isNull
            = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
        if (n.op == QLatin1String("="))
            return isNull;
        if (n.op == QLatin1String("<>"))
            return !isNull;
        return false;
    }
    // Empty text and a missing value are the same in a filter.
    auto blank = [](const QVariant &v) {
        return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    };
    // With one side blank, only <> holds: QTA < 5 is false for a null QTA, and therefore not QTA <
    // 5 is true for it. Two blanks are equal; for the ordering operators they go on to the
    // comparison below.
    if (blank(a) || blank(b)) {
        const bool same = blank(a) && blank(b);
        if (n.op == QLatin1String("="))
            return same;
        if (n.op == QLatin1String("<>"))
            return !same;
        if (!same)
            return false;
    }
    // The star works only with =, in a literal on the right: 'PIZ*' is cut to PIZ and accepts PIZ
    // and PIZZA. With <> or with partial off it is an ordinary character. A blank field has
    // already been refused above, so even '*' alone wants some text.
    if (partial && n.op == QLatin1String("=") && rn.kind == Node::Literal
        && b.typeId() == QMetaType::QString && b.toString().endsWith(QLatin1Char('*'))) {
        const QString prefix = b.toString().chopped(1);
        return a.toString().startsWith(prefix, ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
    // Only a literal on the left is passed through coerceLike() first; one on the right goes to
    // compareValues() as it was parsed.
    if (ln.kind == Node::Literal)
        a = coerceLike(a, b);
    const int c = compareValues(a, b, ci);
    if (n.op == QLatin1String("="))
        return c == 0;
    if (n.op == QLatin1String("<>"))
        return c != 0;
    if (n.op == QLatin1String("<"))
        return c < 0;
    if (n.op == QLatin1String(">"))
        return c > 0;
    if (n.op == QLatin1String("<="))
        return c <= 0;
    if (n.op == QLatin1String(">="))
        return c >= 0;
    // Not reached with parsed text, as tokenize() yields just the six operators tested above.
    return false;
}

} // namespace

FilterExpression::FilterExpression(const QString &text, const Resolver &resolve)
{
    if (!text.trimmed().isEmpty())
        m_root = Parser(text, resolve).parse();
}

// Defined here because destroying or moving the unique_ptr needs the full Node type, which the
// header only declares.
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression &&) noexcept = default;
FilterExpression &FilterExpression::operator=(FilterExpression &&) noexcept = default;

bool FilterExpression::matches(
    const ValueOf &valueOf, bool caseInsensitive, bool partialCompare) const
{
    return !m_root || evaluate(*m_root, valueOf, caseInsensitive, partialCompare);
}

// Goes down through And nodes alone, since a term under or or not need not hold for a matching
// row: A = 1 and (B = 2 or C = 3) gives just A = 1.
static void collectEqualities(const FilterExpression::Node &n, QList<QPair<int, QVariant>> *out)
{
    using Node = FilterExpression::Node;
    if (n.kind == Node::And) {
        collectEqualities(*n.children[0], out);
        collectEqualities(*n.children[1], out);
        return;
    }
    if (n.kind != Node::Compare || n.op != QLatin1String("="))
        return;
    const Node &l = *n.children[0];
    const Node &r = *n.children[1];
    // The field may stand on either side, so 3 = NR counts like NR = 3. Two fields, or a field and
    // NULL, give nothing.
    const Node *field = l.kind == Node::Field ? &l : (r.kind == Node::Field ? &r : nullptr);
    const Node *literal = l.kind == Node::Literal ? &l : (r.kind == Node::Literal ? &r : nullptr);
    if (!field || !literal)
        return;
    const QVariant v = literal->value;
    // Empty text also matches null and a star may match longer texts, so an exact equality would
    // lose rows. Leaving a term out only narrows less.
    if (v.typeId() == QMetaType::QString
        && (v.toString().isEmpty() || v.toString().endsWith(QLatin1Char('*'))))
        return;
    // The literal goes out as parsed, a double or a text in its own letter case. A caller that
    // matches without regard to case must narrow the same way, or it drops rows that matches()
    // would accept.
    out->append(qMakePair(field->column, v));
}

QList<QPair<int, QVariant>> FilterExpression::requiredEqualities() const
{
    QList<QPair<int, QVariant>> out;
    if (m_root)
        collectEqualities(*m_root, &out);
    return out;
}
