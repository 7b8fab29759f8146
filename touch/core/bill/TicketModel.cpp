/*
 * Reads the meal-ticket issuers and keeps a bill's ticket rows and the dialog's four buttons in
 * step while values are typed. The constructor copies the occupied rows onto the buttons; Conferma
 * then writes a changed value to its button and row and refreshes the total that DaPagare reads. A
 * row whose issuer is 0 counts as free, so a current issuer has to be set before a value is
 * confirmed.
 */
#include "TicketModel.h"

#include "ContoImporti.h"
#include "Database.h"
#include "UtilsNumber.h"

#include <QLocale>
#include <QSqlQuery>

using namespace ContoImporti;

QList<DittaTicket> LeggiDitteTicket(Database &cuvo)
{
    QString campi;
    for (int n = 1; n <= 10; ++n)
        campi += QStringLiteral(", IMPORTO%1").arg(n);
    QSqlQuery q = cuvo.exec(QStringLiteral("SELECT ID, DESCRIZIONE") + campi
        + QStringLiteral(" FROM Tab_tick ORDER BY ID"));
    QList<DittaTicket> ditte;
    while (q.next()) {
        DittaTicket d;
        d.id = q.value(QStringLiteral("ID")).toInt();
        d.descrizione = q.value(QStringLiteral("DESCRIZIONE")).toString();
        for (int n = 0; n < 10; ++n) {
            const QVariant taglio = q.value(QStringLiteral("IMPORTO%1").arg(n + 1));
            // NULL columns are skipped, so a position in tagli need not match the column number:
            // with only IMPORTO1 and IMPORTO3 set, the second entry is IMPORTO3.
            if (!taglio.isNull())
                d.tagli << Euro(Cent(taglio.toDouble()));
        }
        ditte << d;
    }
    return ditte;
}

ETicket::ETicket(const QString &message)
    : RefusedError(message)
{
}

TicketModel::TicketModel(const ContoTicket &ticket, long double netto, int clienteBuono)
    : m_ticket(ticket)
    , m_netto(netto)
    , m_clienteBuono(clienteBuono)
{
    int k = 0;
    for (int r = 0; r < 4 && k < 4; ++r) {
        // Free rows are skipped without using up a button, so button and row positions can differ;
        // riga, counted from 1, keeps the link.
        if (m_ticket.ditta[r] == 0)
            continue;
        m_dettagli[k] = {m_ticket.ditta[r], m_ticket.valore[r], m_ticket.numero[r], r + 1};
        ++k;
    }
}

void TicketModel::SelezionaDettaglio(int k)
{
    m_selezionato = k;
    if (k >= 0 && m_dettagli[k].ditta != 0)
        m_ditta = m_dettagli[k].ditta;
}

long double TicketModel::SubtotaleDitta() const
{
    qint64 totale = 0;
    for (const Dettaglio &d : m_dettagli)
        if (d.ditta == m_ditta)
            totale += Cent(d.valore) * d.numero;
    return Euro(totale);
}

long double TicketModel::DaPagare() const
{
    const qint64 resto = Cent(m_netto) - (Cent(m_ticket.totale) + Cent(m_ticket.importoBuono));
    return resto > 0 ? Euro(resto) : 0;
}

void TicketModel::ricalcolaTotale()
{
    qint64 totale = 0;
    for (int r = 0; r < 4; ++r)
        totale += Cent(m_ticket.valore[r]) * m_ticket.numero[r];
    m_ticket.totale = Euro(totale);
}

void TicketModel::Conferma(const QString &taglio, int quantita)
{
    const ETicket troppi(
        QStringLiteral("ATTENZIONE!!! Superato il nr. massimo di tagli diversi ammessi = %1")
            .arg(4));
    long double valore = Euro(Cent(StrToFloatDefault(taglio, 0.0)));
    // A value of zero or less forces the count to 0, and a count of 0 forces the value to 0, so
    // either both are zero or neither is.
    const int numero = valore > 0 ? quantita : 0;
    if (numero == 0)
        valore = 0;

    // The selection lasts for one confirmation, even a refused one; without a new selection the
    // next value goes to the first empty button.
    int k = m_selezionato;
    m_selezionato = -1;
    if (k < 0) {
        for (int i = 0; i < 4 && k < 0; ++i)
            if (m_dettagli[i].valore == 0 && m_dettagli[i].numero == 0)
                k = i;
    }
    const auto rigaLibera = [this] {
        for (int r = 0; r < 4; ++r)
            if (m_ticket.ditta[r] == 0)
                return r;
        return -1;
    };
    if (k < 0) {
        // Every detail button holds a value: one more value has no row.
        if (valore != 0 && rigaLibera() < 0)
            throw troppi;
        return;
    }
    Dettaglio &d = m_dettagli[k];
    if (Cent(valore) != Cent(d.valore) || numero != d.numero) {
        // A button that already has a row overwrites it in place, so changing its value needs no
        // free row; a zero pair clears the row and unlinks it.
        if (d.riga != 0) {
            const int r = d.riga - 1;
            if (valore != 0 || numero != 0) {
                m_ticket.ditta[r] = m_ditta;
                m_ticket.valore[r] = valore;
                m_ticket.numero[r] = numero;
            } else {
                m_ticket.ditta[r] = 0;
                m_ticket.valore[r] = 0;
                m_ticket.numero[r] = 0;
                d.riga = 0;
            }
        } else if (valore != 0 && numero != 0) {
            const int r = rigaLibera();
            if (r < 0)
                throw troppi;
            m_ticket.ditta[r] = m_ditta;
            m_ticket.valore[r] = valore;
            m_ticket.numero[r] = numero;
            d.riga = r + 1;
        }
        ricalcolaTotale();
    }
    d.valore = valore;
    d.numero = numero;
    d.ditta = m_ditta;
}

void TicketModel::ConfermaBuono(const QString &importo)
{
    bool ok = false;
    // The default locale decides the decimal sign: under Italian, "10,50" reads as 10.50.
    const double valore = QLocale().toDouble(importo.trimmed(), &ok);
    if (!ok)
        throw ETicket(QStringLiteral("'%1' non è un importo valido").arg(importo));
    m_ticket.clienteBuono = m_clienteBuono;
    m_ticket.importoBuono = Euro(Cent(valore));
}
