/*
 * Turns the text of a badge reader or of the operator into a badge number, and writes what that
 * badge means into the header of a counter sale. GetNumeroBadge cleans the text with the reader
 * settings from FromIni; the number it returns is the one ApplicaBadge takes to look up the badge
 * and its customer and fill the header, which the caller still has to post. UsatoOggi and
 * GetClienteBadge only query. The object holds nothing but the database connection, so a badge is
 * read afresh at each call.
 */
#include "TDmBadge.h"

#include "Database.h"
#include "Dataset.h"
#include "DatasetHelpers.h"
#include "IniFile.h"

#include <QLocale>
#include <QSqlQuery>

TDmBadge::Lettore TDmBadge::Lettore::FromIni(const IniFile *ini)
{
    // The struct's own values are passed as the defaults, so a null ini gives the sentinels ; and
    // ? with no length limit, since a numeroChar of -1 is not above 0.
    Lettore l;
    if (!ini)
        return l;
    const QString s = QStringLiteral("Badge");
    l.startCharControl = ini->readString(s, QStringLiteral("StartCharControl"), l.startCharControl);
    l.endCharControl = ini->readString(s, QStringLiteral("EndCharControl"), l.endCharControl);
    l.numeroChar = ini->readInteger(s, QStringLiteral("NumeroChar"), l.numeroChar);
    return l;
}

TDmBadge::TDmBadge(Database &db)
    : m_db(db)
{
}

int TDmBadge::GetNumeroBadge(const QString &testo, bool digitato, const Lettore &lettore) const
{
    // With the default sentinels and the prefix 123, the typed text ;1230045? becomes 1230045,
    // then 0045, and the result is 45. The order matters: the sentinels go before the length cut,
    // and the prefix can be compared only once it stands at the front.
    QString t = testo;
    if (digitato) {
        const QString inizio = t.left(lettore.startCharControl.size());
        const QString fine = t.right(1);
        if (!lettore.startCharControl.isEmpty() && inizio == lettore.startCharControl)
            t.remove(0, lettore.startCharControl.size());
        // Only the first character of endCharControl is compared and one character is dropped,
        // while the start sentinel is matched and removed at its full length.
        if (!lettore.endCharControl.isEmpty() && fine == lettore.endCharControl.left(1))
            t.chop(1);
        if (lettore.numeroChar > 0)
            t = t.left(lettore.numeroChar);
        const QString prefisso = CodiceBadge();
        // A venue without a code recognises no typed badge; without the isEmpty test an empty text
        // would match an empty prefix.
        if (t.left(3) != prefisso.left(3) || prefisso.isEmpty())
            throw EBadgeNonRiconosciuto(QStringLiteral("Badge non riconosciuto"));
        t.remove(0, 3);
    }
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : 0;
}

int TDmBadge::GetClienteBadge(int numero) const
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT CLIENTE FROM Badge WHERE BADGE = :B"),
        {{QStringLiteral("B"), numero}});
    return q.next() ? q.value(QStringLiteral("CLIENTE")).toInt() : 0;
}

QString TDmBadge::CodiceBadge() const
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT CODICEBADGE FROM Cliente WHERE ID = 1"));
    return q.next() ? q.value(QStringLiteral("CODICEBADGE")).toString() : QString();
}

double TDmBadge::ImportoDisponibile(double dovuto, double disponibilita)
{
    // A negative availability pays nothing: a negative amount would raise the customer's
    // balance at the close.
    return std::max(0.0, dovuto <= disponibilita ? dovuto : disponibilita);
}

QString TDmBadge::ApplicaBadge(Dataset &testata, int numero) const
{
    QSqlQuery b = m_db.exec(
        QStringLiteral("SELECT CLIENTE, DATASCADENZA, IMPORTO FROM Badge WHERE BADGE = :B"),
        {{QStringLiteral("B"), numero}});
    if (!b.next()) {
        // 0 is what GetNumeroBadge returns for text that is no number, so it passes silently.
        // Another number without a row is refused before the header is touched.
        if (numero != 0)
            throw EBadgeNonPresente(
                QStringLiteral("Badge nr. %1 non presente in anagrafica").arg(numero));
        return {};
    }
    const int cliente = b.value(QStringLiteral("CLIENTE")).toInt();
    EditIfBrowse(testata);
    testata.setValue(QStringLiteral("NUMEROBADGE"), numero);
    testata.setValue(QStringLiteral("CLIENTEBADGE"), cliente);
    const QVariant scadenza = b.value(QStringLiteral("DATASCADENZA"));
    if (!scadenza.isNull())
        testata.setValue(QStringLiteral("DATASCADENZABADGE"), scadenza);

    QSqlQuery c = m_db.exec(
        QStringLiteral("SELECT c.RAGIONESOCIALE AS RAGIONESOCIALE, c.SCONTO_DOCUMENTO AS SD, "
                       "c.RAPPORTO AS RAPPORTO, c.LIQUIDITA AS LIQUIDITA, c.FIDO AS FIDO, "
                       "(SELECT RAPPCONVENZIONATO FROM Cliente WHERE ID = 1) AS CONV FROM "
                       "Tab_cli c WHERE c.ID = :C"),
        {{QStringLiteral("C"), cliente}});
    const bool trovato = c.next();
    const double sconto = trovato ? c.value(QStringLiteral("SD")).toDouble() : 0.0;
    // A zero discount does not clear the SCONTO already in the header.
    if (sconto != 0)
        testata.setValue(QStringLiteral("SCONTO"), sconto);
    const QString rapporto = trovato ? c.value(QStringLiteral("RAPPORTO")).toString() : QString();
    // Without a customer row or a RAPPORTO no IMPBADGE is written, but the badge, customer and
    // expiry set above stay.
    if (rapporto.isEmpty())
        return {};
    const double dovuto = testata.value(QStringLiteral("IMPORTONETTO")).toDouble();
    // A customer whose RAPPORTO equals the venue's RAPPCONVENZIONATO is not held to an
    // availability: the badge's own IMPORTO is paid, or the whole amount due when that is 0.
    if (rapporto == c.value(QStringLiteral("CONV")).toString()) {
        const double importo = b.value(QStringLiteral("IMPORTO")).toDouble();
        testata.setValue(QStringLiteral("IMPBADGE"), importo != 0 ? importo : dovuto);
        return {};
    }
    const double disponibilita = c.value(QStringLiteral("LIQUIDITA")).toDouble()
        + c.value(QStringLiteral("FIDO")).toDouble();
    // With 30 due, LIQUIDITA 10 and FIDO 5, the availability is 15: IMPBADGE becomes 15 and a
    // message is returned. The message does not stop the payment.
    testata.setValue(QStringLiteral("IMPBADGE"), ImportoDisponibile(dovuto, disponibilita));
    if (dovuto <= disponibilita)
        return {};
    const QString nome = c.value(QStringLiteral("RAGIONESOCIALE")).toString();
    if (disponibilita != 0)
        return QStringLiteral("Il cliente ") + nome + QStringLiteral("\n\r")
            + QStringLiteral("con il pagamento di € ") + QLocale().toString(dovuto, 'f', 2)
            + QStringLiteral(" esaurisce la disponibilità");
    return QStringLiteral("Disponibilità esaurita per il cliente \n\r") + nome;
}

std::optional<TDmBadge::Titolare> TDmBadge::UsatoOggi(int numero, const QDate &oggi) const
{
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT b.NOME AS NOME, b.DD_ULTIMASTRISCIATA AS ULTIMA, "
                       "c.DESCRIZIONE AS DESCRIZIONE, c.FT_STRISCIATAGG AS FT FROM Badge b, "
                       "Tab_cli c WHERE b.BADGE = :B AND c.ID = b.CLIENTE"),
        {{QStringLiteral("B"), numero}});
    // A badge whose customer is not in Tab_cli gives no row and counts as not used. A null swipe
    // date becomes an invalid QDate, which differs from a valid oggi.
    if (!q.next() || q.value(QStringLiteral("FT")).toString() != QLatin1String("S")
        || q.value(QStringLiteral("ULTIMA")).toDate() != oggi)
        return std::nullopt;
    return Titolare {q.value(QStringLiteral("NOME")).toString(),
        q.value(QStringLiteral("DESCRIZIONE")).toString()};
}

QString TDmBadge::ElencoRicerca()
{
    return QStringLiteral("SELECT BADGE, NOME, UPPER(NOME) AS RICERCA_NOME FROM Badge");
}

QList<QPair<int, QString>> TDmBadge::DitteTicket() const
{
    QList<QPair<int, QString>> ditte;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT ID, DESCRIZIONE FROM Tab_tick ORDER BY ID"));
    while (q.next())
        ditte.append({q.value(QStringLiteral("ID")).toInt(),
            q.value(QStringLiteral("DESCRIZIONE")).toString()});
    return ditte;
}
