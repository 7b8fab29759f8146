/*
 * Produces a report's PDF, reads its text back and checks it for expected parts. The PDF goes
 * through pdftotext, so tests compare what a reader of the printed page would find, not the
 * document's own data.
 */
#include "ReportTestKit.h"

#include "ReportOutput.h"
#include "TestSupport.h"

#include <QTemporaryDir>

QString ReportTestKit::pdfTextOf(const ReportDocument &document)
{
    // The directory and the PDF are removed when this goes out of scope, so the text is extracted
    // before returning.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ReportOutput::writePdf(document, pdf);
    return TestSupport::pdfToText(pdf);
}

QStringList ReportTestKit::pdfLines(const QString &pdf)
{
    QStringList lines;
    for (const QString &line : TestSupport::pdfToText(pdf).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines.append(line.simplified());
    }
    return lines;
}

void ReportTestKit::expectContains(const QString &text, const QStringList &parts)
{
    for (const QString &part : parts)
        EXPECT_TRUE(text.contains(part)) << "missing: " << part.toStdString() << "\nin:\n"
                                         << text.toStdString();
}
