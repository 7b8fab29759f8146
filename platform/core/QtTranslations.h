#pragma once

class QCoreApplication;
class QLocale;

// Qt's own texts (the standard buttons and dialogs) in the programs' language, from the
// translation files of the installed Qt (Debian's qt6-translations-l10n).
namespace QtTranslations {

// Installs Qt's translation for the locale into the application; false when the
// translation is not installed, and Qt's texts stay English.
bool install(QCoreApplication &app, const QLocale &locale);

// Before the application object exists: where the session names no conventions for
// dates (no LC_ALL, LC_TIME or LANG, or the C locale), the system locale's dates, which
// Qt's own dialogs show, follow the Italian ones.
void useItalianDatesWhereUnset();

} // namespace QtTranslations
