#pragma once

#include "Catalogue.h"

// The catalogue as text: one block per table (aliases, key, fields with kind and
// size, indexes). An empty alias lists every table.
QString catalogueListing(const Catalogue &catalogue, const QString &alias = QString());
