// The bill window's badge and voucher payments and the customer terms behind them.
#include "ContoImporti.h"
#include "ProgramFolder.h"
#include "SystemClock.h"
#include "TDmConto.h"
#include "TDmRegistraVendita.h"
#include "TDmTouchTables.h"
#include "Table.h"
#include "UtilsCurrency.h"

#include <QDir>
#include <QFile>

using namespace ContoImporti;

namespace {

// Turns the plain field names below into the QString that Table::value is given.
QString s(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

// Without terms of the customer's own, perBuono decides: true gives 0, so that a discount left by
// another voucher customer goes away, while false keeps the discount already on the bill.
long double TDmConto::GetScontoDocumento(int cliente, bool perBuono)
{
    // The lookup has to come before the reads from TtClienti(), which take the terms of the
    // customer found.
    if (!m_dm.FindCliente(cliente))
        return 0;
    Table &t = m_dm.TtClienti();
    const double percentuale = t.value(s("SCONTO_DOCUMENTO")).toDouble();
    const double importo = t.value(s("SCONTO_DOC_IMP")).toDouble();
    if (percentuale == 0 && !(importo > 0))
        return perBuono ? 0 : m_conto.IMPORTOSCONTATO;
    // A fixed amount wins over a percentage: with both 5.00 and 10% on the customer, the discount
    // is 5.00.
    if (importo > 0)
        return UtilsCurrency::RoundCurrency(importo);
    // On the bill before any discount, so that asking again gives the same discount.
    const long double base = Euro(Cent(m_conto.IMPORTO) + Cent(m_conto.MAGGIORAZIONEIMP));
    // For 100.00 plus a surcharge of 5.00 the percentage applies to 105.00, whatever discount the
    // bill already has.
    return Percentuale(base, percentuale);
}

// The result depends on the net, the badge and the tickets as they stand, so callers bring the net
// and the badge payment up to date first.
long double TDmConto::GetImportoBuono(int cliente)
{
    if (!m_dm.FindCliente(cliente))
        return 0;
    Table &t = m_dm.TtClienti();
    // What the badge and the tickets leave uncovered: 30.00 less 10.00 and 5.00 is 15.00. Cash and
    // card are left out.
    const long double rimanente
        = Euro(Cent(m_conto.IMPORTONETTO) - Cent(m_conto.IMPBADGE) - Cent(m_conto.IMPTICKET));
    const QVariant buono = t.value(s("IM_BUONO"));
    const long double imBuono = Euro(Cent(buono.toDouble()));
    // A customer with no voucher amount, or with a zero one, pays the whole remainder.
    if (buono.isNull() || imBuono == 0)
        return rimanente;
    // With 15.00 left and a voucher of 20.00, the flag "S" gives the full 20.00 and any other
    // value gives 15.00. A voucher of 12.00 stays 12.00.
    if (imBuono > rimanente)
        return t.value(s("FL_TUTTOBADGE")).toString() == QLatin1String("S") ? imBuono : rimanente;
    return imBuono;
}

// After a discount: the badge and the voucher pay again for the new net.
void TDmConto::RicalcolaBadgeBuono()
{
    // Zero means that the payments still equal the net plus the change. If a badge paid 30.00 and
    // a discount brings the net to 27.00, the difference is -3.00 and the shares are set again.
    const qint64 scarto = Cent(m_conto.IMPORTONETTO) + Cent(m_conto.RESTO)
        - (Cent(m_conto.IMPBADGE) + Cent(m_conto.IMPBUONO) + Cent(m_conto.IMPTICKET)
            + Cent(m_conto.IMPCONTANTI) + Cent(m_conto.IMPCARTACREDITO));
    if (scarto == 0)
        return;
    if (m_conto.NUMEROBADGE != 0) {
        int cliente = 0;
        QDate scadenza;
        double importoBadge = 0;
        m_dm.GetDatiBadge(cliente, scadenza, m_conto.NUMEROBADGE, importoBadge);
        const QString rapporto = m_dm.GetRapportoCliente(cliente);
        const QString convenzionato = m_dm.GetRappConvenzionato();
        if (!rapporto.isEmpty() && rapporto != convenzionato) {
            double disponibile = 0;
            QString nome;
            // The badge pays no more than the customer has available: a net of 27.00 with 20.00
            // available gives 20.00. If the availability can't be read, the old badge amount
            // stays.
            if (m_dm.GetDisponibilitaCliente(disponibile, nome, cliente))
                m_conto.IMPBADGE = Euro(std::min(Cent(m_conto.IMPORTONETTO), Cent(disponibile)));
        } else if (rapporto == convenzionato) {
            // Here the badge's own amount is used, and the whole net when that amount is zero.
            m_conto.IMPBADGE = importoBadge != 0 ? Euro(Cent(importoBadge)) : m_conto.IMPORTONETTO;
        }
    }
    // Must follow the badge, because GetImportoBuono subtracts the badge payment just set.
    if (m_conto.CLIENTEBUONO != 0)
        m_conto.IMPBUONO = GetImportoBuono(m_conto.CLIENTEBUONO);
}

void TDmConto::BtnBadgeClick()
{
    if (StampaInCorso())
        return;
    m_logBadge = TBadgeLog();
    // The dialog edits this separate record, and its values are copied to the bill only after OK.
    ContoBadge b;
    b.cliente = m_conto.CLIENTEBADGE;
    b.numero = m_conto.NUMEROBADGE;
    b.scadenza = m_conto.DATASCADENZABADGE;
    b.netto = m_conto.IMPORTONETTO;
    b.importoScontato = m_conto.IMPORTOSCONTATO;
    b.sconto = m_conto.SCONTO;
    b.importoBadge = m_conto.IMPBADGE;
    b.offriRipeti = m_apertura.offriRipetiBadge;
    b.ripeti = m_apertura.ripetiBadge;
    b.etichetta = QStringLiteral("Numero Badge:");
    b.titolo = QStringLiteral("Badge");
    // Kept for the comparison further down: the set menu is loaded only for a different badge, so
    // confirming the same badge again does not add the menu twice.
    const int numeroPrima = m_conto.NUMEROBADGE;
    const ModalResult esito = m_ui.ShowBadge(b);
    // Taken over before the result is tested, so LogBadge() also holds what a cancelled dialog
    // recorded. The line in the log file is written only after OK.
    m_logBadge = b.log;
    if (esito != mrOk)
        return;
    m_conto.CLIENTEBADGE = b.cliente;
    m_conto.NUMEROBADGE = b.numero;
    m_conto.DATASCADENZABADGE = b.scadenza;
    m_conto.IMPORTONETTO = Euro(Cent(b.netto));
    m_conto.IMPORTOSCONTATO = Euro(Cent(b.importoScontato));
    m_conto.SCONTO = b.sconto;
    m_conto.IMPBADGE = Euro(Cent(b.importoBadge));
    m_apertura.ripetiBadge = b.ripeti;

    // A badge with a set menu of its own brings the menu into the order.
    const QString menu
        = m_conto.NUMEROBADGE != 0 ? m_dm.GetMenuBadge(m_conto.NUMEROBADGE) : QString();
    // An empty menu code and "0" both mean that the badge brings no menu.
    if (!menu.isEmpty() && menu != QLatin1String("0") && m_conto.NUMEROBADGE != numeroPrima) {
        m_dm.CaricaMenu(menu, QStringLiteral("N"), false, m_apertura.tipoConto, 0);
        if (m_apertura.totale) {
            // Read after the menu was loaded, so that the new rows are counted. Without the totale
            // hook the amounts stay as the dialog left them.
            m_conto.IMPORTO = Euro(Cent(m_apertura.totale()));
            m_conto.IMPORTONETTO = m_conto.IMPORTO;
        }
    }
    // Runs before the log fields are filled, so that the logged amount includes what the hook
    // changes on the bill.
    if (m_apertura.ricalcolaBadge)
        m_apertura.ricalcolaBadge(m_conto);

    m_logBadge.importo = m_conto.IMPBADGE;
    // A bill without a number yet is logged under the next one: if the last is 1204, the line says
    // 1205.
    m_logBadge.operazione
        = m_conto.PROGRESSIVO > 0 ? m_conto.PROGRESSIVO : m_registra.GetUltimoProgressivo() + 1;
    // True means that the window has already been told to close, so the amounts are not refreshed.
    // The log line below is written in both cases.
    if (!ControllaStrisciata()) {
        // Also for a badge taken off the bill: its discount and payment are gone.
        CalcolaNetto();
        m_scontoVisualizzato = m_conto.IMPORTOSCONTATO;
        RicalcolaPagamenti(true);
    }
    m_apertura.modificato = true;
    scriviLogBadge();
}

bool TDmConto::ControllaStrisciata()
{
    const int badge = m_conto.NUMEROBADGE;
    // The early returns let the badge through without a question: no customer behind it, no swipe
    // found, a customer without the "S" flag, or a last swipe on another day.
    if (m_dm.GetClienteBadge(badge) == 0)
        return false;
    int cliente = 0;
    QDate ultima;
    QString nome;
    if (!m_dm.GetStrisciataBadge(cliente, ultima, badge, nome))
        return false;
    if (m_dm.GetStrisciataGgCliente(cliente) != QLatin1String("S")
        || ultima != SystemClock::today())
        return false;
    QString testo;
    if (!nome.isEmpty())
        testo = QStringLiteral("Dip: ") + nome + QLatin1Char(' ');
    testo += QStringLiteral("Ditta: ") + m_dm.GetDescrizioneCliente(cliente)
        + QStringLiteral(" Badge: ") + QString::number(badge) + QStringLiteral(" già usato")
        + QStringLiteral("\n\r") + QStringLiteral("Premere OK per continuare");
    // Two answers are needed to cancel: OK here leads to the second question, and only OK there
    // makes the method return true. Any other answer keeps the badge on the bill.
    if (m_ui.Messaggio(TouchMessageKind::Avvertimento, testo) != mrOk) {
        m_logBadge.messaggio = testo + QStringLiteral(" [NO]");
        return false;
    }
    const bool annulla = m_ui.Messaggio(TouchMessageKind::Conferma,
                             QStringLiteral("Confermi l'annullamento completo dell'operazione? "))
        == mrOk;
    m_logBadge.messaggio = testo + (annulla ? QStringLiteral(" [SI]") : QStringLiteral(" [NO]"));
    if (annulla) {
        // Set before esci, because the window ends with mrOk as after a real close. Chiuso() stays
        // false, and this flag is what tells the two endings apart.
        m_annullaOperazione = true;
        esci(mrOk);
    }
    return annulla;
}

// One line of TessarinoBadge.log in the program folder for every badge read.
void TDmConto::scriviLogBadge()
{
    const QString folder = ProgramFolder::path();
    QFile file(ProgramFolder::findFile(folder, QStringLiteral("TessarinoBadge.log")));
    // A log that can't be opened is skipped silently, so that it does not hold up the payment.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QDateTime now = SystemClock::now();
    // The amount is cast because %6.2f expects a double, and passing a long double through the
    // variable arguments would be undefined behaviour.
    const QString riga = now.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
        + now.toString(QStringLiteral("HH:mm:ss"))
        + QString::asprintf(" n.Badge: %6d, Importo: %6.2f, n.Op.: %6d, Messaggio: ",
            m_logBadge.badge, double(m_logBadge.importo), m_logBadge.operazione)
        + m_logBadge.messaggio;
    file.write(riga.toUtf8() + "\r\n");
}

void TDmConto::BtnBuonoClick()
{
    if (StampaInCorso())
        return;
    int cliente = m_conto.CLIENTEBUONO;
    if (m_ui.CercaCliente(cliente) != mrOk)
        return;
    m_apertura.modificato = true;
    const int clienteBuono = m_settings.clienteBuono;
    // This branch leaves the discount and the net alone, unlike the branch for other customers.
    if (clienteBuono != 0 && cliente == clienteBuono) {
        // The venue's own voucher: its amount is typed.
        long double importo = m_conto.IMPBUONO;
        if (m_ui.ShowContanti(importo, QStringLiteral("Buono"), QStringLiteral("ImportoBuono: "),
                m_conto.IMPORTONETTO)
            != mrOk)
            return;
        m_conto.IMPBUONO = Euro(Cent(importo));
        m_conto.CLIENTEBUONO = clienteBuono;
        RicalcolaPagamenti(true);
        return;
    }
    // Choosing the same customer again leaves the bill's amounts unchanged.
    if (cliente == m_conto.CLIENTEBUONO)
        return;
    m_conto.CLIENTEBUONO = cliente;
    if (cliente != 0) {
        // The order matters: the discount changes the net, and the voucher amount is worked out
        // from that net.
        m_conto.IMPORTOSCONTATO = GetScontoDocumento(cliente, true);
        CalcolaNetto();
        m_conto.IMPBUONO = GetImportoBuono(cliente);
    } else {
        // Customer 0 takes the voucher off, together with the discount, so the net has to be
        // worked out again.
        m_conto.IMPBUONO = 0;
        m_conto.IMPORTOSCONTATO = 0;
        CalcolaNetto();
    }
    m_scontoVisualizzato = m_conto.IMPORTOSCONTATO;
    RicalcolaPagamenti(true);
}
