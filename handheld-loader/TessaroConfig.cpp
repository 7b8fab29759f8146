/*
 * Edits a small XML file by replacing pieces of its text instead of writing the document anew, so
 * that the rest comes back as it was. decode turns the bytes into text and remembers their
 * encoding; scan parses that text, both to check it and to note where the root, the settings
 * element and its children begin and end. setElements turns these positions into replacements, and
 * encode returns the result to bytes. Each public function goes through decode and scan first, so
 * a bad file throws before a result is returned.
 */
#include "TessaroConfig.h"

#include "CodePage.h"
#include "OperationError.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <stdexcept>

namespace {

const QString Root = QStringLiteral("listaTessarino");
const QString Settings = QStringLiteral("Tessarino");

// The file as text, and how to write it back.
struct Decoded {
    QString text;
    QString encoding; // empty: UTF-8
    bool bom = false;
};

// Only a declaration at the very start counts, after the byte order mark if there is one; without
// a declared encoding the file is read as UTF-8. operation is the name put in the error.
Decoded decode(const char *operation, const QByteArray &xml)
{
    Decoded d;
    QByteArray body = xml;
    if (body.startsWith("\xEF\xBB\xBF")) {
        d.bom = true;
        body.remove(0, 3);
    }
    const QRegularExpression declared(
        QStringLiteral("^<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    // Latin-1 maps each byte to one character, so the declaration can be searched before the real
    // encoding is known.
    const QRegularExpressionMatch m = declared.match(QString::fromLatin1(body.left(200)));
    const QString name = m.hasMatch() ? m.captured(1).trimmed() : QString();
    if (name.isEmpty() || name.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0) {
        // Stateless makes a sequence cut off at the end an error too, where a stateful decoder
        // would wait for more bytes.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        d.text = utf8.decode(body);
        if (utf8.hasError())
            throwFailure(QStringLiteral("TessaroConfig"), QLatin1String(operation),
                QStringLiteral("il file non è in UTF-8"));
        return d;
    }
    // What follows converts single-byte text, so UTF-16 and its like are refused here, as are the
    // code pages that CodePage does not support.
    if (name.startsWith(QLatin1String("UTF-"), Qt::CaseInsensitive)
        || !CodePage::isSupported(name.toLatin1().constData()))
        throwFailure(QStringLiteral("TessaroConfig"), QLatin1String(operation),
            QStringLiteral("codifica %1 non gestita").arg(name));
    d.encoding = name;
    d.text = CodePage::fromSingleByte(body, name.toLatin1().constData());
    return d;
}

QByteArray encode(const Decoded &d, const QString &text)
{
    if (d.encoding.isEmpty())
        return (d.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
    return CodePage::toSingleByte(text, d.encoding.toLatin1().constData());
}

QString escaped(QString text)
{
    // The ampersand goes first: done later, it would also change the ampersands of the entities
    // put in by the other two. Quotes need no escape in element text.
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

// Where the parts of the document lie in its text.
struct Span {
    qsizetype tagStart = -1; // where the start tag begins
    qsizetype tagEnd = -1; // just after the start tag
    qsizetype contentEnd = -1; // where the end tag begins
    bool selfClosing = false;
};

struct Layout {
    Span root;
    Span settings;
    // Direct children of the first Tessarino, by name; of several with the same name the first is
    // kept.
    QHash<QString, Span> children;
};

// Walks the whole document, so that an error near its end is found too. Depth 1 is the root, 2 the
// settings element, 3 its children; deeper elements only move the counter.
Layout scan(const char *operation, const QString &text)
{
    Layout layout;
    QXmlStreamReader reader(text);
    int depth = 0;
    bool inSettings = false;
    bool settingsDone = false;
    QString child;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const qsizetype offset = reader.characterOffset();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // The reader may have looked one character ahead; the tag itself is
            // found from its end, which the offset marks exactly.
            const qsizetype start = text.lastIndexOf(QLatin1Char('<'), offset - 1);
            // An empty porta element of 8 characters starting at 100 gives offset 108, and the
            // characters at 106 and 107 mark it as self-closing. contentEnd stays -1 until the end
            // of the element is met.
            Span span {start, offset, -1, text.mid(offset - 2, 2) == QLatin1String("/>")};
            const QString name = reader.name().toString();
            if (depth == 1) {
                if (name != Root)
                    throwFailure(QStringLiteral("TessaroConfig"), QLatin1String(operation),
                        QStringLiteral("l'elemento principale è %1 invece di %2").arg(name, Root));
                layout.root = span;
            } else if (depth == 2 && name == Settings && !settingsDone) {
                layout.settings = span;
                inSettings = true;
            } else if (depth == 3 && inSettings && !layout.children.contains(name)) {
                layout.children.insert(name, span);
                child = name;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Where the end tag begins; an empty element's "/>" ends where it began.
            const qsizetype endTag = text.mid(offset - 2, 2) == QLatin1String("/>")
                ? offset
                : text.lastIndexOf(QLatin1String("</"), offset - 1);
            // child is empty when this element repeats an earlier name, so the end noted for the
            // first one is not overwritten.
            if (depth == 3 && inSettings && !child.isEmpty()) {
                layout.children[child].contentEnd = endTag;
                child.clear();
            } else if (depth == 2 && inSettings) {
                layout.settings.contentEnd = endTag;
                inSettings = false;
                settingsDone = true;
            } else if (depth == 1) {
                layout.root.contentEnd = endTag;
            }
            --depth;
        }
    }
    // An error also ends the loop, so it has to be told apart from a normal end here, before the
    // layout is used.
    if (reader.hasError())
        throwFailure(QStringLiteral("TessaroConfig"), QLatin1String(operation),
            QStringLiteral("file %1 non valido: %2 (riga %3)")
                .arg(TessaroConfig::FileName, reader.errorString())
                .arg(reader.lineNumber()));
    if (layout.root.tagStart < 0)
        throwFailure(QStringLiteral("TessaroConfig"), QLatin1String(operation),
            QStringLiteral("file %1 senza l'elemento %2").arg(TessaroConfig::FileName, Root));
    return layout;
}

} // namespace

namespace TessaroConfig {

void check(const QByteArray &xml)
{
    scan("check", decode("check", xml).text);
}

QString elementText(const QByteArray &xml, const QString &child)
{
    const QString text = decode("elementText", xml).text;
    // Run for its checks only: the loop below returns at the first match and would not notice an
    // error after it.
    scan("elementText", text);
    QXmlStreamReader reader(text);
    QStringList path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path << reader.name().toString();
            // The whole path is compared, so an element of the same name elsewhere is passed over.
            // The text of nested elements is included.
            if (path == QStringList {Root, Settings, child})
                return reader.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (reader.isEndElement()) {
            path.removeLast();
        }
    }
    return {};
}

QByteArray setElements(const QByteArray &xml, const QList<std::pair<QString, QString>> &values)
{
    const Decoded decoded = decode("setElements", xml);
    QString text = decoded.text;
    const Layout layout = scan("setElements", text);

    struct Edit {
        qsizetype from, to;
        QString with;
    };
    QList<Edit> edits;
    QString missing;
    for (const auto &[name, value] : values) {
        const QString content = escaped(value);
        const auto it = layout.children.constFind(name);
        if (it == layout.children.cend()) {
            // Both values go into one arg call, so a %1 inside the content is not replaced in
            // turn.
            missing += QStringLiteral("<%1>%2</%1>").arg(name, content);
        } else if (it->selfClosing) {
            // An empty-element tag has no inside to write to, so the tag itself gives way to a
            // start tag, the content and an end tag.
            edits.append(
                {it->tagStart, it->tagEnd, QStringLiteral("<%1>%2</%1>").arg(name, content)});
        } else {
            // Only what lies between the tags is replaced, so the start tag keeps its attributes
            // and spacing.
            edits.append({it->tagEnd, it->contentEnd, content});
        }
    }
    // The missing children share one insertion, in the order given, wrapped in as many new
    // elements as the file lacks. For a file that is just an empty root tag of 17 characters, the
    // single edit runs from 0 to 17 and supplies root, Tessarino and children.
    if (!missing.isEmpty()) {
        if (layout.settings.tagStart < 0) {
            const QString element = QStringLiteral("<%1>%2</%1>").arg(Settings, missing);
            if (layout.root.selfClosing)
                edits.append({layout.root.tagStart, layout.root.tagEnd,
                    QStringLiteral("<%1>%2</%1>").arg(Root, element)});
            else
                edits.append({layout.root.contentEnd, layout.root.contentEnd, element});
        } else if (layout.settings.selfClosing) {
            edits.append({layout.settings.tagStart, layout.settings.tagEnd,
                QStringLiteral("<%1>%2</%1>").arg(Settings, missing)});
        } else {
            edits.append({layout.settings.contentEnd, layout.settings.contentEnd, missing});
        }
    }
    // The positions refer to the text before any edit. Working from the last to the first, a
    // change of length, say from 1 character to 12, moves only text already dealt with.
    std::sort(
        edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.from > b.from; });
    for (const Edit &e : edits)
        text.replace(e.from, e.to - e.from, e.with);
    return encode(decoded, text);
}

} // namespace TessaroConfig
