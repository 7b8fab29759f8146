/*
 * Finds printed sales for the reprint list and reprints one of them. Seleziona fills m_righe,
 * which the list reads until the next selection or SvuotaSelezione. RistampaDocumento does not use
 * that list: it reads the sale again by number and part, works out the points, shows the totals
 * and then calls the output that the settings choose. The settings are a copy taken at
 * construction, so a change needs a new object.
 */
#include "TDmRistampaComanda.h"

#include "Database.h"
#include "DbRow.h"
#include "OperationError.h"
#include "SqlDialect.h"
#include "TableLookup.h"
#include "TouchTableName.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>
#include <cmath>
#include <stdexcept>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// ",0.00" and ",0" with the Italian separators.
QString migliaia(double value, int decimali)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(value, 'f', decimali);
}

} // namespace

TDmRistampaComanda::TDmRistampaComanda(Database &cuvo, const RistampaSettings &settings,
    RistampaOutput &output, RistampaUi &ui, QObject *parent)
    : QObject(parent)
    , m_db(cuvo)
    , m_settings(settings)
    , m_output(output)
    , m_ui(ui)
{
}

QString TDmRistampaComanda::NomeTavolo(int tavolo)
{
    return TouchTableName(m_db, tavolo);
}

int TDmRistampaComanda::TavoloDaTesto(const QString &testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return 0;
    // An unknown name becomes -1 and not 0, since 0 means no condition in Seleziona and a mistyped
    // name would list the sales of all tables.
    return FindTableByText(m_db, t).value_or(-1);
}

bool TDmRistampaComanda::TavoliConNome()
{
    // A name of blanks counts as no name, hence the TRIM beside the NULL test.
    QSqlQuery q = m_db.exec(
        s("SELECT COUNT(*) AS QUANTI FROM T_tavolo WHERE ID_ALTERNATIVO IS NOT NULL AND "
          "TRIM(ID_ALTERNATIVO) <> ''"));
    return q.next() && q.value(QStringLiteral("QUANTI")).toInt() > 0;
}

bool TDmRistampaComanda::Seleziona(
    int numero, int tavolo, const QDate &dataAl, const QDate &dataDal, int ultime, int cameriere)
{
    // Emptied first, so a selection that fails or finds nothing does not leave the earlier rows on
    // show.
    m_righe.clear();
    const std::optional<QList<RistampaRiga>> righe = SelezionaDocumentiStampati(m_db,
        {.numero = numero,
            .tavolo = tavolo,
            .cameriere = cameriere,
            .ultime = ultime,
            .dal = dataDal,
            .al = dataAl},
        {s("TDmRistampaComanda"), s("Seleziona"),
            [this](const QString &testo) { m_ui.ShowMessage(TouchMessageKind::Errore, testo); }},
        [this](QList<RistampaRiga> &trovate) {
            // The rows found carry only the table's number; its name is looked up here for each of
            // them.
            for (RistampaRiga &r : trovate)
                r.TAVOLO_ALT = NomeTavolo(r.TAVOLO);
        });
    if (!righe)
        return false;
    m_righe = *righe;
    return true;
}

RistampaPunti TDmRistampaComanda::CalcolaPunti(int numero, int clienteBadge, double importoNetto)
{
    RistampaPunti punti;
    // Set before the early returns: with points on, a customer without points still gets the
    // block, with zero figures.
    punti.gestionePunti = m_settings.gestionePunti;
    if (!m_settings.gestionePunti || clienteBadge == 0)
        return punti;
    QSqlQuery c
        = m_db.exec(s("SELECT RAPPORTO, RAPP_PUNTI_EURO, SALDOPUNTI FROM Tab_cli WHERE ID = :ID"),
            {{s("ID"), clienteBadge}});
    if (!c.next() || c.value(QStringLiteral("RAPPORTO")).toString().trimmed() != QLatin1String("A"))
        return punti;
    const double rapporto = c.value(QStringLiteral("RAPP_PUNTI_EURO")).toDouble();
    // Written as a negation so that NaN is refused along with zero and negative ratios; the value
    // divides the amount below.
    if (!(rapporto > 0))
        return punti;
    punti.precedente = std::round(c.value(QStringLiteral("SALDOPUNTI")).toDouble());

    // The customer's latest sale by the document's date.
    QSqlQuery u = m_db.exec(s("SELECT PROGRESSIVO FROM Venditat WHERE CLIENTEBADGE = :CLIENTE "
                              "ORDER BY DATAEMISSIONEDOC DESC, PROGRESSIVO DESC LIMIT 1"),
        {{s("CLIENTE"), clienteBadge}});
    // SALDOPUNTI is the balance of today, so the balance before a sale can be worked back only for
    // the latest one. Of two sales with the same date the higher number counts as the latest.
    const bool ultima = u.next() && u.value(QStringLiteral("PROGRESSIVO")).toInt() == numero;
    if (!ultima)
        return punti;

    // Only whole points count: 57 euro at 10 euro a point give 5.
    double guadagnati = std::trunc(importoNetto / rapporto);
    double spesi = 0;
    QSqlQuery r = m_db.exec(s("SELECT D.QTAORDINATA, A.PUNTI FROM Venditad D "
                              "JOIN Tab_arti A ON A.ID = D.ARTICOLO WHERE D.PROGRESSIVO = :NR_OP"),
        {{s("NR_OP"), numero}});
    while (r.next()) {
        const double qta = r.value(QStringLiteral("QTAORDINATA")).toDouble();
        const double p = r.value(QStringLiteral("PUNTI")).toDouble();
        // The sign of PUNTI tells the two kinds of article apart. Two units at 5 add 10 to the
        // earned points; one unit at -20 brings spesi to -20, which stays negative.
        if (p > 0)
            guadagnati += qta * p;
        else if (p < 0)
            spesi += qta * p;
    }
    punti.guadagnati = guadagnati;
    punti.spesi = spesi;
    // Undoes the sale's effect on the balance. As spesi is negative, subtracting it gives the
    // points back: 120 - 15 - (-20) = 125.
    punti.precedente = punti.precedente - guadagnati - spesi;
    return punti;
}

void TDmRistampaComanda::RistampaDocumento(int numero, int frazionamento)
{
    try {
        QSqlQuery v = m_db.exec(s("SELECT CLIENTEBADGE, IMPORTONETTO, IMPCONTANTI FROM Venditat "
                                  "WHERE PROGRESSIVO = :NUMERO AND FRAZIONAMENTO = :FRAZ"),
            {{s("NUMERO"), numero}, {s("FRAZ"), frazionamento}});
        // A sale or part that does not exist ends quietly, before the display or a printer is
        // touched.
        if (!v.next())
            return;
        // Stays true from the first sale found; StampaInCorso also asks the output whether it is
        // printing, so the flag need not be reset when a document ends.
        m_stampa = true;
        const int cliente = v.value(QStringLiteral("CLIENTEBADGE")).toInt();
        const double netto = v.value(QStringLiteral("IMPORTONETTO")).toDouble();
        const double contanti = v.value(QStringLiteral("IMPCONTANTI")).toDouble();
        const RistampaPunti punti = CalcolaPunti(numero, cliente, netto);

        const double cambio = CambioLireEuro(m_db);
        // The lire are rounded to units: 44,00 euro at 1936.27 is 85195.88, shown as 85.196. A
        // rate of 0 shows 0 lire.
        m_output.ShowTotals(s("Tot. Euro: ") + migliaia(netto, 2) + s(" - L. ")
                + migliaia(cambio == 0 ? 0 : netto * cambio, 0) + s(" / \r\n"),
            s("Contanti Euro: ") + migliaia(contanti, 2) + s("\r\n"));

        if (m_settings.ricevutaInStampante) {
            // Compared without case, and any other value, an empty one included, means A5. The
            // points go only to the serial document; PrintPageReceipt does not take them.
            const bool pers1 = m_settings.personalizzazione.toUpper() == QLatin1String("PERS1");
            m_output.PrintPageReceipt(pers1 ? s("PERS1") : s("A5"), numero, frazionamento);
        } else {
            m_output.PrintSerialDocument(numero, frazionamento, punti, m_settings.stampaConTimer);
        }
    } catch (const std::exception &e) {
        // Wraps a failure of any step above, the points and the display included, so the user
        // reads the sale's number ahead of the cause.
        throw OperationError((
            s("TDmRistampaComanda.RistampaDocumento: ristampa della vendita nr. %1 non riuscita.\n")
                .arg(numero)
            + QString::fromUtf8(e.what())));
    }
}
