#pragma once

#include <QList>
#include <QString>

// The exporter of the order-monitor program's files, as the table export dialog uses it:
// export kind k (0 articles, 1 messages, 2 variants, 3 waiters, 4 tables, 5 sectors) and
// the two text exports (6 and 7) that belong to the messages.
class TExportTarget {
public:
    virtual ~TExportTarget() = default;
    virtual void ExportTable(int kind) = 0;
    virtual void ExportTextTable(int kind) = 0;
};

namespace TExportTabelle {

// The items of the dialog's check list, kind i at index i.
const QStringList &Voci();
// Runs the checked kinds in order, the text exports 6 and 7 right after the messages.
// A failure passes on and stops the run.
void Esporta(const QList<bool> &selezionate, TExportTarget &target);

} // namespace TExportTabelle
