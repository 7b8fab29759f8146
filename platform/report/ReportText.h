#pragma once

#include "ReportDocument.h"

#include <QStringList>

// Text measured in millimetres, the same way on every device: widths come from the
// font's outlines at a fixed high resolution, without hinting. Needs a QGuiApplication.
namespace ReportText {

double width(const QString &text, const ReportFont &font);
// Distance between two baselines of the font.
double lineHeight(const ReportFont &font);
// The text broken into lines no wider than `width`: at blanks, a word wider than the
// line is cut where it must be; line feeds in the text always break.
QStringList wrap(const QString &text, const ReportFont &font, double width);
// The longest start of the text no wider than `width`.
QString cut(const QString &text, const ReportFont &font, double width);

} // namespace ReportText
