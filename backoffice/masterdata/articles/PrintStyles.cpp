/*
 * Works out captions and mutual exclusions of the print-style flags from one ordered list of
 * styles. The position in that list picks the caption and tells the size styles from the colours,
 * so Styles(), the captions and SizeStyles have to change together.
 */
#include "PrintStyles.h"

namespace {
const QStringList kSuffixes = {
    QStringLiteral("ART"), QStringLiteral("RIEP"), QStringLiteral("VAR"), QStringLiteral("MESS")};
// The first eight entries of Styles() are sizes; the two after them are COLORE and NERO.
constexpr int SizeStyles = 8;
} // namespace

namespace PrintStyles {

const QStringList &Styles()
{
    static const QStringList styles = {QStringLiteral("COMPRNORM"), QStringLiteral("COMPRDALT"),
        QStringLiteral("COMPRDLARGH"), QStringLiteral("COMPRDALTLARGH"), QStringLiteral("ESPNORM"),
        QStringLiteral("ESPDALT"), QStringLiteral("ESPDLARGH"), QStringLiteral("ESPDALTLARGH"),
        QStringLiteral("COLORE"), QStringLiteral("NERO")};
    return styles;
}

QString Caption(const QString &style)
{
    static const QStringList captions = {QStringLiteral("Compressa normale"),
        QStringLiteral("Compressa doppia altezza"), QStringLiteral("Compressa doppia largh."),
        QStringLiteral("Compressa doppia altezza larghezza"), QStringLiteral("Espansa normale"),
        QStringLiteral("Espansa doppia altezza"), QStringLiteral("Espansa doppia larghezza"),
        QStringLiteral("Espansa doppia altezza larghezza"), QStringLiteral("Colore"),
        QStringLiteral("Nero")};
    const qsizetype i = Styles().indexOf(style);
    return i < 0 ? QString() : captions.at(i);
}

QStringList ExcludedBy(const QString &field)
{
    const QString name = field.toUpper();
    for (int i = 0; i < Styles().size(); ++i) {
        const QString head = QStringLiteral("FL_") + Styles().at(i);
        // The whole remainder must be a known suffix, because one style can begin another:
        // FL_COMPRDALTLARGHART also starts with FL_COMPRDALT, but leaves LARGHART, so the loop
        // goes on.
        if (!name.startsWith(head) || !kSuffixes.contains(name.mid(head.size())))
            continue;
        const QString suffix = name.mid(head.size());
        QStringList others;
        // FL_COLOREVAR has index 8, so the loop covers 8 and 9 and returns FL_NEROVAR alone; a
        // size flag returns seven names.
        const int from = i < SizeStyles ? 0 : SizeStyles;
        const int to = i < SizeStyles ? SizeStyles : int(Styles().size());
        for (int k = from; k < to; ++k) {
            if (k != i)
                others << QStringLiteral("FL_") + Styles().at(k) + suffix;
        }
        return others;
    }
    return {};
}

} // namespace PrintStyles
