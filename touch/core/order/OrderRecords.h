#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// The field of an order line a change is about.
enum class CampoElemento { Quantita, Prezzo, Descrizione };

// One order line being added to the order (InsertElemento).
struct TFieldsComanda {
    QString ID_ELEMENTO;
    QString DD_DESCRIZIONE_ELEMENTO;
    int FT_CATEGORIA = 0;
    double QTA_ORDINATA = 0;
    long double IM_PREZZO_UNITARIO = 0;
    double PC_IVA = 0;
    QString FL_RECORDESPORTATO;
    // The course the caller wants the line in.
    int NR_LIVELLO = 0;
    double NR_FATT_MOLT = 0;
    int CT_CAMERIERE = 0;
    QDateTime DT_ORDINAZIONE;
    double NR_QTAEVASA = 0;
    QDateTime DT_EVASIONE;
    double PUNTI = 0;
};

// An element added to the order by TDmTouchTables::AggiungiElemento.
struct NuovoElemento {
    QString code = {};
    // FL_RECORDESPORTATO of the line.
    QString exported = QStringLiteral("N");
    // Empty: the element's own description.
    QString description = {};
    // Element kind (TouchCodeTables): 1 article, 2 variant, 3 message, 4 set menu.
    int kind = 1;
    double quantity = 1;
    long double price = 0;
    double vat = 0;
    double factor = 1;
    int points = 0;
    // The line comes from a stored order being loaded back.
    bool loading = false;
    QDateTime orderTime = {};
    int waiter = 0;
    double servedQty = 0;
    QDateTime servedTime = {};
    int room = 0;
};

class QSqlRecord;

// A stored line (the columns TempVenditad and Venditad share) loaded back into the order
// as its article, worth punti loyalty points.
NuovoElemento ArticoloRigaSalvata(const QSqlRecord &riga, int punti);
// A variant (kind 2, of price prezzo) or a message (kind 3) of a stored line loaded back
// under its article, which was exported as esportato; ordered now.
NuovoElemento FiglioRigaSalvata(int kind, const QString &code, const QString &descrizione,
    const QString &esportato, long double prezzo = 0);

// The header of a bill as the screens and the sale registration pass it.
// IMPORTOSCONTATO holds the discount amount; the net is IMPORTO - IMPORTOSCONTATO +
// MAGGIORAZIONEIMP.

struct TFieldsVenditat {
    int PROGRESSIVO = 0;
    QDateTime DATAEMISSIONEDOC;
    int OPERATORE = 0;
    long double IMPORTONETTO = 0;
    long double IMPORTO = 0;
    long double IMPBADGE = 0;
    long double IMPBUONO = 0;
    long double IMPTICKET = 0;
    long double IMPCONTANTI = 0;
    long double IMPCARTACREDITO = 0;
    long double IMPEURO = 0;
    long double IMPMANCIA = 0;
    long double RESTO = 0;
    int CLIENTEBUONO = 0;
    int CLIENTEBADGE = 0;
    int CLIENTEINTESTA = 0;
    int NUMEROBADGE = 0;
    QDateTime DATASCADENZABADGE;
    double SCONTO = 0;
    long double IMPORTOSCONTATO = 0;
    double MAGGIORAZIONEPERC = 0;
    long double MAGGIORAZIONEIMP = 0;
    int NUMEROTICKET1 = 0;
    long double TICKETIMPUNITARIO1 = 0;
    int DITTATICKET1 = 0;
    int NUMEROTICKET2 = 0;
    long double TICKETIMPUNITARIO2 = 0;
    int DITTATICKET2 = 0;
    int NUMEROTICKET3 = 0;
    long double TICKETIMPUNITARIO3 = 0;
    int DITTATICKET3 = 0;
    int NUMEROTICKET4 = 0;
    long double TICKETIMPUNITARIO4 = 0;
    int DITTATICKET4 = 0;
    QString TIPODOCUMENTO;
    int NR_OPNONSTAMPATE = 0;
    QString FL_CHIUSURA;
    QString FL_DIGITATA_A_MANO;
    QString DD_TIPO_ATTIVITA;
    QString DD_TIPO_CONTO;
    int CT_CARTACREDITO = 0;
    // The part of a voucher payment beyond what was due.
    long double RESTO_BUONO = 0;
    double PUNTI_GUADAGNATI = 0;
    double PUNTI_SPESI = 0;
    QDateTime DT_ARRIVO;
    QDateTime DT_PARTENZA;
    QDateTime DATAINSERIMENTO;
    // PROGRESSIVO as it was before the bill screen closed the sale.
    int PROGRESSIVO_PRECHIUSURA = 0;
};

// Empties the sale record for a new bill: the operation number, document date, amounts,
// customer, badge, discount, surcharge, meal tickets and stay dates go back to 0 or empty,
// FL_CHIUSURA to "N" and DD_TIPO_ATTIVITA to "PA" for a banqueting venue; the operator, the
// kind of bill and the points stay.
void InitFieldsVenditat(TFieldsVenditat &record, bool gestioneBanchetti);

// The bill's fields from a sale header row (Venditat or TempVenditat), all but its number.
void LeggiFieldsVenditat(const QSqlRecord &row, TFieldsVenditat &record);
// The bill's four meal-ticket rows (NUMEROTICKETn, TICKETIMPUNITARIOn, DITTATICKETn) into
// the values of a sale header row to write.
void ScriviTicketFieldsVenditat(const TFieldsVenditat &record, QVariantMap &values);

// Every field of the bill as JSON text, and back: an order kept in the station's own
// database until its table holds it (see TDmOpenOrder) keeps its bill this way.
QByteArray TestataJson(const TFieldsVenditat &record);
TFieldsVenditat TestataDaJson(const QByteArray &json);

// One line of the bill screen's badge log.
struct TBadgeLog {
    int badge = 0;
    long double importo = 0;
    int operazione = 0;
    QString messaggio;
};
