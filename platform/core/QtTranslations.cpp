#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace QtTranslations {

namespace {

// The few texts of Qt's file dialogs that the installed Italian translation lacks (the
// file type column names a folder "Folder" without it).
class ItalianSupplement : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
        int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        if (qstrcmp(sourceText, "Folder") == 0 || qstrcmp(sourceText, "File Folder") == 0)
            return QStringLiteral("Cartella");
        if (qstrcmp(sourceText, "Drive") == 0)
            return QStringLiteral("Unità");
        if (qstrcmp(sourceText, "File") == 0)
            return QStringLiteral("File");
        if (qstrcmp(sourceText, "%1 File") == 0)
            return QStringLiteral("File %1");
        if (qstrcmp(sourceText, "Shortcut") == 0)
            return QStringLiteral("Collegamento");
        return {};
    }
};

} // namespace

bool install(QCoreApplication &app, const QLocale &locale)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    if (locale.language() == QLocale::Italian)
        QCoreApplication::installTranslator(new ItalianSupplement(&app));
    return QCoreApplication::installTranslator(translator);
}

void useItalianDatesWhereUnset()
{
    // Qt's own dialogs write dates in the system's conventions (the file dialog's "Date
    // Modified"); a till's bare X session often has none set, which reads "24 Dec".
    const auto unset = [](const char *name) {
        const QByteArray v = qgetenv(name);
        return v.isEmpty() || v == "C" || v == "POSIX" || v.startsWith("C.");
    };
    if (unset("LC_ALL") && unset("LC_TIME") && unset("LANG"))
        qputenv("LC_TIME", "it_IT.UTF-8");
}

} // namespace QtTranslations
