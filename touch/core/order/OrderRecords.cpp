#include "OrderRecords.h"

#include "TouchIni.h"

void InitFieldsVenditat(TFieldsVenditat &record, bool gestioneBanchetti)
{
    const TFieldsVenditat empty;
    TFieldsVenditat kept = empty;
    kept.OPERATORE = record.OPERATORE;
    kept.DD_TIPO_CONTO = record.DD_TIPO_CONTO;
    kept.RESTO_BUONO = record.RESTO_BUONO;
    kept.PUNTI_GUADAGNATI = record.PUNTI_GUADAGNATI;
    kept.PUNTI_SPESI = record.PUNTI_SPESI;
    kept.DATAINSERIMENTO = record.DATAINSERIMENTO;
    kept.FL_CHIUSURA = QStringLiteral("N");
    kept.DD_TIPO_ATTIVITA = gestioneBanchetti ? QStringLiteral("PA") : QString();
    record = kept;
}

void InitFieldsVenditat(TFieldsVenditat &record)
{
    InitFieldsVenditat(record, TouchIni::GetGestioneBanchetti());
}
