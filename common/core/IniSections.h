#pragma once

#include <QString>

// The sections of the suite's INI files, named once for every program that reads them.
namespace IniSections {

// The back-office INI (Cuvodesk.ini), which the other programs read too.
inline const QString Logo = QStringLiteral("Logo");
inline const QString Identificazione = QStringLiteral("Identificazione");
inline const QString Database = QStringLiteral("Database");
inline const QString NetConnection = QStringLiteral("NetConnection");
inline const QString StampaDefault = QStringLiteral("Stampa Default");
inline const QString Vendita = QStringLiteral("Vendita");
inline const QString Personalizzazioni = QStringLiteral("Personalizzazioni");
inline const QString Desktop = QStringLiteral("Desktop");
inline const QString Turni = QStringLiteral("Turni");
inline const QString Badge = QStringLiteral("Badge");
inline const QString TabelleDaEsportare = QStringLiteral("Tabelle da esportare");
inline const QString EsportaComanda = QStringLiteral("Esporta Comanda");
inline const QString StampeDocumenti = QStringLiteral("Stampe documenti vendita");
inline const QString StampeVenditaCP = QStringLiteral("Stampe vendita CP");
inline const QString Client = QStringLiteral("Client");

// The sale INI (Tessarino.ini) and the programs' own.
inline const QString Generale = QStringLiteral("Generale");
inline const QString Scontrino = QStringLiteral("Scontrino");
inline const QString Esportazione = QStringLiteral("Esportazione");
inline const QString Prenotazioni = QStringLiteral("Prenotazioni");
inline const QString Hotel = QStringLiteral("Hotel");
inline const QString Magazzino = QStringLiteral("Magazzino");

} // namespace IniSections
