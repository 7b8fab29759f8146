/*
 * Gives each export a numbered path, writes its text there and reports the exported rows as sent.
 * A caller takes the path from GetNomeFileExport and passes it to ScriviEMarca. No state is kept
 * here: the counter lives in the INI, and the caller supplies the last forced table.
 */
#include "ComandaExportFile.h"

#include "CodePage.h"
#include "OperationError.h"

#include <QDir>
#include <QSaveFile>
#include <stdexcept>

namespace ComandaExportFile {

QString GetCartellaExport(const ComandaExportIni &ini)
{
    QString folder = ini.PathFileExport();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString GetNomeFileExport(int &numero, bool dt3, const ComandaExportIni &ini)
{
    const QString folder = GetCartellaExport(ini);
    QString testo;
    // Taken before the checks below, so a number is used up even when the result is empty.
    numero = ini.NextNumeratore(testo);
    const QString nome = ini.NomeFile();
    if (folder.isEmpty() || nome.isEmpty())
        return QString();
    QDir dir(folder);
    if (!dir.exists())
        QDir().mkdir(folder);
    const QString estensione = dt3 ? QStringLiteral("DT3") : ini.EstensioneFile();
    return folder + nome + QString::number(numero) + QLatin1Char('.') + estensione;
}

void ScriviFile(const QString &path, const QString &text)
{
    // Without a successful commit, QSaveFile leaves an existing file at path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(CodePage::toSingleByte(text)) < 0
        || !file.commit()) {
        throw OperationError(
            QStringLiteral("TDmExportComanda.ScriviFile: impossibile scrivere il file %1 (%2)")
                .arg(path, file.errorString()));
    }
}

void ScriviEMarca(const QString &path, const QString &text, const QList<int> &righe,
    const std::function<void(int)> &markSent)
{
    ScriviFile(path, text);
    if (markSent) {
        for (int riga : righe)
            markSent(riga);
    }
}

int ProssimoTavoloForzato(bool hasRow, int last, int partenza, int fine)
{
    if (!hasRow)
        return partenza + 1;
    // With partenza 10 and fine 20, 18 gives 19, while 19 gives 11 because fine itself is
    // excluded.
    const int n = last + 1;
    return n >= fine ? partenza + 1 : n;
}

} // namespace ComandaExportFile
