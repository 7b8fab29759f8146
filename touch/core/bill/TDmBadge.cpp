/*
 * Turns the text of the badge dialog into a badge number, checks that badge against the customer
 * data and fills a ContoBadge with customer, expiry, discount and amount. Conferma drives it:
 * NumeroBadge extracts the number, by the prefix or the structure rule for a swiped card, and
 * controlloCredito may then lower the amount to the credit left. Messages go out through the
 * callback and into the log line that ends up in b. The settings are copied, but the data module
 * is held by reference and must outlive this object.
 */
#include "TDmBadge.h"

#include "ContoImporti.h"
#include "Database.h"
#include "SqlHelpers.h"
#include "SystemClock.h"
#include "TDmTouchTables.h"

#include <QLocale>
#include <QSqlQuery>
#include <algorithm>

using namespace ContoImporti;

Database *TDmBadge::cuvo() const
{
    return m_dm.databases().cuvo;
}

TDmBadge::TDmBadge(TDmTouchTables &dm, const ContoSettings &settings,
    std::function<ModalResult(TouchMessageKind, const QString &)> messaggio)
    : m_dm(dm)
    , m_settings(settings)
    , m_messaggio(std::move(messaggio))
{
}

int TDmBadge::NumeroBadge(
    const QString &testo, bool testoCambiato, bool tastieraUsata, TBadgeLog &log)
{
    // Typed, unchanged or empty text skips the card rules; otherwise a number keyed on the pad
    // would be refused for lacking the prefix.
    if (!testoCambiato || testo.isEmpty() || tastieraUsata)
        return SqlHelpers::interoTesto(testo);
    // From the card reader: its start and end characters, then the venue's rule.
    QString letto = testo;
    // Each mark comes off only when it is configured and present, so a reader that sends none
    // passes through unchanged. This must come before the rules below, which count characters from
    // the start of the text.
    const QString inizio = m_settings.startCharControl;
    const QString fine = m_settings.endCharControl;
    if (!inizio.isEmpty() && letto.startsWith(inizio))
        letto.remove(0, inizio.size());
    if (!fine.isEmpty() && letto.endsWith(fine))
        letto.chop(fine.size());
    return m_settings.strutturaFromArchivi ? regolaStruttura(letto, log)
                                           : regolaPrefisso(letto, log);
}

// Returns 0, which Conferma takes as no badge, and leaves a message in the log as the sign of a
// refusal.
int TDmBadge::nonRiconosciuto(const QString &testo, TBadgeLog &log)
{
    log.badge = SqlHelpers::interoTesto(testo);
    log.messaggio = QStringLiteral("Badge non riconosciuto");
    m_messaggio(TouchMessageKind::Errore,
        QStringLiteral("\n\r") + QStringLiteral("Badge non riconosciuto"));
    return 0;
}

// The venue's three-character badge prefix (Cliente CODICEBADGE) before the number.
int TDmBadge::regolaPrefisso(QString testo, TBadgeLog &log)
{
    // The cut comes before the prefix is removed, so numeroChar counts the prefix too: 8 leaves
    // three prefix characters and five of the number. With 0 or less nothing is cut.
    if (m_settings.numeroChar > 0)
        testo = testo.left(m_settings.numeroChar);
    if (testo.left(3) != m_dm.GetCodiceBadge())
        return nonRiconosciuto(testo, log);
    return SqlHelpers::interoTesto(testo.mid(3));
}

// The badge structures of Tab_Badge: a plant code at its place, then the badge digits.
int TDmBadge::regolaStruttura(const QString &testo, TBadgeLog &log)
{
    QSqlQuery q = m_dm.databases().cuvo->exec(
        QStringLiteral("SELECT ID, NR_IMPIANTO, NR_POS_IMPIANTO, NR_BADGE, NR_POS_BADGE FROM "
                       "Tab_Badge ORDER BY ID"));
    while (q.next()) {
        // Stored positions count from 1 and mid() from 0, hence the -1. With position 3 and length
        // 2, the text 0012000457 gives 12, which is compared as text with the row's ID.
        const QString impianto = testo.mid(q.value(QStringLiteral("NR_POS_IMPIANTO")).toInt() - 1,
            q.value(QStringLiteral("NR_IMPIANTO")).toInt());
        if (impianto != q.value(QStringLiteral("ID")).toString())
            continue;
        // The plant code stays in front of the number: in the same example, badge position 5 and
        // length 6 give 000457, and 12000457 is converted. The first matching row in ID order
        // wins.
        return SqlHelpers::interoTesto(impianto
            + testo.mid(q.value(QStringLiteral("NR_POS_BADGE")).toInt() - 1,
                q.value(QStringLiteral("NR_BADGE")).toInt()));
    }
    return nonRiconosciuto(testo, log);
}

long double TDmBadge::controlloCredito(int cliente, long double netto, TBadgeLog &log)
{
    double disponibile = 0;
    QString nome;
    m_dm.GetDisponibilitaCliente(disponibile, nome, cliente);
    // Compared in cents, so a binary remainder in either amount cannot make a sufficient credit
    // look short.
    if (Cent(netto) <= Cent(disponibile))
        return netto;
    QString testo;
    if (Cent(disponibile) != 0)
        testo = QStringLiteral("Il cliente ") + nome + QStringLiteral("\n\r")
            + QStringLiteral("con il pagamento di € ") + QLocale().toString(double(netto), 'f', 2)
            + QStringLiteral(" esaurisce la disponibilità");
    else
        testo = QStringLiteral("Disponibilità esaurita per il cliente \n\r") + nome;
    log.messaggio = testo;
    m_messaggio(TouchMessageKind::Informazione, testo);
    // The badge pays only what is available: with a net of 30 and 20 available it returns 20 after
    // the notice. The log message is set even though the badge is accepted.
    return Euro(Cent(disponibile));
}

void TDmBadge::Conferma(const QString &testo, bool testoCambiato, bool tastieraUsata, ContoBadge &b)
{
    TBadgeLog log;
    const int numero = NumeroBadge(testo, testoCambiato, tastieraUsata, log);
    // On a refusal nonRiconosciuto has already logged the number it read; writing numero here
    // would replace it with 0.
    if (log.messaggio.isEmpty())
        log.badge = numero;
    b.log = log;
    // A 0 empties the badge values in b, while the two refusals further down return before
    // touching them and change only the log.
    if (numero == 0) {
        b.cliente = 0;
        b.numero = 0;
        b.scadenza = QDateTime();
        b.sconto = 0;
        b.importoBadge = 0;
        b.importoScontato = 0;
        return;
    }
    int cliente = 0;
    QDate scadenza;
    double credito = 0;
    if (!m_dm.GetDatiBadge(cliente, scadenza, numero, credito)) {
        b.log.messaggio = QStringLiteral("Badge nr. %1 non presente in anagrafica").arg(numero);
        m_messaggio(TouchMessageKind::Errore, b.log.messaggio);
        return;
    }
    // The card is good through its whole expiry day: one expiring on 31 May is refused from
    // midnight on 1 June. An expiry date equal to the one already in b passes even when it is
    // over, so a bill's own badge can be confirmed again.
    if (scadenza.isValid() && SystemClock::now() >= QDateTime(scadenza.addDays(1), QTime(0, 0))
        && scadenza != b.scadenza.date()) {
        b.log.messaggio = QStringLiteral("Badge nr. %1 scaduto il %2")
                              .arg(numero)
                              .arg(scadenza.toString(QStringLiteral("dd/MM/yyyy")));
        m_messaggio(TouchMessageKind::Errore, b.log.messaggio);
        return;
    }
    b.numero = numero;
    b.cliente = cliente;
    b.scadenza = scadenza.isValid() ? QDateTime(scadenza, QTime(0, 0)) : QDateTime();
    double percentuale = 0;
    double importo = 0;
    m_dm.GetScontoCliente(cliente, percentuale, importo);
    // A customer without a percentage leaves the discount already in b as it was.
    if (percentuale != 0)
        b.sconto = percentuale;
    const QString rapporto = m_dm.GetRapportoCliente(cliente);
    if (rapporto.isEmpty())
        return;
    // An empty rapporto has already returned with importoBadge unchanged. One that differs from
    // GetRappConvenzionato() is held to the available credit. The matching one uses the credit
    // from GetDatiBadge, or the whole net when that is 0: with a net of 40, a credit of 25 gives
    // 25 and a credit of 0 gives 40.
    if (rapporto != m_dm.GetRappConvenzionato())
        b.importoBadge = controlloCredito(cliente, b.netto, b.log);
    else
        b.importoBadge = credito != 0 ? Euro(Cent(credito)) : b.netto;
}
