/*
 * Turns a registered sale into output: StampaDocumento picks the route, LeggiVendita fills a
 * ReceiptSale, and a builder converts it into TScontrino pieces for the fiscal window, while the
 * other printers mostly get just the sale number. Fiscal receipts with a pending list take a
 * longer path: stampaSospesi walks the list, stampaSospeso hands each one over, and on driver 8
 * jobTerminato closes it later from the window's callback. m_scontrinoInCorso keeps a pending pass
 * from starting inside another print, m_inviati times the jobs handed over, and m_rinunciati holds
 * those given up. A timer asks the printer for an answer while receipts wait.
 */
#include "TDmStampaDocumento.h"

#include "EventWait.h"
#include "OperationError.h"
#include "ReceiptCommandLines.h"
#include "ReceiptSettings.h"
#include "TDmDisplayCliente.h"
#include "TDmScontriniSospesi.h"
#include "TDmScontrinoFile.h"
#include "TScontrino.h"
#include "UtilsCurrency.h"

#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <cmath>
#include <stdexcept>

namespace {

// Payment amounts pass through here before they are compared with zero or with each other, so
// those tests work on currency-rounded values and not on raw sums.
double arrotonda(double v)
{
    return static_cast<double>(UtilsCurrency::RoundCurrency(v));
}
QString due(double v)
{
    return UtilsCurrency::CurrencyToStr(v);
}

// The label with the amount text ending at column width.
QString destra(const QString &etichetta, const QString &importo, int larghezza)
{
    // With 32 columns and a 5-character amount the label gets 27; one of 27 or more is cut to 26,
    // so a blank always parts it from the amount. An amount as wide as the line leaves no label,
    // and the line runs one column over.
    const int spazio = std::max(1, larghezza - static_cast<int>(importo.size()));
    QString l = etichetta;
    if (l.size() >= spazio)
        l = l.left(spazio - 1);
    return l.leftJustified(spazio, QLatin1Char(' ')) + importo;
}

QString quantita(double q)
{
    // A whole quantity loses its decimals, 2.0 giving "2"; fractions such as 0.5 go through the
    // shared quantity format.
    if (q == std::floor(q))
        return QString::number(static_cast<long long>(q));
    return ReceiptLines::TestoQuantita(q);
}

QString testoBadge(const ReceiptCustomer &c)
{
    // A number of zero or less means no badge and gives an empty text; badge 15 without a name
    // gives "15", with the name Bar "15 - Bar".
    if (c.numeroBadge <= 0)
        return {};
    QString t = QString::number(c.numeroBadge);
    if (!c.nomeBadge.isEmpty())
        t += QStringLiteral(" - ") + c.nomeBadge;
    return t;
}

QString notaCliente(const ReceiptCustomer &c)
{
    // Only voucher or badge customers carry a note; for the others the nota field is ignored.
    if (c.tipo != ReceiptCustomer::Tipo::BuonoOBadge)
        return {};
    if (c.nota == ReceiptCustomer::Nota::Fattura)
        return QStringLiteral("Seguira' fattura");
    if (c.nota == ReceiptCustomer::Nota::Credito)
        return QStringLiteral("Cred.Residuo  ") + ReceiptLines::TestoMigliaia(c.credito);
    return {};
}

// The pieces of the non-fiscal bill, in w columns: its sale lines (true when one is a
// sale with an amount), the customer block, the totals and the points.
bool righeContoNonFiscale(const ReceiptSale &v, int w, TScontrino &sc)
{
    bool rigaVendita = false;
    for (const ReceiptRow &r : v.righe) {
        const double importo = r.prezzoUnitario * r.qtaOrdinata;
        // The small threshold keeps a floating-point remainder from counting as a price. Three
        // pieces at 2.50 give a "3 x" line with the unit price, then the description, indented by
        // one blank, with 7.50.
        if (importo > 0.000001) {
            QString inizio;
            if (r.qtaOrdinata != 1) {
                sc.SetRigaLibera(
                    QStringLiteral("%1 x  %2").arg(quantita(r.qtaOrdinata), due(r.prezzoUnitario)));
                inizio = QStringLiteral(" ");
            }
            sc.SetRigaLibera(destra(inizio + r.descrizione, due(importo), w));
            // The item's amount leaves the variants out, so each gets its own line, multiplied by
            // the quantity: 0.50 on three pieces prints 1.50.
            for (const ReceiptVariant &va : r.varianti)
                sc.SetRigaLibera(destra(
                    QStringLiteral("   ") + va.descrizione, due(va.prezzo * r.qtaOrdinata), w));
            rigaVendita = true;
        } else if (r.qtaOrdinata > 0) {
            // A row without a price of its own appears only when its variants add up to more than
            // zero; otherwise it leaves no line and does not count as a sale.
            double s = 0;
            for (const ReceiptVariant &va : r.varianti)
                s += va.prezzo;
            if (s > 0) {
                sc.SetRigaLibera(destra(QStringLiteral("  ") + r.descrizione, due(s), w));
                rigaVendita = true;
            }
        } else if (r.qtaOrdinata < 0) {
            // The heading is centred by hand: in 32 columns, 16 less half of the 6 letters leaves
            // 13 blanks before it. The max keeps a very narrow width from asking for a negative
            // count.
            const QString storno = QStringLiteral("STORNO");
            sc.SetRigaLibera(
                QString(std::max(0, w / 2 - static_cast<int>(storno.size()) / 2), QLatin1Char(' '))
                    + storno,
                8);
            QString inizio;
            // The minus sign moves from the quantity to the price: -2 pieces at 3.00 print as "2
            // x" with -3.00, then -6.00 on the description line. rigaVendita stays as it was, so a
            // bill of reversals alone reports no sale line.
            if (std::fabs(r.qtaOrdinata) != 1) {
                sc.SetRigaLibera(
                    QStringLiteral("%1 x  %2")
                        .arg(quantita(std::fabs(r.qtaOrdinata)), due(-r.prezzoUnitario)));
                inizio = QStringLiteral(" ");
            }
            sc.SetRigaLibera(destra(inizio + r.descrizione, due(importo), w));
        }
    }
    return rigaVendita;
}

void clienteContoNonFiscale(const ReceiptCustomer &c, TScontrino &sc)
{
    if (c.tipo == ReceiptCustomer::Tipo::Nessuno)
        return;
    sc.SetRigaLibera(QStringLiteral("_ "));
    sc.SetRigaLibera(c.nome);
    // The badge line needs both the right customer type and a positive number; an Intestatario
    // gets just the name and the tax code.
    if (c.tipo == ReceiptCustomer::Tipo::BuonoOBadge && c.numeroBadge > 0)
        sc.SetRigaLibera(QStringLiteral("BADGE N.: ") + testoBadge(c));
    sc.SetRigaLibera(QStringLiteral("P.IVA: ") + c.codiceFiscale);
    const QString nota = notaCliente(c);
    if (c.tipo == ReceiptCustomer::Tipo::BuonoOBadge && !nota.isEmpty())
        sc.SetRigaLibera(nota);
}

void totaliContoNonFiscale(const ReceiptSale &v, int w, bool rigaVendita, TScontrino &sc)
{
    const double T = arrotonda(v.impTicket), B = arrotonda(v.impBadge), V = arrotonda(v.impBuono);
    const double N = arrotonda(v.importoNetto);
    // Card and cash count as one amount, and a negative sum is shown as zero.
    const double M = std::max(0.0, arrotonda(v.impCartaCredito + v.impContanti));
    const bool altri = T != 0 || B != 0 || V != 0;
    sc.SetRigaLibera(destra(QStringLiteral("TOTALE EURO"), due(N), w), 8);
    if (T > 0)
        sc.SetRigaLibera(destra(QStringLiteral("TICKET"), due(T), w));
    if (B > 0)
        sc.SetRigaLibera(destra(QStringLiteral("BADGE"), due(B), w));
    if (V > 0)
        sc.SetRigaLibera(destra(QStringLiteral("BUONO"), due(V), w));
    // The cash line appears only when no ticket, badge or voucher was used. A total of 20 paid
    // with 20 prints it, 15 plus a 5 ticket does not; with nothing paid it prints zero, provided
    // the bill has a sale line.
    if (M != 0 ? (std::fabs(M - N) < 0.000001 && !altri) : (!altri && rigaVendita))
        sc.SetRigaLibera(destra(QStringLiteral("CONTANTI"), due(M), w));
}

void puntiContoNonFiscale(const ReceiptSale &v, TScontrino &sc)
{
    if (!v.punti)
        return;
    QLocale locale;
    // Drops needless decimals in the locale's own notation: 12.00 becomes 12, 12.50 becomes 12.5
    // and 12.05 stays. The full zero ending has to be tested first, or 12.00 would lose just its
    // last digit.
    const auto p = [&locale](double x) {
        QString t = locale.toString(x, 'f', 2);
        const QString zero = QString(locale.decimalPoint()) + QStringLiteral("00");
        if (t.endsWith(zero))
            t.chop(zero.size());
        else if (t.contains(locale.decimalPoint()) && t.endsWith(QLatin1Char('0')))
            t.chop(1);
        return t;
    };
    sc.SetRigaLibera(QStringLiteral("SALDO PUNTI PREC.: ") + p(v.saldoPuntiPrecedente));
    sc.SetRigaLibera(QStringLiteral("PUNTI ACCUMULATI:  ") + p(v.puntiGuadagnati));
    if (v.puntiSpesi != 0)
        sc.SetRigaLibera(QStringLiteral("PUNTI UTILIZZATI:  ") + p(std::fabs(v.puntiSpesi)));
    // Spent points may come with either sign, and fabs makes them a deduction in both cases: 100
    // before, 10 earned and 30 spent leave 80.
    sc.SetRigaLibera(QStringLiteral("SALDO PUNTI:       ")
        + p(v.saldoPuntiPrecedente + v.puntiGuadagnati - std::fabs(v.puntiSpesi)));
}

} // namespace

TDmStampaDocumento::TDmStampaDocumento(
    TDmScontrinoFile &file, SaleDocumentOutput &output, QObject *parent)
    : QObject(parent)
    , m_file(file)
    , m_output(output)
{
    m_chiedi.setInterval(3000);
    // The timer stops itself at the first tick that finds no window or nothing waiting;
    // seguiSospesi starts it again when needed.
    connect(&m_chiedi, &QTimer::timeout, this, [this] {
        if (m_window && m_sospesi && !m_sospesi->IsEmpty())
            m_window->ChiediRisposta();
        else
            m_chiedi.stop();
    });
}

// Where receipts may already be waiting, call this before SetScontriniSospesi: it is that call
// which starts the asking timer, and it does so only with a window present.
void TDmStampaDocumento::SetFiscalWindow(FiscalReceiptWindow *window)
{
    m_window = window;
    collega();
}

void TDmStampaDocumento::SetScontriniSospesi(TDmScontriniSospesi *sospesi)
{
    m_sospesi = sospesi;
    collega();
    seguiSospesi();
}

void TDmStampaDocumento::collega()
{
    if (!m_window)
        return;
    // The callbacks hold a bare pointer to this object, so the window must not raise them once it
    // is destroyed.
    m_window->OnJobTerminato
        = [this](const QString &nome, int codice) { jobTerminato(nome, codice); };
    // Out of the driver's own notification: the pending receipts go in a pass of their own.
    m_window->OnStampanteRisponde
        = [this] { QTimer::singleShot(0, this, &TDmStampaDocumento::StampaSospesi); };
}

// While receipts wait on driver 8, the printer is asked now and then whether it answers.
void TDmStampaDocumento::seguiSospesi()
{
    // A running timer is left alone, because starting it again would put off its next tick. Other
    // drivers are never asked; their receipts wait for the next pass.
    if (m_window && m_sospesi && !m_sospesi->IsEmpty()
        && m_file.Settings().Driver() == ReceiptDriver::FiscalLayer && !m_chiedi.isActive())
        m_chiedi.start();
}

void TDmStampaDocumento::jobTerminato(const QString &nome, int codice)
{
    if (!m_sospesi)
        return;
    // Forgetting the hand-over time lets a later pass send the same job again at once, without
    // sitting out AttesaFineJobMs.
    m_inviati.remove(nome);
    const int numero = m_sospesi->NumeroDelJob(nome);
    // Zero means that the job belongs to no pending receipt, so there is nothing to mark.
    if (numero == 0)
        return;
    if (codice != 0) {
        // The operator gave the job up: it waits for the next receipt or the next start.
        m_rinunciati.insert(numero);
        return;
    }
    // A failure is told here and not thrown on, since this runs inside the window's notification.
    try {
        m_sospesi->SegnaStampato(numero);
    } catch (const std::exception &e) {
        // Still pending: handed over again, the printer answers that it printed it.
        messaggio(TouchMessageKind::Errore,
            QStringLiteral("Lo scontrino fiscale della vendita nr. %1 è stato stampato, ma la "
                           "vendita non è stata segnata come stampata.\n\rDettaglio: %2")
                .arg(numero)
                .arg(QString::fromUtf8(e.what())));
    }
}

void TDmStampaDocumento::StampaSospesi()
{
    // A receipt being printed or an open transaction makes this return without queuing anything;
    // the receipts stay in the list for a later call.
    if (!m_sospesi || m_sospesi->IsEmpty() || m_scontrinoInCorso || OpenTransactions::count() > 0)
        return;
    m_scontrinoInCorso = true;
    // The guard resets the flag on every way out, exceptions included; a flag left set would block
    // all later passes.
    const auto fine = qScopeGuard([this] { m_scontrinoInCorso = false; });
    stampaSospesi(0);
}

void TDmStampaDocumento::stampaSospesi(int corrente)
{
    // The numbers are copied first because stampaSospeso can take a receipt off the list while the
    // loop runs.
    const QList<int> numeri = m_sospesi->Numeri();
    for (const int numero : numeri) {
        if (numero != corrente && m_rinunciati.contains(numero))
            continue;
        try {
            stampaSospeso(numero);
        } catch (const std::exception &e) {
            // Asking has to start before either exit below, otherwise driver 8 would have no tick
            // to bring the failed receipt back.
            seguiSospesi();
            if (corrente == 0)
                return;
            // The error names the receipt just sold even when an older one failed. With 101 and
            // 102 waiting and 103 new, a failure on 101 ends the pass, leaves all three pending
            // and reports 103.
            throw RefusedError(nonStampato(corrente, e));
        }
    }
    seguiSospesi();
}

// One pending receipt through the driver. Driver 8: the job file keeps its first name;
// its file is made from the sale when there is none (never named, or printed and gone);
// the sale is marked printed by the end of the job. Other drivers: the command file,
// and the mark once it is handed over.
void TDmStampaDocumento::stampaSospeso(int numero)
{
    if (m_file.Settings().Driver() != ReceiptDriver::FiscalLayer) {
        // The minimum interval is waited for before the file and restarted after it. The mark
        // comes last, so a write that throws leaves the receipt pending.
        m_file.AttendiIntervalloMinimo();
        m_file.ScriviFileScontrino(numero);
        m_file.RiavviaIntervalloMinimo();
        m_sospesi->SegnaStampato(numero);
        return;
    }
    // stampaSospesi catches this and either quotes it as the detail of the cashier's message or,
    // in a quiet pass, just stops.
    if (!m_window)
        throw OperationError(QStringLiteral(
            "la finestra dello scontrino fiscale non è attiva ([Generale] VisualizzaScontrino)"));
    QString nome = m_sospesi->NomeJob(numero);
    // A job with the printer is left to end; one whose end does not come (a printer
    // started again has lost its queue) is handed over again: the printer knows it by
    // its name and prints it once.
    if (!nome.isEmpty() && m_window->JobInCorso(nome) && m_inviati.contains(nome)
        && m_inviati.value(nome).elapsed() < AttesaFineJobMs)
        return;
    if (nome.isEmpty())
        nome = m_sospesi->NuovoNomeJob(numero);
    // An existing job file is sent again unchanged; the sale is read only when a file must be
    // made.
    if (!QFileInfo::exists(nome)) {
        ReceiptSale vendita;
        if (!m_file.LeggiVendita(numero, vendita)) {
            // A sale that can no longer be read would come up in every pass, so it is dropped from
            // the list.
            m_sospesi->Rimuovi(numero);
            return;
        }
        TScontrino sc(0);
        RiempiScontrinoFiscale(vendita, sc);
        m_window->ScriviJob(sc, nome);
    }
    m_window->InviaJob(nome);
    // The time starts only after InviaJob returned; a hand-over that throws does not count as
    // sent. Sending again restarts it.
    m_inviati[nome].start();
}

QString TDmStampaDocumento::nonStampato(int numero, const std::exception &e) const
{
    const bool fiscale = m_file.Settings().Driver() == ReceiptDriver::FiscalLayer;
    // The callback's text wins when it is set and gives one; an empty answer falls back on the
    // advice for the driver in use.
    QString verifica = VerificaStampante ? VerificaStampante() : QString();
    if (verifica.isEmpty())
        verifica = fiscale
            ? QStringLiteral("Verificare che la stampante fiscale sia accesa, collegata e con la "
                             "carta.")
            : QStringLiteral("Verificare in Tessarino.ini la sezione [Scontrino] (DriverCassa, "
                             "PathFile) e che la cartella del file dello scontrino esista e sia "
                             "scrivibile.");
    QString testo = QStringLiteral("Lo scontrino fiscale della vendita nr. %1 non è stato "
                                   "stampato.\n\r")
                        .arg(numero)
        + verifica + QStringLiteral("\n\r");
    // The count includes the receipt being reported, so it is worth telling only from two upwards.
    const qsizetype attesa = m_sospesi ? m_sospesi->Numeri().size() : 0;
    if (attesa > 1)
        testo += QStringLiteral("Scontrini fiscali in attesa di stampa: %1.\n\r").arg(attesa);
    testo += fiscale ? QStringLiteral("La vendita è registrata: lo scontrino sarà stampato appena "
                                      "la stampante fiscale risponde.")
                     : QStringLiteral("La vendita è registrata: lo scontrino sarà stampato con il "
                                      "prossimo scontrino o alla prossima apertura del programma.");
    return testo + QStringLiteral("\n\rDettaglio: ") + QString::fromUtf8(e.what());
}

ModalResult TDmStampaDocumento::messaggio(TouchMessageKind kind, const QString &text)
{
    // Without a message box the answer is mrOk, so a question counts as confirmed:
    // StampaDocumentoCom then prints the A4 invoice unasked.
    return ShowMessage ? ShowMessage(kind, text) : mrOk;
}

void TDmStampaDocumento::StampaDocumento(
    int numero, const QString &tipo, bool preConto, double restoBuono, const QString &tipoConto)
{
    const ReceiptSettings &st = m_file.Settings();
    const int d = st.BtnAperturaCassetto();
    if (tipo == QLatin1String("SC") && !preConto) {
        // Set before any output, so that a pass started meanwhile by the printer's answer returns
        // at once.
        m_scontrinoInCorso = true;
        const auto fine = qScopeGuard([this] { m_scontrinoInCorso = false; });
        if (m_sospesi) {
            // The receipts given up earlier are tried again with this one, in sale order.
            m_rinunciati.clear();
            // The sale joins the list before the attempt, so a failure in the next call still
            // leaves it waiting for a later pass. That call throws when the receipt does not go
            // out, and the drawer step below is then skipped.
            m_sospesi->Aggiungi(numero);
            stampaSospesi(numero);
        } else {
            // Without a pending list the receipt gets this one attempt, and nothing is remembered
            // for a retry.
            m_file.AttendiIntervalloMinimo();
            if (st.Driver() == ReceiptDriver::FiscalLayer)
                StampaScontrinoELA(numero);
            else
                m_file.ScriviFileScontrino(numero);
            m_file.RiavviaIntervalloMinimo();
        }
        // Setting 1 acts after register output and setting 2 after the document route further
        // down, so one call opens at most one drawer.
        if (d == 1)
            ApriCassetto(1);
        return;
    }
    // A bill, or a pre-bill of a fiscal sale, goes to the register only when CPInCRF is on;
    // otherwise it falls through to the printers below.
    if ((tipo == QLatin1String("CP") || (tipo == QLatin1String("SC") && preConto))
        && st.CPInCRF()) {
        StampaContoSuRegistratore(numero);
        if (d == 1)
            ApriCassetto(1);
        return;
    }
    StampaDocumentoCom(numero, tipoConto, restoBuono);
    if (d == 2)
        ApriCassetto(2);
    // The printer's pace: the screen stays painted, a touch waits for the pause to end.
    if (PausaDopoDocumentoMs > 0)
        EventWait::forMs(PausaDopoDocumentoMs);
}

void TDmStampaDocumento::RiempiScontrinoFiscale(const ReceiptSale &v, TScontrino &sc) const
{
    // A forced table name takes precedence over the sale's own.
    const QString tavolo = !v.nomeTavoloForzato.isEmpty() ? v.nomeTavoloForzato : v.nomeTavolo;
    sc.SetApertura(QString(), QString(), QString(), QString());
    sc.SetTavolo(tavolo, v.stampaProgressivo ? v.progressivo : 0);
    if (v.importoBuonoArticolo != 0)
        sc.SetArticolo(
            v.descrizioneBuono, static_cast<qint16>(v.repartoBuono), v.importoBuonoArticolo, 1, 0);
    bool rigaVendita = false;
    for (const ReceiptRow &r : v.righe) {
        const double importo = r.prezzoUnitario * r.qtaOrdinata;
        // With stampaSenzaPrezzo, rows at zero take this branch too, so their variants become
        // separate articles.
        if (importo > 0.000001
            || (std::fabs(importo) <= 0.000001 && v.stampaSenzaPrezzo && r.qtaOrdinata > 0)) {
            sc.SetArticolo(
                r.descrizione, static_cast<qint16>(r.reparto), r.prezzoUnitario, r.qtaOrdinata, 0);
            // Variants go out as one piece with the quantity already in the price: 0.50 on three
            // items becomes 1 at 1.50.
            for (const ReceiptVariant &va : r.varianti)
                sc.SetArticolo(va.descrizione, static_cast<qint16>(va.reparto),
                    va.prezzo * r.qtaOrdinata, 1, 0);
            rigaVendita = true;
        } else if (r.qtaOrdinata > 0) {
            // The item takes the price of its variants: with 1.00 and 0.50 on two pieces, one
            // article of quantity 2 at 1.50 goes out and the variants are not listed.
            double s = 0;
            for (const ReceiptVariant &va : r.varianti)
                s += va.prezzo;
            if (s > 0 || v.stampaSenzaPrezzo) {
                sc.SetArticolo(r.descrizione, static_cast<qint16>(r.reparto), s, r.qtaOrdinata, 0);
                rigaVendita = true;
            }
        } else if (r.qtaOrdinata < 0) {
            // A reversal is sent as a positive quantity at a negative price, -2 at 3.00 becoming 2
            // at -3.00. It does not set rigaVendita.
            sc.SetArticolo(r.descrizione, static_cast<qint16>(r.reparto), -r.prezzoUnitario,
                std::fabs(r.qtaOrdinata), 0);
        }
    }
    if (v.importoScontato != 0)
        sc.SetSconto(QString(), v.importoScontato);
    if (v.maggiorazioneImp > 0)
        sc.SetMaggiorazione(QString(), v.maggiorazioneImp);
    const ReceiptCustomer &c = v.cliente;
    if (c.tipo == ReceiptCustomer::Tipo::BuonoOBadge)
        sc.SetCliente(c.nome, testoBadge(c), c.codiceFiscale, notaCliente(c));
    else if (c.tipo == ReceiptCustomer::Tipo::Intestatario)
        sc.SetCliente(c.nome, QString(), c.codiceFiscale, QString());

    sc.SetPagamenti(arrotonda(v.impTicket), arrotonda(v.impBadge), arrotonda(v.impBuono),
        arrotonda(v.importoNetto), std::max(0.0, arrotonda(v.impCartaCredito + v.impContanti)),
        rigaVendita);
    // Stricter than the non-fiscal bill, which shows the points whenever the sale has them: here
    // the badge must also have ratio A.
    if (v.punti && c.rapportoBadge == QLatin1String("A"))
        sc.SetSaldoPunti(v.puntiGuadagnati, std::fabs(v.puntiSpesi), v.saldoPuntiPrecedente);
    sc.SetChiusura();
}

void TDmStampaDocumento::StampaScontrinoELA(int numero)
{
    ReceiptSale vendita;
    // An unreadable sale ends here without a message.
    if (!m_file.LeggiVendita(numero, vendita))
        return;
    TScontrino sc(0);
    RiempiScontrinoFiscale(vendita, sc);
    if (m_window)
        m_window->StampaScontrinoElami(sc);
    else
        messaggio(TouchMessageKind::Avvertimento,
            QStringLiteral(
                "ATTENZIONE!!! Scontrino non stampato: la finestra dello scontrino fiscale non è "
                "attiva ([Generale] VisualizzaScontrino)."));
}

void TDmStampaDocumento::RiempiContoNonFiscale(const ReceiptSale &v, int w, TScontrino &sc) const
{
    sc.SetApertura(QString(), QString(), QString(), QString());
    const int numero = v.stampaProgressivo ? v.progressivo : 0;
    if (!v.nomeTavolo.isEmpty())
        sc.SetRigaLibera(QStringLiteral("NR.TAVOLO ") + v.nomeTavolo);
    if (numero != 0)
        sc.SetRigaLibera(QStringLiteral("PROGR. ") + QString::number(numero));
    // The divider follows only when a table or progressive line was printed above it.
    if (!v.nomeTavolo.isEmpty() || numero != 0)
        sc.SetRigaLibera(QStringLiteral("_"));
    if (v.importoBuonoArticolo != 0)
        sc.SetRigaLibera(destra(v.descrizioneBuono, due(v.importoBuonoArticolo), w));
    // The result has to reach totaliContoNonFiscale, which needs it to decide on a cash line when
    // nothing was paid.
    const bool rigaVendita = righeContoNonFiscale(v, w, sc);
    if (v.importoScontato != 0)
        sc.SetRigaLibera(destra(QStringLiteral("SCONTO"), due(-v.importoScontato), w));
    if (v.maggiorazioneImp > 0)
        sc.SetRigaLibera(destra(QStringLiteral("MAGGIORAZIONE"), due(v.maggiorazioneImp), w));
    clienteContoNonFiscale(v.cliente, sc);
    totaliContoNonFiscale(v, w, rigaVendita, sc);
    puntiContoNonFiscale(v, sc);
    sc.SetChiusura();
}

void TDmStampaDocumento::StampaContoSuRegistratore(int numero)
{
    ReceiptSale vendita;
    if (!m_file.LeggiVendita(numero, vendita, false))
        return;
    TScontrino sc(1);
    // Without a window 32 columns are assumed, though the text is then discarded and only the
    // warning appears.
    RiempiContoNonFiscale(vendita, m_window ? m_window->CaratteriPerRiga() : 32, sc);
    if (m_window)
        m_window->StampaScontrinoElami(sc);
    else
        messaggio(TouchMessageKind::Avvertimento,
            QStringLiteral(
                "ATTENZIONE!!! Conto non stampato: la finestra dello scontrino fiscale non è "
                "attiva ([Generale] VisualizzaScontrino)."));
}

void TDmStampaDocumento::StampaDocumentoCom(int numero, const QString &tipoConto, double restoBuono)
{
    ReceiptSale vendita;
    // A sale without rows stops here, before even the pole display is touched.
    if (!m_file.LeggiVendita(numero, vendita, false) || vendita.righe.isEmpty())
        return;
    const ReceiptSettings &st = m_file.Settings();
    QString riga1, riga2;
    TDmDisplayCliente::GetRigheTotaleDisplay(
        vendita.impContanti, 0, vendita.importoNetto, riga1, riga2);
    m_output.ShowTotals(riga1, riga2);
    // The kind is read from the stored sale; the one given to StampaDocumento is not passed on.
    const QString tipo = m_file.TipoDocumento(numero);
    if (st.RicevutaInStampante()) {
        // Upper case makes the setting insensitive to how it was typed. Empty and CUSTOM both mean
        // the A5 receipt, and any other unknown layout ends in a warning, not in a fallback to the
        // serial printers.
        const QString layout = st.Personalizzazione().toUpper();
        if (layout.isEmpty() || layout == QLatin1String("CUSTOM"))
            m_output.PrintPageReceipt(QStringLiteral("A5"), numero, tipoConto);
        else if (layout == QLatin1String("PERS1"))
            m_output.PrintPageReceipt(QStringLiteral("PERS1"), numero, tipoConto);
        else
            messaggio(TouchMessageKind::Avvertimento,
                QStringLiteral(
                    "ATTENZIONE!!! Documento non stampato: la personalizzazione \"%1\" non ha una "
                    "ricevuta su stampante.")
                    .arg(st.Personalizzazione()));
        return;
    }
    // Without a bill printer these kinds go on to the document printer, if there is one.
    if ((tipo == QLatin1String("CP") || tipo == QLatin1String("SC"))
        && m_output.BillPrinterConfigured()) {
        m_output.PrintSerialDocument(numero, true, tipoConto, restoBuono);
        return;
    }
    // The question is asked only for invoices with the A4 setting on; any answer but mrOk
    // continues with the serial document printer.
    if (tipo == QLatin1String("FA") && st.PrintFatturaSuA4()
        && messaggio(TouchMessageKind::Conferma,
               QStringLiteral("Si vuole stampare la fattura in formato A4?"))
            == mrOk) {
        m_output.PrintA4Invoice(numero);
        return;
    }
    if (m_output.DocumentPrinterConfigured()) {
        m_output.PrintSerialDocument(numero, false, tipoConto, restoBuono);
        return;
    }
    messaggio(TouchMessageKind::Errore,
        tipo == QLatin1String("CP")
            ? QStringLiteral("ATTENZIONE!!!\n\rCOM Stampante CP errata")
            : QStringLiteral("ATTENZIONE!!!\n\rCOM Stampante RIC/FATT errata"));
}

void TDmStampaDocumento::ApriCassetto(int tipo)
{
    try {
        if (tipo == 1) {
            // The drawer code is skipped while the printer is still busy, so it does not land in
            // the middle of a document.
            if (!m_output.Printing())
                m_output.OpenDrawerDocPrinter();
        } else if (tipo == 2) {
            if (m_file.Settings().Driver() == ReceiptDriver::FiscalLayer) {
                // On the fiscal layer without a window the request passes without effect or
                // message.
                if (m_window)
                    m_window->InviaComandoDiretto(0, QString());
            } else {
                m_file.ApriCassettoFile();
            }
        }
    } catch (const std::exception &e) {
        // Failures of either device leave as one OperationError with the cause as detail; a tipo
        // other than 1 or 2 does nothing.
        throw OperationError(
            (QStringLiteral("Errore invio comando di apertura cassetto. \rDettaglio: ")
                + QString::fromUtf8(e.what())));
    }
}
