#pragma once

#include <QString>

class Dataset;

// The audit stamp of a record being written: UTENTE, DATAMODIFICA (now) and
// STATORECORD "M", each only when the table has the field; nothing outside
// the edit and insert states. Never fails.
namespace AuditStamp {

// The operator name the back office sets at login (empty elsewhere).
void setOperatorName(const QString &name);
QString operatorName();

void stamp(Dataset &dataset);
void stamp(Dataset &dataset, const QString &operatorName);

} // namespace AuditStamp
