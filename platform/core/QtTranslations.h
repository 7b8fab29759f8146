#pragma once

class QCoreApplication;
class QLocale;

// Qt's own texts (the standard buttons and dialogs) in the programs' language, from the
// translation files of the installed Qt (Debian's qt6-translations-l10n).
namespace QtTranslations {

// Installs Qt's translation for the locale into the application; false when the
// translation is not installed, and Qt's texts stay English.
bool install(QCoreApplication &app, const QLocale &locale);

} // namespace QtTranslations
