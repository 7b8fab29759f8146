#pragma once

#include "ComandaExportIni.h"

#include <QList>
#include <QString>
#include <functional>

// The files of the order export: their folder and numbered names from the
// back-office INI, and their safe writing.
namespace ComandaExportFile {

// The folder watched by the order-printing program, with a trailing "/"; empty when
// not configured.
QString GetCartellaExport(const ComandaExportIni &ini);
// Takes the next file number ([Esporta Comanda] Numeratore, advanced under the lock
// shared with the other programs, also when no file follows) and gives the path
// folder + NomeFile + number + "." + extension ("DT3" in discount mode, else
// EstensioneFile). Empty when the folder or NomeFile is empty. Creates the folder
// (one level) when missing.
QString GetNomeFileExport(int &numero, bool dt3, const ComandaExportIni &ini);
// Writes the text in Windows-1252 under a temporary name in the same folder and
// renames it to path when complete, so the order-printing program never reads half
// a file. Throws std::runtime_error when the file cannot be written.
void ScriviFile(const QString &path, const QString &text);
// Writes the file and only then calls markSent for each exported row: a failed write
// leaves every row unsent and reaches the caller.
void ScriviEMarca(const QString &path, const QString &text, const QList<int> &righe,
    const std::function<void(int)> &markSent);
// The forced table number after last (hasRow false: Tab_numt has no row yet): from
// TavoloPartenza + 1 up to below TavoloFine, then TavoloPartenza + 1 again.
int ProssimoTavoloForzato(bool hasRow, int last, int partenza, int fine);

} // namespace ComandaExportFile
