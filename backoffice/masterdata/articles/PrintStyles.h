#pragma once

#include <QStringList>

// The print-style flags of an article, a variant or a message: ten styles per group,
// each a field FL_<style><group suffix> holding "S" or "N". Within a group the eight size
// styles exclude one another, and "Colore" and "Nero" exclude each other.
namespace PrintStyles {

// The ten styles in their order (COMPRNORM ... NERO).
const QStringList &Styles();
// The caption of a style ("Compressa normale", ...).
QString Caption(const QString &style);
// The flags to set to "N" when `field` is ticked: the other size styles of its group, or
// the other of Colore/Nero. Empty for a field that is not a print-style flag.
QStringList ExcludedBy(const QString &field);

} // namespace PrintStyles
