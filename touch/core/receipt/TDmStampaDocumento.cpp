#include "TDmStampaDocumento.h"

#include "EventWait.h"
#include "OperationError.h"
#include "ReceiptCommandLines.h"
#include "ReceiptSettings.h"
#include "TDmDisplayCliente.h"
#include "TDmScontrinoFile.h"
#include "TScontrino.h"
#include "UtilsCurrency.h"

#include <QLocale>
#include <cmath>
#include <stdexcept>

namespace {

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
    const int spazio = std::max(1, larghezza - static_cast<int>(importo.size()));
    QString l = etichetta;
    if (l.size() >= spazio)
        l = l.left(spazio - 1);
    return l.leftJustified(spazio, QLatin1Char(' ')) + importo;
}

QString quantita(double q)
{
    if (q == std::floor(q))
        return QString::number(static_cast<long long>(q));
    return ReceiptLines::TestoQuantita(q);
}

QString testoBadge(const ReceiptCustomer &c)
{
    if (c.numeroBadge <= 0)
        return {};
    QString t = QString::number(c.numeroBadge);
    if (!c.nomeBadge.isEmpty())
        t += QStringLiteral(" - ") + c.nomeBadge;
    return t;
}

QString notaCliente(const ReceiptCustomer &c)
{
    if (c.tipo != ReceiptCustomer::Tipo::BuonoOBadge)
        return {};
    if (c.nota == ReceiptCustomer::Nota::Fattura)
        return QStringLiteral("Seguira' fattura");
    if (c.nota == ReceiptCustomer::Nota::Credito)
        return QStringLiteral("Cred.Residuo  ") + ReceiptLines::TestoMigliaia(c.credito);
    return {};
}

} // namespace

TDmStampaDocumento::TDmStampaDocumento(
    TDmScontrinoFile &file, SaleDocumentOutput &output, QObject *parent)
    : QObject(parent)
    , m_file(file)
    , m_output(output)
{
}

ModalResult TDmStampaDocumento::messaggio(TouchMessageKind kind, const QString &text)
{
    return ShowMessage ? ShowMessage(kind, text) : mrOk;
}

void TDmStampaDocumento::StampaDocumento(
    int numero, const QString &tipo, bool preConto, double restoBuono, const QString &tipoConto)
{
    const ReceiptSettings &st = m_file.Settings();
    const int d = st.BtnAperturaCassetto();
    if (tipo == QLatin1String("SC") && !preConto) {
        m_scontrinoInCorso = true;
        try {
            m_file.AttendiIntervalloMinimo();
            if (st.Driver() == ReceiptDriver::FiscalLayer)
                StampaScontrinoELA(numero);
            else
                m_file.ScriviFileScontrino(numero);
            if (d == 1)
                ApriCassetto(1);
            m_file.RiavviaIntervalloMinimo();
        } catch (...) {
            m_scontrinoInCorso = false;
            throw;
        }
        m_scontrinoInCorso = false;
        return;
    }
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
    const QString tavolo = !v.nomeTavoloForzato.isEmpty() ? v.nomeTavoloForzato : v.nomeTavolo;
    sc.SetApertura(QString(), QString(), QString(), QString());
    sc.SetTavolo(tavolo, v.stampaProgressivo ? v.progressivo : 0);
    if (v.importoBuonoArticolo != 0)
        sc.SetArticolo(
            v.descrizioneBuono, static_cast<qint16>(v.repartoBuono), v.importoBuonoArticolo, 1, 0);
    bool rigaVendita = false;
    for (const ReceiptRow &r : v.righe) {
        const double importo = r.prezzoUnitario * r.qtaOrdinata;
        if (importo > 0.000001
            || (std::fabs(importo) <= 0.000001 && v.stampaSenzaPrezzo && r.qtaOrdinata > 0)) {
            sc.SetArticolo(
                r.descrizione, static_cast<qint16>(r.reparto), r.prezzoUnitario, r.qtaOrdinata, 0);
            for (const ReceiptVariant &va : r.varianti)
                sc.SetArticolo(va.descrizione, static_cast<qint16>(va.reparto),
                    va.prezzo * r.qtaOrdinata, 1, 0);
            rigaVendita = true;
        } else if (r.qtaOrdinata > 0) {
            double s = 0;
            for (const ReceiptVariant &va : r.varianti)
                s += va.prezzo;
            if (s > 0 || v.stampaSenzaPrezzo) {
                sc.SetArticolo(r.descrizione, static_cast<qint16>(r.reparto), s, r.qtaOrdinata, 0);
                rigaVendita = true;
            }
        } else if (r.qtaOrdinata < 0) {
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
    if (v.punti && c.rapportoBadge == QLatin1String("A"))
        sc.SetSaldoPunti(v.puntiGuadagnati, std::fabs(v.puntiSpesi), v.saldoPuntiPrecedente);
    sc.SetChiusura();
}

void TDmStampaDocumento::StampaScontrinoELA(int numero)
{
    ReceiptSale vendita;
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
    if (!v.nomeTavolo.isEmpty() || numero != 0)
        sc.SetRigaLibera(QStringLiteral("_"));
    if (v.importoBuonoArticolo != 0)
        sc.SetRigaLibera(destra(v.descrizioneBuono, due(v.importoBuonoArticolo), w));
    bool rigaVendita = false;
    for (const ReceiptRow &r : v.righe) {
        const double importo = r.prezzoUnitario * r.qtaOrdinata;
        if (importo > 0.000001) {
            QString inizio;
            if (r.qtaOrdinata != 1) {
                sc.SetRigaLibera(
                    QStringLiteral("%1 x  %2").arg(quantita(r.qtaOrdinata), due(r.prezzoUnitario)));
                inizio = QStringLiteral(" ");
            }
            sc.SetRigaLibera(destra(inizio + r.descrizione, due(importo), w));
            for (const ReceiptVariant &va : r.varianti)
                sc.SetRigaLibera(destra(
                    QStringLiteral("   ") + va.descrizione, due(va.prezzo * r.qtaOrdinata), w));
            rigaVendita = true;
        } else if (r.qtaOrdinata > 0) {
            double s = 0;
            for (const ReceiptVariant &va : r.varianti)
                s += va.prezzo;
            if (s > 0) {
                sc.SetRigaLibera(destra(QStringLiteral("  ") + r.descrizione, due(s), w));
                rigaVendita = true;
            }
        } else if (r.qtaOrdinata < 0) {
            const QString storno = QStringLiteral("STORNO");
            sc.SetRigaLibera(
                QString(std::max(0, w / 2 - static_cast<int>(storno.size()) / 2), QLatin1Char(' '))
                    + storno,
                8);
            QString inizio;
            if (std::fabs(r.qtaOrdinata) != 1) {
                sc.SetRigaLibera(
                    QStringLiteral("%1 x  %2")
                        .arg(quantita(std::fabs(r.qtaOrdinata)), due(-r.prezzoUnitario)));
                inizio = QStringLiteral(" ");
            }
            sc.SetRigaLibera(destra(inizio + r.descrizione, due(importo), w));
        }
    }
    if (v.importoScontato != 0)
        sc.SetRigaLibera(destra(QStringLiteral("SCONTO"), due(-v.importoScontato), w));
    if (v.maggiorazioneImp > 0)
        sc.SetRigaLibera(destra(QStringLiteral("MAGGIORAZIONE"), due(v.maggiorazioneImp), w));
    const ReceiptCustomer &c = v.cliente;
    if (c.tipo != ReceiptCustomer::Tipo::Nessuno) {
        sc.SetRigaLibera(QStringLiteral("_ "));
        sc.SetRigaLibera(c.nome);
        if (c.tipo == ReceiptCustomer::Tipo::BuonoOBadge && c.numeroBadge > 0)
            sc.SetRigaLibera(QStringLiteral("BADGE N.: ") + testoBadge(c));
        sc.SetRigaLibera(QStringLiteral("P.IVA: ") + c.codiceFiscale);
        const QString nota = notaCliente(c);
        if (c.tipo == ReceiptCustomer::Tipo::BuonoOBadge && !nota.isEmpty())
            sc.SetRigaLibera(nota);
    }
    const double T = arrotonda(v.impTicket), B = arrotonda(v.impBadge), V = arrotonda(v.impBuono);
    const double N = arrotonda(v.importoNetto);
    const double M = std::max(0.0, arrotonda(v.impCartaCredito + v.impContanti));
    const bool altri = T != 0 || B != 0 || V != 0;
    sc.SetRigaLibera(destra(QStringLiteral("TOTALE EURO"), due(N), w), 8);
    if (T > 0)
        sc.SetRigaLibera(destra(QStringLiteral("TICKET"), due(T), w));
    if (B > 0)
        sc.SetRigaLibera(destra(QStringLiteral("BADGE"), due(B), w));
    if (V > 0)
        sc.SetRigaLibera(destra(QStringLiteral("BUONO"), due(V), w));
    if (M != 0 ? (std::fabs(M - N) < 0.000001 && !altri) : (!altri && rigaVendita))
        sc.SetRigaLibera(destra(QStringLiteral("CONTANTI"), due(M), w));
    if (v.punti) {
        QLocale locale;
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
        sc.SetRigaLibera(QStringLiteral("SALDO PUNTI:       ")
            + p(v.saldoPuntiPrecedente + v.puntiGuadagnati - std::fabs(v.puntiSpesi)));
    }
    sc.SetChiusura();
}

void TDmStampaDocumento::StampaContoSuRegistratore(int numero)
{
    ReceiptSale vendita;
    if (!m_file.LeggiVendita(numero, vendita, false))
        return;
    TScontrino sc(1);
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
    if (!m_file.LeggiVendita(numero, vendita, false) || vendita.righe.isEmpty())
        return;
    const ReceiptSettings &st = m_file.Settings();
    QString riga1, riga2;
    TDmDisplayCliente::GetRigheTotaleDisplay(
        vendita.impContanti, 0, vendita.importoNetto, riga1, riga2);
    m_output.ShowTotals(riga1, riga2);
    const QString tipo = m_file.TipoDocumento(numero);
    if (st.RicevutaInStampante()) {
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
    if ((tipo == QLatin1String("CP") || tipo == QLatin1String("SC"))
        && m_output.BillPrinterConfigured()) {
        m_output.PrintSerialDocument(numero, true, tipoConto, restoBuono);
        return;
    }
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
            if (!m_output.Printing())
                m_output.OpenDrawerDocPrinter();
        } else if (tipo == 2) {
            if (m_file.Settings().Driver() == ReceiptDriver::FiscalLayer) {
                if (m_window)
                    m_window->InviaComandoDiretto(0, QString());
            } else {
                m_file.ApriCassettoFile();
            }
        }
    } catch (const std::exception &e) {
        throw OperationError(
            (QStringLiteral("Errore invio comando di apertura cassetto. \rDettaglio: ")
                + QString::fromUtf8(e.what())));
    }
}
