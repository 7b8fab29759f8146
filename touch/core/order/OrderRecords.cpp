/*
 * Converts saved order lines and the bill header between their stored forms and the structs the
 * order code uses. Stored lines become NuovoElemento values marked as loading, while a header row
 * is read column by column into a TFieldsVenditat. The JSON functions share one list of fields,
 * perOgniCampo, walked once by a writing visitor and once by a reading one, so both directions use
 * the same names. Amounts are long double in the struct but pass through QVariant and JSON as
 * double.
 */
#include "OrderRecords.h"

#include "SystemClock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>

NuovoElemento ArticoloRigaSalvata(const QSqlRecord &r, int punti)
{
    // A NULL or absent column becomes an empty text, 0 or an invalid date, and this replaces the
    // defaults of NuovoElemento: a NULL NR_FATT_MOLT gives factor 0, not 1.
    const auto v = [&r](const char *colonna) { return r.value(QLatin1String(colonna)); };
    // Designated initializers must follow the declaration order of NuovoElemento. room is not set
    // here and stays 0.
    return {.code = v("ARTICOLO").toString(),
        .exported = v("FL_RECORDESPORTATO").toString(),
        .description = v("DESCRIZIONE").toString(),
        .kind = 1,
        .quantity = v("QTAORDINATA").toDouble(),
        .price = v("PREZZOUNITARIO").toDouble(),
        .vat = v("IVA").toDouble(),
        .factor = v("NR_FATT_MOLT").toDouble(),
        .points = punti,
        .loading = true,
        .orderTime = v("DT_ORDINAZIONE").toDateTime(),
        .waiter = v("CT_CAMERIERE").toInt(),
        .servedQty = v("NR_QTAEVASA").toDouble(),
        .servedTime = v("DT_EVASIONE").toDateTime()};
}

NuovoElemento FiglioRigaSalvata(int kind, const QString &code, const QString &descrizione,
    const QString &esportato, long double prezzo)
{
    // Quantity and factor are set to 0 explicitly because their defaults are 1. VAT, points,
    // waiter and served quantity are left at their default of 0.
    return {.code = code,
        .exported = esportato,
        .description = descrizione,
        .kind = kind,
        .quantity = 0,
        .price = prezzo,
        .factor = 0,
        .loading = true,
        .orderTime = SystemClock::now()};
}

void InitFieldsVenditat(TFieldsVenditat &record, bool gestioneBanchetti)
{
    // Starts from an empty record and copies back only what must survive, so a field added to the
    // struct later is cleared unless it gets a line here. Besides the operator, the kind of bill
    // and the points, RESTO_BUONO and DATAINSERIMENTO survive too.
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
    // The assignment comes last because the lines above still read the old values from record.
    record = kept;
}

// Overwrites only the fields it names. PROGRESSIVO, PROGRESSIVO_PRECHIUSURA, DATASCADENZABADGE,
// RESTO_BUONO and the two points fields keep what the caller's record already held, so a reused
// record carries them over from the previous bill.
void LeggiFieldsVenditat(const QSqlRecord &r, TFieldsVenditat &b)
{
    const auto d = [&](const char *f) { return r.value(QLatin1String(f)).toDouble(); };
    const auto i = [&](const char *f) { return r.value(QLatin1String(f)).toInt(); };
    const auto t = [&](const char *f) { return r.value(QLatin1String(f)).toString(); };
    const auto dt = [&](const char *f) { return r.value(QLatin1String(f)).toDateTime(); };
    b.DATAEMISSIONEDOC = dt("DATAEMISSIONEDOC");
    b.OPERATORE = i("OPERATORE");
    b.IMPORTO = d("IMPORTO");
    b.IMPORTOSCONTATO = d("IMPORTOSCONTATO");
    b.MAGGIORAZIONEIMP = d("MAGGIORAZIONEIMP");
    b.SCONTO = d("SCONTO");
    b.MAGGIORAZIONEPERC = d("MAGGIORAZIONEPERC");
    b.IMPORTONETTO = d("IMPORTONETTO");
    b.IMPBADGE = d("IMPBADGE");
    b.IMPBUONO = d("IMPBUONO");
    b.IMPTICKET = d("IMPTICKET");
    // These three tables of pointers let the loop address the numbered members. Their order must
    // match the column suffix: n = 2 reads NUMEROTICKET3, TICKETIMPUNITARIO3 and DITTATICKET3 into
    // the members ending in 3.
    int *numero[] = {&b.NUMEROTICKET1, &b.NUMEROTICKET2, &b.NUMEROTICKET3, &b.NUMEROTICKET4};
    long double *unitario[] = {
        &b.TICKETIMPUNITARIO1, &b.TICKETIMPUNITARIO2, &b.TICKETIMPUNITARIO3, &b.TICKETIMPUNITARIO4};
    int *ditta[] = {&b.DITTATICKET1, &b.DITTATICKET2, &b.DITTATICKET3, &b.DITTATICKET4};
    for (int n = 0; n < 4; ++n) {
        *numero[n] = r.value(QStringLiteral("NUMEROTICKET%1").arg(n + 1)).toInt();
        *unitario[n] = r.value(QStringLiteral("TICKETIMPUNITARIO%1").arg(n + 1)).toDouble();
        *ditta[n] = r.value(QStringLiteral("DITTATICKET%1").arg(n + 1)).toInt();
    }
    b.IMPCONTANTI = d("IMPCONTANTI");
    b.IMPCARTACREDITO = d("IMPCARTACREDITO");
    b.IMPEURO = d("IMPEURO");
    b.IMPMANCIA = d("IMPMANCIA");
    b.TIPODOCUMENTO = t("TIPODOCUMENTO");
    b.CLIENTEINTESTA = i("CLIENTEINTESTA");
    b.CLIENTEBUONO = i("CLIENTEBUONO");
    b.CLIENTEBADGE = i("CLIENTEBADGE");
    b.NUMEROBADGE = i("NUMEROBADGE");
    b.RESTO = d("RESTO");
    b.NR_OPNONSTAMPATE = i("NR_OPNONSTAMPATE");
    b.FL_CHIUSURA = t("FL_CHIUSURA");
    b.FL_DIGITATA_A_MANO = t("FL_DIGITATA_A_MANO");
    b.DD_TIPO_ATTIVITA = t("DD_TIPO_ATTIVITA");
    b.DD_TIPO_CONTO = t("DD_TIPO_CONTO");
    b.CT_CARTACREDITO = i("CT_CARTACREDITO");
    b.DT_ARRIVO = dt("DT_ARRIVO");
    b.DT_PARTENZA = dt("DT_PARTENZA");
    b.DATAINSERIMENTO = dt("DATAINSERIMENTO");
}

void ScriviTicketFieldsVenditat(const TFieldsVenditat &b, QVariantMap &values)
{
    const int numeri[] = {b.NUMEROTICKET1, b.NUMEROTICKET2, b.NUMEROTICKET3, b.NUMEROTICKET4};
    const long double unitari[]
        = {b.TICKETIMPUNITARIO1, b.TICKETIMPUNITARIO2, b.TICKETIMPUNITARIO3, b.TICKETIMPUNITARIO4};
    const int ditte[] = {b.DITTATICKET1, b.DITTATICKET2, b.DITTATICKET3, b.DITTATICKET4};
    // All four slots are written, unused ones as 0, so values from an earlier save do not linger
    // in the row. Entries of the map under other keys are left alone.
    for (int n = 0; n < 4; ++n) {
        values.insert(QStringLiteral("NUMEROTICKET%1").arg(n + 1), numeri[n]);
        // QVariant has no long double type, hence the cast.
        values.insert(QStringLiteral("TICKETIMPUNITARIO%1").arg(n + 1), double(unitari[n]));
        values.insert(QStringLiteral("DITTATICKET%1").arg(n + 1), ditte[n]);
    }
}

namespace {

// Every field of the bill, by name, for a visitor that reads or writes it.
template<typename Record, typename Visit> void perOgniCampo(Record &b, Visit visit)
{
    // These names are the keys of the stored JSON. Renaming one makes texts already saved read
    // back as 0 or empty for that field, and a field missing from this list is lost in the round
    // trip. Record is deduced as const when writing and as non-const when reading, which lets one
    // list serve both.
    visit("PROGRESSIVO", b.PROGRESSIVO);
    visit("OPERATORE", b.OPERATORE);
    visit("CLIENTEBUONO", b.CLIENTEBUONO);
    visit("CLIENTEBADGE", b.CLIENTEBADGE);
    visit("CLIENTEINTESTA", b.CLIENTEINTESTA);
    visit("NUMEROBADGE", b.NUMEROBADGE);
    visit("NUMEROTICKET1", b.NUMEROTICKET1);
    visit("DITTATICKET1", b.DITTATICKET1);
    visit("NUMEROTICKET2", b.NUMEROTICKET2);
    visit("DITTATICKET2", b.DITTATICKET2);
    visit("NUMEROTICKET3", b.NUMEROTICKET3);
    visit("DITTATICKET3", b.DITTATICKET3);
    visit("NUMEROTICKET4", b.NUMEROTICKET4);
    visit("DITTATICKET4", b.DITTATICKET4);
    visit("NR_OPNONSTAMPATE", b.NR_OPNONSTAMPATE);
    visit("CT_CARTACREDITO", b.CT_CARTACREDITO);
    visit("PROGRESSIVO_PRECHIUSURA", b.PROGRESSIVO_PRECHIUSURA);
    visit("IMPORTONETTO", b.IMPORTONETTO);
    visit("IMPORTO", b.IMPORTO);
    visit("IMPBADGE", b.IMPBADGE);
    visit("IMPBUONO", b.IMPBUONO);
    visit("IMPTICKET", b.IMPTICKET);
    visit("IMPCONTANTI", b.IMPCONTANTI);
    visit("IMPCARTACREDITO", b.IMPCARTACREDITO);
    visit("IMPEURO", b.IMPEURO);
    visit("IMPMANCIA", b.IMPMANCIA);
    visit("RESTO", b.RESTO);
    visit("IMPORTOSCONTATO", b.IMPORTOSCONTATO);
    visit("MAGGIORAZIONEIMP", b.MAGGIORAZIONEIMP);
    visit("TICKETIMPUNITARIO1", b.TICKETIMPUNITARIO1);
    visit("TICKETIMPUNITARIO2", b.TICKETIMPUNITARIO2);
    visit("TICKETIMPUNITARIO3", b.TICKETIMPUNITARIO3);
    visit("TICKETIMPUNITARIO4", b.TICKETIMPUNITARIO4);
    visit("RESTO_BUONO", b.RESTO_BUONO);
    visit("SCONTO", b.SCONTO);
    visit("MAGGIORAZIONEPERC", b.MAGGIORAZIONEPERC);
    visit("PUNTI_GUADAGNATI", b.PUNTI_GUADAGNATI);
    visit("PUNTI_SPESI", b.PUNTI_SPESI);
    visit("TIPODOCUMENTO", b.TIPODOCUMENTO);
    visit("FL_CHIUSURA", b.FL_CHIUSURA);
    visit("FL_DIGITATA_A_MANO", b.FL_DIGITATA_A_MANO);
    visit("DD_TIPO_ATTIVITA", b.DD_TIPO_ATTIVITA);
    visit("DD_TIPO_CONTO", b.DD_TIPO_CONTO);
    visit("DATAEMISSIONEDOC", b.DATAEMISSIONEDOC);
    visit("DATASCADENZABADGE", b.DATASCADENZABADGE);
    visit("DT_ARRIVO", b.DT_ARRIVO);
    visit("DT_PARTENZA", b.DT_PARTENZA);
    visit("DATAINSERIMENTO", b.DATAINSERIMENTO);
}

} // namespace

QByteArray TestataJson(const TFieldsVenditat &record)
{
    QJsonObject o;
    // Overload resolution picks the conversion from the type of each field, so the field list
    // needs no type information.
    struct {
        QJsonObject &o;
        void operator()(const char *n, const int &v) const { o.insert(QLatin1String(n), v); }
        void operator()(const char *n, const long double &v) const
        {
            // JSON numbers are held as double, so digits beyond that precision are dropped.
            o.insert(QLatin1String(n), double(v));
        }
        void operator()(const char *n, const double &v) const { o.insert(QLatin1String(n), v); }
        void operator()(const char *n, const QString &v) const { o.insert(QLatin1String(n), v); }
        void operator()(const char *n, const QDateTime &v) const
        {
            // An invalid date is stored as an empty text, which TestataDaJson turns back into an
            // invalid date. Milliseconds are kept so that a time survives the round trip.
            o.insert(QLatin1String(n), v.isValid() ? v.toString(Qt::ISODateWithMs) : QString());
        }
    } scrivi {o};
    perOgniCampo(record, scrivi);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

TFieldsVenditat TestataDaJson(const QByteArray &json)
{
    // Malformed text gives an empty object, and the result is then a bill of zeros and empty
    // values with no error reported.
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    TFieldsVenditat record;
    // The parameters are non-const references, so a field whose type has no overload here does not
    // compile.
    struct {
        const QJsonObject &o;
        // A missing key, a text or a number with a fraction reads as 0; 2.5 is not truncated to 2.
        void operator()(const char *n, int &v) const { v = o.value(QLatin1String(n)).toInt(); }
        void operator()(const char *n, long double &v) const
        {
            v = o.value(QLatin1String(n)).toDouble();
        }
        void operator()(const char *n, double &v) const
        {
            v = o.value(QLatin1String(n)).toDouble();
        }
        void operator()(const char *n, QString &v) const
        {
            v = o.value(QLatin1String(n)).toString();
        }
        void operator()(const char *n, QDateTime &v) const
        {
            // A missing key also reads as an empty text, so it ends as an invalid date.
            const QString text = o.value(QLatin1String(n)).toString();
            v = text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODateWithMs);
        }
    } leggi {o};
    perOgniCampo(record, leggi);
    return record;
}
