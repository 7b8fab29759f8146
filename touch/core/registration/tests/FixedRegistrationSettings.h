/*
 * Gives tests a settings object whose answers are plain fields, to be changed before or between
 * calls, and a ready receipt bill for the close.
 */
#pragma once

#include "OrderRecords.h"
#include "TouchRegistrationSettings.h"

// Fixed settings for the sale registration.
struct FixedRegistrationSettings : TouchRegistrationSettings {
    bool gestioneSale = true;
    bool dataOperazioneComePrenotazione = false;
    int driverCassa = 0;
    QString tipoDocDaEsp;
    // With 0 the voucher row is off: SetRigaBuono returns at once with an amount of 0.
    int articoloBuono = 0;
    // While this and gestionePunti are false, a recall changes neither stock nor points.
    bool visualizzaBtnGiacenza = false;
    bool gestionePunti = false;
    bool salvaSondeo = false;
    bool forzaTavolo = false;
    bool usaStampaSettori = false;
    bool GestioneSale() const override { return gestioneSale; }
    bool DataOperazioneComePrenotazione() const override { return dataOperazioneComePrenotazione; }
    int DriverCassa() const override { return driverCassa; }
    QString TipoDocDaEsp() const override { return tipoDocDaEsp; }
    int ArticoloBuono() const override { return articoloBuono; }
    bool VisualizzaBtnGiacenza() const override { return visualizzaBtnGiacenza; }
    bool GestionePunti() const override { return gestionePunti; }
    bool SalvaSondeo() const override { return salvaSondeo; }
    bool ForzaTavolo() const override { return forzaTavolo; }
    bool UsaStampaSettori() const override { return usaStampaSettori; }
};

// A receipt's bill ("RI") of importo, gross and net alike, as the order screen passes it
// to the close.
inline TFieldsVenditat ricevutaDi(double importo)
{
    TFieldsVenditat bill;
    // Must come before the assignments, which fill in only what differs from an initialised bill.
    InitFieldsVenditat(bill, false);
    bill.TIPODOCUMENTO = QStringLiteral("RI");
    bill.IMPORTO = importo;
    bill.IMPORTONETTO = importo;
    return bill;
}
