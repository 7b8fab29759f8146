#include "ReportTestKit.h"

#include "ReportOutput.h"
#include "TestSupport.h"

#include <QTemporaryDir>

QString ReportTestKit::pdfTextOf(const ReportDocument &document)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ReportOutput::writePdf(document, pdf);
    return TestSupport::pdfToText(pdf);
}

void ReportTestKit::expectContains(const QString &text, const QStringList &parts)
{
    for (const QString &part : parts)
        EXPECT_TRUE(text.contains(part)) << "missing: " << part.toStdString() << "\nin:\n"
                                         << text.toStdString();
}
