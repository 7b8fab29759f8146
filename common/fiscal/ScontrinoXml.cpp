/*
 * Converts the stored rows of a receipt into the XML job. GetXmlScontrino asks GetItem for each
 * section in order; GetItem filters the receipt's row set to that section, walks it and hands the
 * current row to the helper for that kind. The helpers read the generic DD_CAMPO fields, whose
 * meaning changes with the section, and parse numbers from their stored text. The row set is
 * shared, so the filter and current row belong to one GetItem call at a time. The esteso flag
 * selects the E_ commands where a helper has both forms.
 */
#include "ScontrinoXml.h"

#include "ElamiNumeri.h"
#include "ElamiTipi.h"
#include "ElamiXml.h"
#include "OperationError.h"
#include "SystemClock.h"
#include "TDmScontrino.h"
#include "TScontrino.h"

#include <QDate>
#include <cmath>
#include <stdexcept>

namespace ElamiXml {

namespace {

const QChar CR(13);

QString rigaPrint(const QString &testo, int attributo = 0)
{
    // An empty text gives <MESSAGE/> and drops the attribute; the callers use this for the blank
    // rows around their blocks.
    QString s = CR + QStringLiteral("<CMD><PRINT>");
    if (!testo.isEmpty()) {
        s += QStringLiteral("<MESSAGE>%1</MESSAGE>").arg(TestoXml(testo));
        if (attributo != 0)
            s += QStringLiteral("<ATTRIBUTE>%1</ATTRIBUTE>").arg(attributo);
    } else {
        s += QStringLiteral("<MESSAGE/>");
    }
    return s + QStringLiteral("</PRINT></CMD>");
}

// Expects text that has already been through TestoXml; nothing is escaped here.
QString elementoDescrizione(const QString &testoEscapato)
{
    if (testoEscapato.isEmpty())
        return QStringLiteral("<DESCRIPTION/>");
    return QStringLiteral("<DESCRIPTION>%1</DESCRIPTION>").arg(testoEscapato);
}

QString elementoImporto(long double importo)
{
    // The test is on the unrounded value: exactly 0 gives the empty element, while 0.001 is
    // written as "0,00".
    if (importo == 0)
        return QStringLiteral("<AMOUNT/>");
    return QStringLiteral("<AMOUNT>%1</AMOUNT>").arg(ElamiNumeri::Importo(importo));
}

QString testoQuantita(double q)
{
    // The size limit keeps the cast well inside the range of qint64; larger or fractional
    // quantities take the decimal form.
    if (q == std::trunc(q) && std::fabs(q) < 1e15)
        return QString::number(qint64(q));
    return ElamiNumeri::Quantita(q);
}

// What one row leaves for the next of the same section. GetItem creates it anew on each call, so
// nothing carries over between sections.
struct StatoSezione {
    bool primoDellaSezione = true;
    // Starts at 0, which differs from 1, so a first row whose description begins with a space also
    // gets the prefix in rigaVendita.
    double quantitaPrecedente = 0;
};

// Writes one article row. A quantity other than 1 also produces a text such as "3 x  1,25": in the
// extended form it is a separate print command before the sale, in the simple form a LINEOPT
// inside it.
QString rigaVendita(const TDmScontrino &dm, bool esteso, StatoSezione &stato)
{
    const long double prezzo = ElamiNumeri::Valore(dm.FieldByName("DD_CAMPO0"));
    QString descrizione = dm.FieldByName("DD_CAMPO1");
    const double quantita = double(ElamiNumeri::Valore(dm.FieldByName("DD_CAMPO2")));
    const int reparto = ElamiNumeri::Intero(dm.FieldByName("DD_CAMPO3"));
    const double iva = double(ElamiNumeri::Valore(dm.FieldByName("DD_CAMPO4")));

    const QString prefisso = esteso ? QStringLiteral(". ") : QStringLiteral(" ");
    // A description with a leading space is prefixed when the row before it had a quantity other
    // than 1. The next test can add a second prefix: in the extended form " olio" with quantity 2,
    // after another row with quantity 2, becomes ". .  olio".
    if (!descrizione.isEmpty() && descrizione.startsWith(QLatin1Char(' '))
        && stato.quantitaPrecedente != 1)
        descrizione = prefisso + descrizione;
    if (quantita != 1)
        descrizione = prefisso + descrizione;
    // Must follow the prefixes, because TestoXml closes the text in quotes and anything added
    // later would fall outside them.
    descrizione = TestoXml(descrizione);

    // The product keeps full precision and is rounded only when written: 1.25 x 3 gives "3,75".
    const long double importo = prezzo * (long double)quantita;
    const QString rigaQuantita
        = QStringLiteral("%1 x  %2").arg(testoQuantita(quantita), ElamiNumeri::Importo(prezzo));
    QString s;
    if (esteso) {
        if (quantita != 1)
            s += rigaPrint(rigaQuantita);
        s += CR + QStringLiteral("<CMD><E_SALE><OPTYPE>1</OPTYPE><BARCODETYPE/>");
        s += QStringLiteral("<NUMBER>%1</NUMBER>").arg(reparto);
        s += QStringLiteral("<LISTPRICE/><SALETYPE>1</SALETYPE>");
        s += elementoDescrizione(descrizione);
        s += QStringLiteral("<AMOUNT>%1</AMOUNT>").arg(ElamiNumeri::Importo(importo));
        s += QStringLiteral(
            "<QUANTITY_1/><QUANTITY_2/><QUANTITY_3/><QUANTITY_4/><M_QUANTITY/><S_QUANTITY/>");
        s += QStringLiteral("</E_SALE></CMD>");
    } else {
        s += CR + QStringLiteral("<CMD><SALE>");
        s += QStringLiteral("<AMOUNT>%1</AMOUNT>").arg(ElamiNumeri::Importo(importo));
        s += elementoDescrizione(descrizione);
        // A rate of 22 is written "22,00". Without a rate, the empty element appears only when a
        // LINEOPT follows it.
        if (iva > 0)
            s += QStringLiteral("<VATVALUE>%1</VATVALUE>").arg(ElamiNumeri::Importo(iva));
        else if (quantita != 1)
            s += QStringLiteral("<VATVALUE/>");
        // The quotes are written by hand because this text skips TestoXml; it holds only formatted
        // numbers, spaces and an x.
        if (quantita != 1)
            s += QStringLiteral("<LINEOPT>'%1'</LINEOPT>").arg(rigaQuantita);
        s += QStringLiteral("</SALE></CMD>");
    }
    // Set last, since the prefix test above needs the value of the row before.
    stato.quantitaPrecedente = quantita;
    return s;
}

QString rigaScontoMaggiorazione(
    const TDmScontrino &dm, int sezione, bool esteso, StatoSezione &stato)
{
    // The same name opens and closes the element, for example E_DISCOUNT or INCREASE.
    const QString n = QString(esteso ? "E_" : "")
        + (sezione == ssSconto ? QStringLiteral("DISCOUNT") : QStringLiteral("INCREASE"));
    QString s;
    // The subtotal is sent once, ahead of the first row of the section. Discounts and increases
    // are separate sections, so a receipt with both gets one subtotal for each.
    if (stato.primoDellaSezione) {
        s += CR
            + (esteso ? QStringLiteral("<CMD><E_SUBTOTAL/></CMD>")
                      : QStringLiteral("<CMD><SUBTOTAL/></CMD>"));
        stato.primoDellaSezione = false;
    }
    s += CR + QStringLiteral("<CMD><") + n + QLatin1Char('>');
    // The extended form leaves the description empty, so DD_CAMPO1 reaches the job only in the
    // simple form.
    if (esteso)
        s += QStringLiteral("<P_TYPE>2</P_TYPE><NUMBER/><DESCRIPTION/>");
    s += elementoImporto(ElamiNumeri::Valore(dm.FieldByName("DD_CAMPO0")));
    if (!esteso)
        s += elementoDescrizione(TestoXml(dm.FieldByName("DD_CAMPO1")));
    return s + QStringLiteral("</") + n + QStringLiteral("></CMD>");
}

QString rigaCliente(const TDmScontrino &dm)
{
    const QString nome = dm.FieldByName("DD_CAMPO0");
    const QString badge = dm.FieldByName("DD_CAMPO1");
    const QString piva = dm.FieldByName("DD_CAMPO2");
    const QString altro = dm.FieldByName("DD_CAMPO3");
    QString righe;
    if (!nome.isEmpty())
        righe += rigaPrint(nome);
    if (!badge.isEmpty())
        righe += rigaPrint(QStringLiteral("Badge N: ") + badge);
    if (!piva.isEmpty())
        righe += rigaPrint(QStringLiteral("P.Iva: ") + piva);
    if (!altro.isEmpty())
        righe += rigaPrint(altro);
    // The rows are collected first so that a customer with no data prints nothing, not even the
    // blank rows that frame the block.
    if (righe.isEmpty())
        return {};
    return rigaPrint({}) + righe + rigaPrint({});
}

QString rigaPunti(const TDmScontrino &dm)
{
    const double accumulati = double(ElamiNumeri::Valore(dm.FieldByName("DD_CAMPO0")));
    // The sign is dropped so that used points are subtracted whether stored as 30 or -30: 100
    // before, 20 earned and 30 used leave 90.
    const double utilizzati = std::fabs(double(ElamiNumeri::Valore(dm.FieldByName("DD_CAMPO1"))));
    const double precedente = double(ElamiNumeri::Valore(dm.FieldByName("DD_CAMPO2")));
    using ElamiNumeri::Generale;
    QString s = rigaPrint({});
    // With nothing earned or used, only the final balance is printed, and it equals the previous
    // one.
    if (accumulati != 0 || utilizzati != 0) {
        s += rigaPrint(QStringLiteral("Saldo punti prec.: ") + Generale(precedente));
        s += rigaPrint(QStringLiteral("Punti accumulati:  ") + Generale(accumulati));
        if (utilizzati != 0)
            s += rigaPrint(QStringLiteral("Punti utilizzati:  ") + Generale(utilizzati));
    }
    s += rigaPrint(
        QStringLiteral("Saldo punti:       ") + Generale(precedente + accumulati - utilizzati));
    return s + rigaPrint({});
}

QString rigaPagamento(const TDmScontrino &dm, bool esteso)
{
    const long double importo = ElamiNumeri::Valore(dm.FieldByName("DD_CAMPO0"));
    // A missing or unreadable type reads as 0 and is handled as CONTANTI.
    const int k = ElamiNumeri::Intero(dm.FieldByName("DD_CAMPO1"));
    QString c;
    QString corpo;
    if (esteso) {
        c = QStringLiteral("E_PAYMENT");
        // Type 0 has fixed codes; any other type is passed on as the NUMBER of P_TYPE 6.
        corpo = k != 0
            ? QStringLiteral("<P_TYPE>6</P_TYPE><NUMBER>%1</NUMBER><DESCRIPTION/>").arg(k)
            : QStringLiteral("<P_TYPE>1</P_TYPE><NUMBER>1</NUMBER><DESCRIPTION/>");
        corpo += elementoImporto(importo);
    } else {
        c = k != 0 ? QStringLiteral("NOPAYMENT") : QStringLiteral("PAYMENT");
        // The name is escaped too, because an unknown type yields "<sconosciuto>", whose angle
        // brackets would otherwise break the XML.
        const QString descrizione = elementoDescrizione(TestoXml(GetNomePagamento(k)));
        // The element order depends on the command: NOPAYMENT has the description first, PAYMENT
        // the amount.
        corpo = k != 0 ? descrizione + elementoImporto(importo)
                       : elementoImporto(importo) + descrizione;
    }
    return CR + QStringLiteral("<CMD><") + c + QLatin1Char('>') + corpo + QStringLiteral("</") + c
        + QStringLiteral("></CMD>");
}

// Only the fiscal kind has two forms; the other kinds ignore esteso. An unknown kind, including
// the -1 that GetItem passes for an unreadable field, gives no text.
QString rigaApertura(int tipo, bool esteso)
{
    switch (tipo) {
    case stFiscale:
        return esteso ? QStringLiteral("<CMD><E_TICKETOPEN><OPTYPE>1</OPTYPE><DOCNUM/><DOCDATE/>"
                                       "</E_TICKETOPEN></CMD>")
                      : QStringLiteral("<CMD><FISCALOPEN/></CMD>");
    case stNonFiscale:
        return QStringLiteral("<CMD><NOFISCALOPEN/></CMD>");
    case stFatturaScontrino:
        // The document date is the current day as eight digits, day first, without separators.
        return QStringLiteral("<CMD><E_TICKETOPEN_A><OPTYPE>21</OPTYPE><DOCNUM/><DOCDATE>")
            + SystemClock::today().toString(QStringLiteral("ddMMyyyy"))
            + QStringLiteral("</DOCDATE><DOCDESCRIPTOR/><NAME></NAME><ADDRESS></ADDRESS><CAP></CAP>"
                             "<CFPIDEST></CFPIDEST><CFPICOOWNER></CFPICOOWNER><INFO_A/><INFO_B/>"
                             "<INFO_C/></E_TICKETOPEN_A></CMD>");
    default:
        return {};
    }
}

QString rigaChiusura(int tipo, bool esteso, int famiglia)
{
    // Tested before esteso, so a non-fiscal receipt gets its close command in both modes.
    if (tipo == stNonFiscale)
        return QStringLiteral("<CMD><NOFISCALCLOSE/></CMD>");
    if (tipo != stFiscale && tipo != stFatturaScontrino)
        return {};
    // In extended mode this section adds neither a close nor a drawer command for the fiscal
    // kinds.
    if (esteso)
        return {};
    QString s = QStringLiteral("<CMD><FISCALCLOSE/></CMD>");
    // These families open the drawer together with the close.
    if (famiglia == 0 || famiglia == 3 || famiglia == 4)
        s += QStringLiteral("<CMD>") + GetXmlComando(ecAperturaCassetto) + QStringLiteral("</CMD>");
    return s;
}

} // namespace

QString GetItem(const TScontrino &scontrino, int sezione, bool esteso, int famiglia)
{
    if (sezione < ssApertura || sezione > ssChiusura)
        throw OperationError(QStringLiteral("Fiskora.GetItem: TScontrinoSezioni non gestito"));
    // Righe() gives modifiable rows even from a const receipt: the loop below moves their current
    // position and the filter is cleared at the end.
    TDmScontrino &dm = scontrino.Righe();
    QString s;
    StatoSezione stato;
    if (dm.SetFiltroSezione(sezione)) {
        for (; !dm.Eof(); dm.Next()) {
            switch (sezione) {
            case ssApertura:
                // The default is -1 because 0 is stFiscale: an unreadable kind must not open a
                // fiscal receipt.
                s += rigaApertura(ElamiNumeri::Intero(dm.FieldByName("DD_CAMPO0"), -1), esteso);
                break;
            case ssTavolo: {
                const QString tavolo = dm.FieldByName("DD_CAMPO0");
                const int numero = ElamiNumeri::Intero(dm.FieldByName("DD_CAMPO1"));
                if (!tavolo.isEmpty())
                    s += rigaPrint(QStringLiteral("Nr.T. ") + tavolo);
                if (numero != 0)
                    s += rigaPrint(QStringLiteral("Progr. %1").arg(numero));
                // Written for each table row, even when both its fields are empty.
                s += rigaPrint({});
                break;
            }
            case ssRigaLibera: {
                const QString testo = dm.FieldByName("DD_CAMPO0");
                if (!testo.isEmpty())
                    s += rigaPrint(testo, ElamiNumeri::Intero(dm.FieldByName("DD_CAMPO1")));
                break;
            }
            case ssArticolo:
                s += rigaVendita(dm, esteso, stato);
                break;
            case ssSconto:
            case ssMaggiorazione:
                s += rigaScontoMaggiorazione(dm, sezione, esteso, stato);
                break;
            case ssCliente:
                s += rigaCliente(dm);
                break;
            case ssSaldoPunti:
                s += rigaPunti(dm);
                break;
            case ssPagamento:
                s += rigaPagamento(dm, esteso);
                break;
            case ssChiusura:
                // As for the opening, -1 keeps an unreadable kind from being closed as fiscal.
                s += rigaChiusura(
                    ElamiNumeri::Intero(dm.FieldByName("DD_CAMPO0"), -1), esteso, famiglia);
                break;
            }
        }
    }
    // Runs also when the section has no rows, so the next user of the rows does not inherit the
    // filter.
    dm.ClearFiltroSezione();
    return s;
}

QString GetXmlScontrino(const TScontrino &scontrino, bool esteso, int famiglia)
{
    QString s;
    // Steps through the enum by value, so the sections must stay contiguous and numbered in the
    // order the job needs.
    for (int sezione = ssApertura; sezione <= ssChiusura; ++sezione)
        s += GetItem(scontrino, sezione, esteso, famiglia);
    if (s.isEmpty())
        return {};
    return QStringLiteral("<ECR>") + s + QStringLiteral("</ECR>");
}

} // namespace ElamiXml
