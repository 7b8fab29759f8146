#pragma once

#include "RiepilogoIncassi.h"

#include <QDateTime>
#include <QStringList>

// The text of the takings summary as the two text printers print it, from the period's
// row. Columns are 1-based; a value is placed so that it ends at its column, and a
// column of 0 places nothing.
struct IntestazioneRighe {
    QString ragioneSociale; // Cliente.RAGIONESOCIALE, bill printer only
    QDateTime stampato;
    TDatiStampaRiepIncassi dati;
};

// The bill printer's summary lines (without the printer's control codes): counts end at
// colonnaNr, amounts at colonnaImporto.
QStringList RigheStampanteConti(
    const RiepilogoIncassi &r, const IntestazioneRighe &testa, int colonnaNr, int colonnaImporto);

// The lines of the fiscal printer's non-fiscal roll: every value ends at the roll's width,
// on its label's line or on a line of its own; no company and no number ranges.
QStringList RigheCRF(const RiepilogoIncassi &r, const IntestazioneRighe &testa, int larghezza);
