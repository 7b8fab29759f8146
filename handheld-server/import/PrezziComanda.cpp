/*
 * Works out unit prices for order lines and the money totals of an order header from the database
 * and the INI settings. GetPrezzoArticolo goes through the price sources in a fixed order and
 * returns the first that applies. CalcolaTotali sums the stored lines and variants, applies at
 * most one discount or surcharge, and posts the header. While an Ordine lives, m_ordine holds the
 * settings and the values already read; without one, each call reads them again.
 */
#include "PrezziComanda.h"

#include "AuditStamp.h"
#include "DataMenu.h"
#include "Database.h"
#include "DbRow.h"
#include "IniFile.h"
#include "Table.h"
#include "UIniParams.h"
#include "UtilsFloat.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Nearest whole number, a half to the even neighbour.
double arrotonda(double valore)
{
    return RoundToPower(0, false, valore);
}

// Down to a multiple of 100 (toward zero): amounts below 100 become 0.
double tronca100(double valore)
{
    return RoundToPower(2, true, valore);
}

} // namespace

PrezziComanda::PrezziComanda(Database &db, ProgramIni &settings)
    : m_db(db)
    , m_settings(settings)
{
}

PrezziComanda::Ordine::Ordine(PrezziComanda &prezzi)
    : NestedScope(
        prezzi.m_nellOrdine,
        [&prezzi] {
            Impostazioni i = prezzi.impostazioni();
            // GetPrezzoArticolo consults the menu only with the standard price switch on, so the
            // date is looked up only then.
            if (i.prezzoStandard)
                i.dataMenu = LeggiDataMenu(&i.menuTrovato);
            // The article prices and the surcharge start empty here and are filled at first use.
            prezzi.m_ordine = i;
        },
        [&prezzi] { prezzi.m_ordine.reset(); })
{
}

PrezziComanda::Impostazioni PrezziComanda::impostazioni() const
{
    // The caller gets a copy, so a value to be kept for the rest of the order must be written to
    // m_ordine, not to the result.
    if (m_ordine)
        return *m_ordine;
    Impostazioni i;
    i.prezzoStandard = GetUtilizzoPrezzoSt(m_settings);
    if (i.prezzoStandard)
        i.listino = GetListino(m_settings);
    return i;
}

// With the switch off, the listino parameter chooses the list and an article without a row costs
// 0. With it on, the parameter is ignored and the configured list counts.
double PrezziComanda::GetPrezzoArticolo(int listino, int articolo)
{
    // The flag tells a stored price of 0 from a missing row, which also yields 0.
    auto prezzoListino = [this, articolo](int cliente, bool *trovato) {
        Database::Statement q = m_db.execCached(
            QStringLiteral("select PREZZO from ArtCli where IDART = :IDART and IDCLI = :IDCLI"),
            {{QStringLiteral("IDART"), articolo}, {QStringLiteral("IDCLI"), cliente}});
        *trovato = q->next();
        return *trovato ? q->value(QStringLiteral("PREZZO")).toDouble() : 0.0;
    };

    bool trovato = false;
    const Impostazioni imp = impostazioni();
    if (!imp.prezzoStandard)
        return prezzoListino(listino, &trovato);

    const int listinoVendita = imp.listino;
    double standard = 0.0;
    if (m_ordine && m_ordine->prezziStandard.contains(articolo)) {
        standard = m_ordine->prezziStandard.value(articolo);
    } else {
        Database::Statement q
            = m_db.execCached(QStringLiteral("select PREZZOSTANDARD from Tab_arti where ID = :ID"),
                {{QStringLiteral("ID"), articolo}});
        // An unknown article counts as 0, and that 0 is kept too, so it is not queried again
        // within the order.
        standard = q->next() ? q->value(QStringLiteral("PREZZOSTANDARD")).toDouble() : 0.0;
        if (m_ordine)
            m_ordine->prezziStandard.insert(articolo, standard);
    }

    double prezzo = 0;
    if (GetPrezzoMenuGiorno(articolo, &prezzo))
        return prezzo;
    // A list number of 0 or less means no list.
    if (listinoVendita <= 0)
        return standard;
    prezzo = prezzoListino(listinoVendita, &trovato);
    // With a standard price of 8, a list row of 0 gives 0, and no list row gives 8.
    return trovato ? prezzo : standard;
}

bool PrezziComanda::GetPrezzoMenuGiorno(int articolo, double *prezzo)
{
    bool trovata = false;
    QDateTime dataMenu;
    if (m_ordine) {
        trovata = m_ordine->menuTrovato;
        dataMenu = m_ordine->dataMenu;
    } else {
        dataMenu = LeggiDataMenu(&trovata);
    }
    if (!trovata || !dataMenu.isValid())
        return false;
    // Only the day of the menu date is compared. When several rows match, the one with the lowest
    // ID_ARTICOLO gives the price.
    Database::Statement q
        = m_db.execCached(QStringLiteral("select IM_ARTICOLO from A_MenuD_GG "
                                         "where DT_VALIDITA = :DATA and CT_ARTICOLO_LEGATO = :ART "
                                         "order by ID_ARTICOLO"),
            {{QStringLiteral("DATA"), dataMenu.date()}, {QStringLiteral("ART"), articolo}});
    // Without a row, *prezzo keeps the caller's value.
    if (!q->next())
        return false;
    *prezzo = q->value(QStringLiteral("IM_ARTICOLO")).toDouble();
    return true;
}

double PrezziComanda::maggiorazioneServizio()
{
    // The venue's parameter row; older tables may lack the field. Only that
    // field is read: the row has a hundred.
    if (!m_db.columnsByUpperName(QStringLiteral("Cliente"))
             .contains(QStringLiteral("PC_MAGG_SERVIZIO")))
        return 0;
    // A kept 0 still counts as read, so a venue without a surcharge is not queried again for each
    // header.
    if (m_ordine && m_ordine->maggiorazione)
        return *m_ordine->maggiorazione;
    double percentuale = 0;
    {
        Database::Statement q
            = m_db.execCached(QStringLiteral("select PC_MAGG_SERVIZIO from Cliente order by ID"));
        // The row with the lowest ID counts; an empty table or a null field leaves 0.
        if (q->next())
            percentuale = q->value(QStringLiteral("PC_MAGG_SERVIZIO")).toDouble();
    }
    if (m_ordine)
        m_ordine->maggiorazione = percentuale;
    return percentuale;
}

bool PrezziComanda::gestioneSale() const
{
    const QString ini = GetIniTessaro(m_settings);
    // Without a path the answer is no, and CalcolaTotali then keeps the surcharge as a percentage
    // instead of an amount.
    if (ini.isEmpty())
        return false;
    return IniFile(ini).readBool(
        QStringLiteral("Generale"), QStringLiteral("Gestione Sale"), false);
}

// The order's amount: the lines, then for each line with variants its variant prices.
double PrezziComanda::lordoComanda(const QVariantMap &chiave)
{
    // A line of quantity 2 at 10 with variants of 1.5 and 0.5 gives 20 + 3 + 1 = 24: variant
    // prices are multiplied by the line's quantity too.
    double lordo = 0;
    struct RigaVarianti {
        int riga;
        double quantita;
    };
    QList<RigaVarianti> conVarianti;
    {
        Database::Statement righe = m_db.execCached(
            QStringLiteral("select RIGA, QTAORDINATA, PREZZOUNITARIO, FL_VARIANTIMESSAGGI "
                           "from TempVenditad "
                           "where PROGRESSIVO = :PROG and FRAZIONAMENTO = :FRAZ "
                           "order by RIGA"),
            chiave);
        const DbRow row(righe);
        while (righe->next()) {
            const double quantita = row.value(QStringLiteral("QTAORDINATA")).toDouble();
            lordo += quantita * row.value(QStringLiteral("PREZZOUNITARIO")).toDouble();
            // Rows in W_Varianti count only for lines flagged "S".
            if (row.value(QStringLiteral("FL_VARIANTIMESSAGGI")).toString() == QLatin1String("S"))
                conVarianti.append({row.value(QStringLiteral("RIGA")).toInt(), quantita});
        }
    }
    if (!conVarianti.isEmpty()) {
        // The variants of every line in one read, added line by line in the
        // order of the lines as before.
        Database::Statement varianti
            = m_db.execCached(QStringLiteral("select RIGA, PREZZO from W_Varianti "
                                             "where PROGRESSIVO = :PROG and FRAZIONAMENTO = :FRAZ "
                                             "order by RIGA, ID_VARIANTE"),
                chiave);
        QHash<int, QList<double>> perRiga;
        const DbRow row(varianti);
        while (varianti->next())
            perRiga[row.value(QStringLiteral("RIGA")).toInt()].append(
                row.value(QStringLiteral("PREZZO")).toDouble());
        for (const RigaVarianti &r : std::as_const(conVarianti)) {
            // A flagged line without variant rows gets an empty list and adds nothing.
            for (const double prezzo : perRiga.value(r.riga))
                lordo += r.quantita * prezzo;
        }
    }
    return lordo;
}

// The amount comes from the stored rows, not from the header, so the order's lines and variants
// must be written before this is called.
void PrezziComanda::CalcolaTotali(Dataset &testata)
{
    const QVariantMap chiave {
        {QStringLiteral("PROG"), testata.fieldByName(QStringLiteral("PROGRESSIVO")).asInteger()},
        {QStringLiteral("FRAZ"), testata.fieldByName(QStringLiteral("FRAZIONAMENTO")).asInteger()}};

    // The queries run before the header goes into edit, so an exception here leaves no edit to
    // cancel.
    const double lordo = lordoComanda(chiave);

    double percentuale = maggiorazioneServizio();
    double maggiorazione = 0;
    if (percentuale != 0 && gestioneSale()) {
        // 10 percent of 12500 is 1250, cut to 1200. On 500 it is 50, cut to 0, and the surcharge
        // fields already in the header can then apply. The percentage is zeroed so that the
        // surcharge is not taken a second time below.
        maggiorazione = tronca100(lordo * percentuale / 100);
        percentuale = 0;
    }

    auto valore = [&testata](const char *campo) {
        return testata.fieldByName(QLatin1String(campo)).asFloat();
    };
    // The header is read as stored once it is in edit.
    testata.edit();
    try {
        // These are read before the surcharge fields are overwritten below, so the net is based on
        // the stored values.
        const double sconto = valore("SCONTO");
        const double importoScontato = valore("IMPORTOSCONTATO");
        const double maggiorazionePerc = valore("MAGGIORAZIONEPERC");
        const double maggiorazioneImp = valore("MAGGIORAZIONEIMP");
        double netto = lordo;
        // The first nonzero value wins and the rest are ignored: a discount excludes every
        // surcharge. With 1255 and SCONTO 10, the discount of 125.5 rounds to 126 and the net is
        // 1129.
        if (sconto != 0)
            netto = lordo - arrotonda(lordo * sconto / 100);
        else if (importoScontato != 0)
            netto = lordo - importoScontato;
        else if (percentuale != 0)
            netto = lordo + tronca100(lordo * percentuale / 100);
        else if (maggiorazione != 0)
            netto = lordo + maggiorazione;
        else if (maggiorazionePerc != 0)
            netto = lordo + arrotonda(lordo * maggiorazionePerc / 100);
        else if (maggiorazioneImp != 0)
            netto = lordo + maggiorazioneImp;

        testata.setValue(QStringLiteral("IMPORTO"), lordo);
        // A service surcharge of 0 writes neither field, so the header's own surcharge stays.
        if (percentuale != 0)
            testata.setValue(QStringLiteral("MAGGIORAZIONEPERC"), percentuale);
        else if (maggiorazione != 0)
            testata.setValue(QStringLiteral("MAGGIORAZIONEIMP"), maggiorazione);
        testata.setValue(QStringLiteral("IMPORTONETTO"), netto);
        // Goes below zero when the other payments exceed the net.
        const double subtotale = netto - valore("IMPBADGE") - valore("IMPTICKET")
            - valore("IMPCARTACREDITO") - valore("IMPBUONO");
        testata.setValue(QStringLiteral("SUBTOTALE"), subtotale);
        const double contanti = subtotale > 0 ? subtotale : 0;
        testata.setValue(QStringLiteral("IMPCONTANTI"), contanti);
        // With a net of 3000 and IMPTICKET 5000, the subtotal is -2000, cash 0 and the change
        // 2000. While the subtotal is positive, cash fills the gap and the change is 0.
        testata.setValue(QStringLiteral("RESTO"),
            contanti + valore("IMPBADGE") + valore("IMPTICKET") + valore("IMPCARTACREDITO")
                + valore("IMPBUONO") - netto);
        // Must come before the post, while the header is still in edit.
        AuditStamp::stamp(testata);
        testata.post();
    } catch (...) {
        // Drops the half-written header and leaves edit before the caller sees the exception.
        testata.cancel();
        throw;
    }
    // Only a Table is flushed; for another kind of dataset the post is the last step.
    if (auto *tabella = qobject_cast<Table *>(&testata))
        tabella->flush();
}
