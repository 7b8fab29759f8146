/*
 * Builds a receipt as a list of text lines. RigheFileScontrino picks one ReceiptLineWriter for the
 * driver and walks the sale in a fixed order: heading, voucher, sale lines, discount, surcharge,
 * customer, points, payments, closing. The writer and the free functions append to the same list,
 * so the order of calls is the order of the lines. Payment figures are gathered in a Pagamenti
 * first, and whether the writer offers a line for the non-cash part then decides which payment
 * method runs. The helpers at the top format numbers and clean typed text.
 */
#include "ReceiptCommandLines.h"

#include "ElamiNumeri.h"
#include "UFloatUtils.h"
#include "UtilsCurrency.h"

#include <QLocale>
#include <cmath>
#include <memory>

namespace ReceiptLines {

namespace {

QString due(double v)
{
    return UtilsCurrency::CurrencyToStr(v);
}
QString cent(double v)
{
    return UFloatUtils::AmountText(true, v);
}
double arrotonda(double v)
{
    return static_cast<double>(UtilsCurrency::RoundCurrency(v));
}

} // namespace

// The loop works on a copy and swaps one character for one, so the length stays the same. The
// colon separates the fields of the file drivers' lines, the double quote ends a register text and
// a line break would start a new command, so typed text has to pass here before it is joined to a
// line.
QString PulisciCampo(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c == QLatin1Char(':'))
            c = QLatin1Char('.');
        else if (c == QLatin1Char('"'))
            c = QLatin1Char('\'');
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return out;
}

// Fifteen significant digits hide the binary tail of a sum: 0.1 + 0.2 gives 0.3, not
// 0.30000000000000004. The 'g' format drops trailing zeros and turns to exponent notation for very
// large or very small values.
QString TestoGenerale(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

QString TestoQuantita(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString t = locale.toString(value, 'f', ElamiNumeri::DecimaliQuantita);
    const QString sep = locale.decimalPoint();
    // Zeros are cut only behind a separator; without this test a 10 written with no decimals would
    // shrink to 1. With three decimals 1.500 becomes 1.5, while 2.000 is cut back to its separator
    // and then loses that too.
    if (t.contains(sep)) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(sep))
            t.chop(sep.size());
    }
    // A tiny negative value is rounded to zero but keeps its sign, so it arrives here as -0.
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

QString TestoMigliaia(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value, 'f', 2);
}

// The writers' prefisso() returns the same words without calling this function, so a changed
// prefix has to be entered in both places.
QString Prefisso(int driver)
{
    if (driver == 2)
        return QStringLiteral("INTESTA");
    if (driver == 6)
        return QStringLiteral("@");
    return QStringLiteral("DESC");
}

// Joins the quoted text, the quantity with '*', the amount with 'H' and the department with 'R'. A
// quantity of 2.5 in department 3 gives the text, 2.5*, the amount and H3R; a quantity of exactly
// 1 leaves the factor out.
QString RigaRegistratore(const QString &descrizione, int reparto, double quantita, double importo)
{
    QString r = QLatin1Char('"') + PulisciCampo(descrizione) + QLatin1Char('"');
    if (quantita != 1) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // "0.##": at most two decimals, none when whole.
        QString q = locale.toString(std::round(quantita * 100) / 100, 'f', 2);
        const QString sep = locale.decimalPoint();
        // The text has exactly two decimals here, so a final 00 means a whole number: 2.00 becomes
        // 2, 2.50 loses one zero and becomes 2.5, 2.25 stays.
        if (q.endsWith(QStringLiteral("00")))
            q.chop(2 + sep.size());
        else if (q.endsWith(QLatin1Char('0')))
            q.chop(1);
        r += q + QLatin1Char('*');
    }
    return r + cent(importo) + QLatin1Char('H') + QString::number(reparto) + QLatin1Char('R');
}

// An amount of zero or less leaves only the code and T, so code 1 gives 1T.
// RegisterWriter::pagamenti passes 0 to get this short form when cash or card alone matches the
// net.
QString RigaPagamentoRegistratore(int codice, double importo)
{
    if (importo > 0)
        return cent(importo) + QLatin1Char('H') + QString::number(codice) + QLatin1Char('T');
    return QString::number(codice) + QLatin1Char('T');
}

QStringList IntestazioneClienteRegistratore(const QString &nome, const QString &testoBadge,
    const QString &codiceFiscale, const QString &nota)
{
    const auto quota = [](const QString &t) {
        return QLatin1Char('"') + PulisciCampo(t) + QStringLiteral("\"@");
    };
    QStringList out {QStringLiteral("\"\"@"), quota(nome)};
    if (!testoBadge.isEmpty())
        out << quota(testoBadge);
    // Only a text longer than 16 characters is written, without its first six: 22 characters leave
    // 16, 17 leave 11. The 39F line appears only together with it.
    if (codiceFiscale.size() > 16) {
        out << quota(codiceFiscale.mid(6));
        out << QStringLiteral("39F");
    }
    if (!nota.isEmpty())
        out << QStringLiteral("\"Seguirà fatt.riepil.\"@");
    return out;
}

namespace {

// Amounts are sums of doubles, where 0.1 + 0.2 is not exactly 0.3, so differences below one
// millionth count as equal.
bool uguali(double a, double b)
{
    return std::fabs(a - b) < 0.000001;
}

// The payment figures of a sale, rounded as the receipt shows them.
struct Pagamenti {
    double ticket = 0, badge = 0, buono = 0, netto = 0;
    // Ticket, badge and voucher together: the part paid without cash.
    double nonContanti = 0;
    // Cash (with the card, and the lire for the drivers that take them) and the card.
    double contanti = 0, carta = 0;
    bool altri() const { return ticket != 0 || badge != 0 || buono != 0; }
};

// The lines one driver writes for each part of the receipt. The order of the parts
// and what decides whether a part is written are the same for every driver
// (RigheFileScontrino); only the text of the lines is the driver's.
class ReceiptLineWriter {
public:
    // Keeps a reference to the caller's list, which has to outlive the writer.
    explicit ReceiptLineWriter(QStringList &out)
        : out(out)
    {
    }
    virtual ~ReceiptLineWriter() = default;
    ReceiptLineWriter(const ReceiptLineWriter &) = delete;
    ReceiptLineWriter &operator=(const ReceiptLineWriter &) = delete;

    // Reaches the heading, customer and points lines through pc(). The sale lines below spell out
    // DESC themselves, so a subclass that changes the prefix does not change them.
    virtual QString prefisso() const { return QStringLiteral("DESC"); }
    QString pc() const { return prefisso() + QLatin1Char(':'); }
    virtual bool scriveIntestazione() const { return true; }
    // Cash and card count as cash, the lire are not taken.
    virtual bool contantiECarta() const { return false; }

    virtual void articolo(const QString &descr, double prezzo, double qta, int rep)
    {
        out << QStringLiteral("DESC:") + PulisciCampo(descr);
        out << QStringLiteral("VEND:%1:%2:%3").arg(due(prezzo), reparto(rep), TestoQuantita(qta));
    }
    // righeVendita has already multiplied importo by the row's quantity, hence the fixed quantity
    // 1.
    virtual void variante(const QString &descr, double importo, int rep)
    {
        out << QStringLiteral("DESC:") + PulisciCampo(descr);
        out << QStringLiteral("VEND:%1:%2:1").arg(TestoGenerale(importo), reparto(rep));
    }
    // somma is the price per piece, unlike the amount of variante(), so the real quantity is
    // written beside it.
    virtual void variantiPrezzate(const QString &descr, double somma, double qta, int rep)
    {
        out << QStringLiteral("DESC:") + PulisciCampo(descr);
        out << QStringLiteral("VEND:%1:%2:%3")
                   .arg(TestoGenerale(somma), reparto(rep), TestoQuantita(qta));
    }
    virtual void storno(const QString &descr, double prezzo, double qta, int rep)
    {
        out << QStringLiteral("DESC:") + PulisciCampo(descr);
        out << QStringLiteral("STORNO:%1:%2:%3")
                   .arg(TestoGenerale(prezzo), reparto(rep), TestoQuantita(qta));
    }
    virtual void buono(const QString &descr, double importo)
    {
        out << QStringLiteral("DESC:") + PulisciCampo(descr);
        out << QStringLiteral("VEND:%1:1:1").arg(due(importo));
    }
    virtual void sconto(double importo) { out << QStringLiteral("BONIF:%1:1:1").arg(due(importo)); }
    virtual void maggiorazione(double, double) { }
    // The customer block; nota is the closing note line (empty: none).
    virtual void cliente(
        const ReceiptCustomer &c, bool completo, const QString &badge, const QString &nota)
    {
        out << pc();
        // A full block keeps the name line even when the name is empty; for other customers an
        // empty name gives no line.
        if (completo || !c.nome.isEmpty())
            out << pc() + PulisciCampo(c.nome);
        if (!badge.isEmpty())
            out << pc() + PulisciCampo(badge);
        codiceFiscale(c, completo);
        if (!nota.isEmpty())
            out << nota;
    }
    // The line of the part paid without cash; empty when the driver writes none.
    virtual QString nonContanti(double importo, bool soloNonContanti) const
    {
        Q_UNUSED(soloNonContanti);
        return QStringLiteral("NONRIS:%1:0").arg(due(importo));
    }
    // The line of the change; empty when the driver writes none.
    virtual QString resto(const ReceiptSale &) const { return {}; }
    virtual void ultimaRigaInApertura(const QString &) { }
    // Cash next to a line of the part paid without cash.
    virtual void contantiConNonContanti(double contanti)
    {
        out << QStringLiteral("CONT:%1:1").arg(due(contanti));
    }
    virtual void pagamenti(const Pagamenti &p, bool conResto)
    {
        Q_UNUSED(conResto);
        // The amount is left at 0 when cash matches the net: 12.50 against a net of 12.50 gives
        // CONT:0:0, while 20 against the same net writes the 20 out.
        out << (uguali(p.contanti, p.netto) ? QStringLiteral("CONT:0:0")
                                            : QStringLiteral("CONT:%1:0").arg(due(p.contanti)));
    }
    // Nothing paid in cash and no line of the part paid without cash.
    virtual void senzaContanti(const Pagamenti &) { }
    virtual void chiusura(
        const ReceiptSale &, const Pagamenti &, const QString &rigaResto, const QString &ultimaRiga)
    {
        Q_UNUSED(rigaResto);
        Q_UNUSED(ultimaRiga);
    }

protected:
    static QString reparto(int r) { return QString::number(r); }
    virtual void codiceFiscale(const ReceiptCustomer &c, bool completo)
    {
        if (completo || !c.codiceFiscale.isEmpty())
            out << pc() + PulisciCampo(c.codiceFiscale);
    }

    QStringList &out;
};

// Drivers 0 and 4: the command file of the receipt program; cash and card as cash.
class FileWriter : public ReceiptLineWriter {
public:
    using ReceiptLineWriter::ReceiptLineWriter;
    // Returning true also switches off the lire, the change line and the document's last line,
    // because pagamentiVendita and RigheFileScontrino supply those only when this is false.
    bool contantiECarta() const override { return true; }
};

// Driver 1: the program that answers; the change and the document's last line close it.
class AnsweredFileWriter : public ReceiptLineWriter {
public:
    using ReceiptLineWriter::ReceiptLineWriter;
    QString resto(const ReceiptSale &v) const override
    {
        return v.resto != 0 ? QStringLiteral("RESTO:") + due(v.resto) : QString();
    }
    void chiusura(const ReceiptSale &, const Pagamenti &, const QString &rigaResto,
        const QString &ultimaRiga) override
    {
        if (!rigaResto.isEmpty())
            out << rigaResto;
        if (!ultimaRiga.isEmpty())
            out << QStringLiteral("ULTIMARIGA:") + ultimaRiga;
    }
};

// Driver 2: one dated file per receipt, ended by the total or the change.
class DatedFileWriter : public ReceiptLineWriter {
public:
    using ReceiptLineWriter::ReceiptLineWriter;
    QString prefisso() const override { return QStringLiteral("INTESTA"); }
    QString nonContanti(double importo, bool) const override
    {
        return QStringLiteral("NOCONT:%1:0").arg(due(importo));
    }
    // This driver puts the last line ahead of points and payments and ignores it in chiusura(), so
    // it is written once.
    void ultimaRigaInApertura(const QString &ultimaRiga) override
    {
        if (!ultimaRiga.isEmpty())
            out << QStringLiteral("ULTIMARIGA:") + ultimaRiga;
    }
    // Without change, the total shown is the cash figure in p.contanti. FINESCONTRINO ends the
    // list because chiusura() is the final step of RigheFileScontrino.
    void chiusura(
        const ReceiptSale &v, const Pagamenti &p, const QString &, const QString &) override
    {
        out << (v.resto != 0 ? QStringLiteral("DESC:Resto Euro ") + TestoMigliaia(v.resto)
                             : QStringLiteral("DESC:Totale Euro ") + TestoMigliaia(p.contanti));
        out << QStringLiteral("FINESCONTRINO");
    }
};

// Drivers 5 and 7: sale lines with their description, payments by kind.
class VendWriter : public ReceiptLineWriter {
public:
    using ReceiptLineWriter::ReceiptLineWriter;
    bool contantiECarta() const override { return true; }

protected:
    // Ignores completo: an empty code gives no line even in a full block, and a written one is
    // followed by an empty heading line.
    void codiceFiscale(const ReceiptCustomer &c, bool) override
    {
        if (!c.codiceFiscale.isEmpty())
            out << QStringLiteral("CODF:") + PulisciCampo(c.codiceFiscale) << pc();
    }
    // The payment kind's code at the end of a PAGA line (empty: none).
    virtual QString codice(int) const { return {}; }
    void paga(double importo, const char *tipo, int cod)
    {
        out << QStringLiteral("PAGA:%1:%2").arg(due(importo), QLatin1String(tipo)) + codice(cod);
    }

public:
    // conResto is true when cash differs from the net or another kind of payment took part, not
    // just when change is due. A net of 12.50 paid with 12.50 in cash gives false, and
    // senzaResto() closes without stating the sum. Cash of 20, or cash of 8 with a ticket of 4.50,
    // gives true and the cash is written out.
    void pagamenti(const Pagamenti &p, bool conResto) override
    {
        if (p.ticket > 0)
            paga(p.ticket, "TICKET", 6);
        if (p.badge > 0)
            paga(p.badge, "BADGE", 5);
        if (p.buono > 0)
            paga(p.buono, "BUONO", 7);
        if (conResto)
            paga(p.contanti, "CONTANTI", 1);
        else
            senzaResto();
    }
    virtual void senzaResto() { out << QStringLiteral("PAGA:"); }
};

// Driver 5.
class Vend5Writer : public VendWriter {
public:
    using VendWriter::VendWriter;
    void articolo(const QString &descr, double prezzo, double qta, int) override
    {
        out << QStringLiteral("VEND:%1:%2:%3")
                   .arg(PulisciCampo(descr), due(prezzo), TestoQuantita(qta));
    }
    void variante(const QString &descr, double importo, int) override
    {
        out << QStringLiteral("VEND:%1:%2:1").arg(PulisciCampo(descr), TestoGenerale(importo));
    }
    void variantiPrezzate(const QString &descr, double somma, double qta, int) override
    {
        out << QStringLiteral("VEND:%1:%2:%3")
                   .arg(PulisciCampo(descr), TestoGenerale(somma), TestoQuantita(qta));
    }
    void storno(const QString &descr, double prezzo, double qta, int) override
    {
        out << QStringLiteral("STOR:%1:%2:%3")
                   .arg(PulisciCampo(descr), due(prezzo), TestoQuantita(qta));
    }
    void buono(const QString &descr, double importo) override
    {
        out << QStringLiteral("VEND:%1:%2:1").arg(PulisciCampo(descr), due(importo));
    }
    void sconto(double importo) override
    {
        out << QStringLiteral("SUBT:") << QStringLiteral("SCON:VAL:0:") + due(importo);
    }
    void maggiorazione(double importo, double) override
    {
        out << QStringLiteral("SUBT:") << QStringLiteral("MAGG:VAL:0:") + due(importo);
    }
    // An empty result steers righePagamento to pagamenti() or senzaContanti(), which write PAGA
    // lines by kind. The single line is used only when badge and voucher alone make up the net.
    QString nonContanti(double importo, bool soloNonContanti) const override
    {
        return soloNonContanti ? ReceiptLineWriter::nonContanti(importo, true) : QString();
    }
    // Reached, for instance, when a ticket of 10 covers a net of 10: badge and voucher are 0, so
    // nonContanti() gave nothing and the ticket still needs its line.
    void senzaContanti(const Pagamenti &p) override
    {
        if (p.ticket > 0)
            out << QStringLiteral("PAGA:%1:TICKET").arg(due(p.ticket));
    }
};

// Driver 7: driver 5's lines with the department and the payment codes.
class Vend7Writer : public VendWriter {
public:
    using VendWriter::VendWriter;
    void articolo(const QString &descr, double prezzo, double qta, int rep) override
    {
        out << QStringLiteral("VEND:%1:%2:%3:%4")
                   .arg(PulisciCampo(descr), due(prezzo), TestoQuantita(qta), reparto(rep));
    }
    void variante(const QString &descr, double importo, int rep) override
    {
        out << QStringLiteral("VEND:%1:%2:1:%3")
                   .arg(PulisciCampo(descr), due(importo), reparto(rep));
    }
    void variantiPrezzate(const QString &descr, double somma, double qta, int rep) override
    {
        out << QStringLiteral("VEND:%1:%2:%3:%4")
                   .arg(PulisciCampo(descr), due(somma), TestoQuantita(qta), reparto(rep));
    }
    void storno(const QString &descr, double prezzo, double qta, int rep) override
    {
        out << QStringLiteral("STOR:%1:%2:%3:%4")
                   .arg(PulisciCampo(descr), due(prezzo), TestoQuantita(qta), reparto(rep));
    }
    void buono(const QString &descr, double importo) override
    {
        out << QStringLiteral("VEND:%1:%2:1:1").arg(PulisciCampo(descr), due(importo));
    }
    void sconto(double importo) override
    {
        out << QStringLiteral("SUBT:") << QStringLiteral("SCOV:") + due(importo);
    }
    void maggiorazione(double importo, double) override
    {
        out << QStringLiteral("SUBT:") << QStringLiteral("MAGV:") + due(importo);
    }
    // With no line of its own, the non-cash part is left to pagamenti() or senzaContanti(), which
    // keep the three kinds apart with their codes.
    QString nonContanti(double, bool) const override { return {}; }
    void senzaResto() override { out << QStringLiteral("PAGA:0:CONTANTI:1"); }
    // The codes 6, 7 and 5 repeat the ones pagamenti() hands to paga(), so both places must agree.
    void senzaContanti(const Pagamenti &p) override
    {
        if (p.ticket > 0)
            out << QStringLiteral("PAGA:%1:TICKET:6").arg(due(p.ticket));
        if (p.buono > 0)
            out << QStringLiteral("PAGA:%1:BUONO:7").arg(due(p.buono));
        if (p.badge > 0)
            out << QStringLiteral("PAGA:%1:BADGE:5").arg(due(p.badge));
    }

protected:
    // The colon belongs to the code, so driver 5, which has no code, ends its line without one.
    QString codice(int cod) const override { return QLatin1Char(':') + QString::number(cod); }
};

// Driver 6: the serial cash register's own key sequences.
class RegisterWriter : public ReceiptLineWriter {
public:
    using ReceiptLineWriter::ReceiptLineWriter;
    QString prefisso() const override { return QStringLiteral("@"); }
    bool scriveIntestazione() const override { return false; }
    bool contantiECarta() const override { return true; }
    // RigaRegistratore takes department, quantity and amount in a different order from this
    // method. int and double convert silently, so swapped arguments would still compile.
    void articolo(const QString &descr, double prezzo, double qta, int rep) override
    {
        out << RigaRegistratore(descr, rep, qta, prezzo);
    }
    void variante(const QString &descr, double importo, int rep) override
    {
        out << RigaRegistratore(descr, rep, 1, importo);
    }
    void variantiPrezzate(const QString &descr, double somma, double qta, int rep) override
    {
        out << RigaRegistratore(descr, rep, qta, somma);
    }
    void storno(const QString &descr, double prezzo, double qta, int rep) override
    {
        out << QStringLiteral("0M") + RigaRegistratore(descr, rep, qta, prezzo);
    }
    void buono(const QString &descr, double importo) override
    {
        out << RigaRegistratore(descr, 1, 1, importo);
    }
    void sconto(double importo) override
    {
        out << QLatin1Char('=') + cent(importo) + QStringLiteral("H4M");
    }
    // A percentage above zero wins over the amount and ends in *6M; importo is then not written.
    // Otherwise the amount is written and ends in H8M.
    void maggiorazione(double importo, double percentuale) override
    {
        out << (percentuale > 0 ? QLatin1Char('=') + due(percentuale) + QStringLiteral("*6M")
                                : QLatin1Char('=') + cent(importo) + QStringLiteral("H8M"));
    }
    void cliente(const ReceiptCustomer &c, bool, const QString &badge, const QString &nota) override
    {
        out << IntestazioneClienteRegistratore(c.nome, badge, c.codiceFiscale, nota);
    }
    QString nonContanti(double importo, bool soloNonContanti) const override
    {
        return soloNonContanti ? RigaPagamentoRegistratore(6, importo) : QString();
    }
    void contantiConNonContanti(double contanti) override
    {
        out << RigaPagamentoRegistratore(1, contanti);
    }
    void pagamenti(const Pagamenti &p, bool conResto) override
    {
        const double m = p.contanti;
        const double k = p.carta;
        if (p.ticket > 0)
            out << RigaPagamentoRegistratore(5, p.ticket);
        if (p.badge > 0)
            out << RigaPagamentoRegistratore(6, p.badge);
        if (p.buono > 0)
            out << RigaPagamentoRegistratore(6, p.buono);
        // m includes the card, so cash alone is m - k: 20 with 5 by card gives code 3 for 5 and
        // code 1 for 15. If conResto is false, a mix still needs both amounts, but a single means
        // needs none: card alone gives 3T, cash alone 1T. If conResto is true and the card is all
        // of m, the cash line shrinks to 1T.
        if (conResto) {
            if (k > 0)
                out << RigaPagamentoRegistratore(3, k);
            out << RigaPagamentoRegistratore(1, m - k);
        } else if (k > 0 && k != m) {
            out << RigaPagamentoRegistratore(3, k) << RigaPagamentoRegistratore(1, m - k);
        } else if (k > 0) {
            out << RigaPagamentoRegistratore(3, 0);
        } else {
            out << RigaPagamentoRegistratore(1, 0);
        }
    }
    void senzaContanti(const Pagamenti &p) override
    {
        if (p.ticket > 0)
            out << RigaPagamentoRegistratore(5, p.ticket);
    }
};

std::unique_ptr<ReceiptLineWriter> writerFor(ReceiptDriver driver, QStringList &out)
{
    switch (driver) {
    case ReceiptDriver::File:
    case ReceiptDriver::TempFile:
        return std::make_unique<FileWriter>(out);
    case ReceiptDriver::AnsweredFile:
        return std::make_unique<AnsweredFileWriter>(out);
    case ReceiptDriver::DatedFile:
        return std::make_unique<DatedFileWriter>(out);
    case ReceiptDriver::TempFileVend:
        return std::make_unique<Vend5Writer>(out);
    case ReceiptDriver::SerialRegister:
        return std::make_unique<RegisterWriter>(out);
    case ReceiptDriver::TempFileVendDept:
        return std::make_unique<Vend7Writer>(out);
    case ReceiptDriver::RegisterControl:
    case ReceiptDriver::FiscalLayer:
    case ReceiptDriver::PlainFile:
        break;
    }
    // The plain base writer counts the lire with the cash and writes neither a change line nor
    // closing lines.
    return std::make_unique<ReceiptLineWriter>(out);
}

// The table's name, the forced table and the sale number, above the lines.
void intestazione(ReceiptLineWriter &w, const ReceiptSale &v, QStringList &out)
{
    if (!w.scriveIntestazione())
        return;
    const QString pc = w.pc();
    bool scritto = false;
    if (!v.nomeTavolo.isEmpty()) {
        out << pc + QStringLiteral("Nr.Tavolo ") + PulisciCampo(v.nomeTavolo);
        scritto = true;
    }
    if (!v.nomeTavoloForzato.isEmpty()) {
        out << pc + QStringLiteral("T. ") + PulisciCampo(v.nomeTavoloForzato);
        scritto = true;
    }
    if (v.stampaProgressivo) {
        out << pc + QStringLiteral("Progr. ") + QString::number(v.progressivo);
        scritto = true;
    }
    if (scritto)
        out << pc;
}

// The sale lines by kind; true when one of them is a sale with an amount.
bool righeVendita(ReceiptLineWriter &w, const ReceiptSale &v)
{
    bool rigaVendita = false;
    for (const ReceiptRow &r : v.righe) {
        // A quantity of 2 at 5.00 makes 10 and goes to articolo(). A price of 0 falls through to
        // the tests on the quantity, and a row with quantity 0 writes nothing.
        const double importo = r.prezzoUnitario * r.qtaOrdinata;
        if (importo > 0.000001) {
            w.articolo(r.descrizione, r.prezzoUnitario, r.qtaOrdinata, r.reparto);
            for (const ReceiptVariant &va : r.varianti) {
                // A variant gets one line for the whole row: 0.50 on a quantity of 2 passes 1.00.
                // Prices below zero are written too; only 0 is skipped.
                if (va.prezzo != 0)
                    w.variante(va.descrizione, va.prezzo * r.qtaOrdinata, va.reparto);
            }
            rigaVendita = true;
        } else if (r.qtaOrdinata > 0) {
            // The row has no positive amount of its own, so its variants carry the price: 0.50 and
            // 1.00 on a quantity of 3 give one line at 1.50 with quantity 3. If they add up to 0
            // or less, the row is left out.
            double s = 0;
            for (const ReceiptVariant &va : r.varianti)
                s += va.prezzo;
            if (s > 0) {
                w.variantiPrezzate(r.descrizione, s, r.qtaOrdinata, r.reparto);
                rigaVendita = true;
            }
        } else if (r.qtaOrdinata < 0) {
            // The command itself marks the reversal, so the quantity is passed as a positive
            // number. Such a row does not set rigaVendita.
            w.storno(r.descrizione, r.prezzoUnitario, std::fabs(r.qtaOrdinata), r.reparto);
        }
    }
    return rigaVendita;
}

void bloccoCliente(ReceiptLineWriter &w, const ReceiptSale &v)
{
    const ReceiptCustomer &c = v.cliente;
    if (c.tipo == ReceiptCustomer::Tipo::Nessuno)
        return;
    // Only this type gets a badge text and a closing note; an Intestatario customer passes both
    // empty.
    const bool completo = c.tipo == ReceiptCustomer::Tipo::BuonoOBadge;
    QString nota;
    if (completo && c.nota == ReceiptCustomer::Nota::Fattura)
        nota = w.pc() + QStringLiteral("Seguira' fattura");
    else if (completo && c.nota == ReceiptCustomer::Nota::Credito)
        nota = w.pc() + QStringLiteral("Cred.Residuo  ") + TestoMigliaia(c.credito);
    w.cliente(c, completo, completo ? c.testoBadge : QString(), nota);
}

// The payment figures of the sale; nonContanti receives the writer's line of the
// payments that are not cash (empty without them), rigaResto its change line.
Pagamenti pagamentiVendita(
    ReceiptLineWriter &w, const ReceiptSale &v, QString &nonContanti, QString &rigaResto)
{
    Pagamenti p;
    p.ticket = arrotonda(v.impTicket);
    p.badge = arrotonda(v.impBadge);
    p.buono = arrotonda(v.impBuono);
    p.netto = arrotonda(v.importoNetto);
    p.nonContanti = arrotonda(v.impBadge + v.impTicket + v.impBuono);
    // The flag asks whether badge and voucher alone cover the net. Badge 6 and voucher 4 on a net
    // of 10 give true; a ticket of 10 on the same net gives false.
    nonContanti = p.nonContanti != 0
        ? w.nonContanti(p.nonContanti, uguali(p.netto, p.buono + p.badge))
        : QString();
    if (w.contantiECarta()) {
        // contanti includes the card, and carta keeps that share so a writer can split the two. A
        // negative sum is raised to 0, which righePagamento reads as no cash.
        p.contanti = std::max(0.0, arrotonda(v.impCartaCredito + v.impContanti));
        p.carta = arrotonda(v.impCartaCredito);
    } else {
        // Either value at 0 skips the division, so a rate of 0 adds nothing; 1000 at a rate of
        // 2000 adds 0.5.
        const double lire = v.impEuro != 0 && v.convLireEuro != 0 ? v.impEuro / v.convLireEuro : 0;
        p.contanti = v.impCartaCredito + v.impContanti + lire;
        rigaResto = w.resto(v);
    }
    return p;
}

void righePunti(const QString &pc, const ReceiptSale &v, QStringList &out)
{
    if (!v.punti)
        return;
    out << pc;
    if (v.puntiGuadagnati != 0 || v.puntiSpesi != 0) {
        out << pc + QStringLiteral("Saldo punti prec.: ") + TestoGenerale(v.saldoPuntiPrecedente);
        out << pc + QStringLiteral("Punti accumulati:  ") + TestoGenerale(v.puntiGuadagnati);
        if (v.puntiSpesi != 0)
            out << pc + QStringLiteral("Punti utilizzati:  ")
                    + TestoGenerale(std::fabs(v.puntiSpesi));
    }
    // puntiSpesi is added, so it counts as a negative number: 100 before, 10 earned and -30 spent
    // give 80, while the line for spent points shows 30.
    out << pc + QStringLiteral("Saldo punti:       ")
            + TestoGenerale(v.saldoPuntiPrecedente + v.puntiGuadagnati + v.puntiSpesi);
    out << pc;
}

// Cash together with a non-cash line gives the short cash line, cash without that line goes to
// pagamenti(), and neither of them to senzaContanti(). A non-cash line without cash writes nothing
// here, because RigheFileScontrino adds that line itself right afterwards.
void righePagamento(ReceiptLineWriter &w, const Pagamenti &p, const QString &nonContanti,
    bool rigaVendita, QStringList &out)
{
    if (p.contanti != 0 && !nonContanti.isEmpty()) {
        w.contantiConNonContanti(p.contanti);
    } else if (p.contanti != 0) {
        w.pagamenti(p, !uguali(p.contanti, p.netto) || p.altri());
    } else if (nonContanti.isEmpty()) {
        w.senzaContanti(p);
        // With sale lines but no payment figure at all, a bare CONT: is written; without sale
        // lines there is none.
        if (!p.altri() && rigaVendita)
            out << QStringLiteral("CONT:");
    }
}

} // namespace

ReceiptCommandFile RigheFileScontrino(ReceiptDriver driver, const ReceiptSale &v)
{
    ReceiptCommandFile file;
    QStringList &out = file.righe;
    const std::unique_ptr<ReceiptLineWriter> w = writerFor(driver, out);

    intestazione(*w, v, out);
    if (v.importoBuonoArticolo != 0)
        w->buono(v.descrizioneBuono, v.importoBuonoArticolo);
    file.rigaVendita = righeVendita(*w, v);
    if (v.importoScontato != 0)
        w->sconto(v.importoScontato);
    if (v.maggiorazioneImp > 0)
        w->maggiorazione(v.maggiorazioneImp, v.maggiorazionePerc);
    bloccoCliente(*w, v);

    QString nonContanti;
    QString rigaResto;
    // Has to run before the payment lines: it fills nonContanti, which picks the branch in
    // righePagamento, and rigaResto, which waits for the closing.
    const Pagamenti p = pagamentiVendita(*w, v, nonContanti, rigaResto);
    // Drivers that count cash and card together get an empty text here, so neither of the two
    // hooks that receive it has anything to write.
    const QString ultimaRiga = w->contantiECarta() ? QString() : PulisciCampo(v.ultimaRiga);
    w->ultimaRigaInApertura(ultimaRiga);
    righePunti(w->pc(), v, out);
    righePagamento(*w, p, nonContanti, file.rigaVendita, out);

    if (!nonContanti.isEmpty())
        out << nonContanti;
    w->chiusura(v, p, rigaResto, ultimaRiga);
    return file;
}

ReceiptCommandFile RigheFileScontrino(int driver, const ReceiptSale &sale)
{
    return RigheFileScontrino(ReceiptDriverFrom(driver), sale);
}

} // namespace ReceiptLines
