#include "ReceiptCommandLines.h"

#include "UFloatUtils.h"
#include "UtilsCurrency.h"

#include <QLocale>
#include <cmath>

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

QString TestoGenerale(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

QString TestoMigliaia(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value, 'f', 2);
}

QString Prefisso(int driver)
{
    if (driver == 2)
        return QStringLiteral("INTESTA");
    if (driver == 6)
        return QStringLiteral("@");
    return QStringLiteral("DESC");
}

QString RigaRegistratore(const QString &descrizione, int reparto, double quantita, double importo)
{
    QString r = QLatin1Char('"') + PulisciCampo(descrizione) + QLatin1Char('"');
    if (quantita != 1) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // "0.##": at most two decimals, none when whole.
        QString q = locale.toString(std::round(quantita * 100) / 100, 'f', 2);
        const QString sep = locale.decimalPoint();
        if (q.endsWith(QStringLiteral("00")))
            q.chop(2 + sep.size());
        else if (q.endsWith(QLatin1Char('0')))
            q.chop(1);
        r += q + QLatin1Char('*');
    }
    return r + cent(importo) + QLatin1Char('H') + QString::number(reparto) + QLatin1Char('R');
}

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
    if (codiceFiscale.size() > 16) {
        out << quota(codiceFiscale.mid(6));
        out << QStringLiteral("39F");
    }
    if (!nota.isEmpty())
        out << QStringLiteral("\"Seguirà fatt.riepil.\"@");
    return out;
}

ReceiptCommandFile RigheFileScontrino(int driver, const ReceiptSale &v)
{
    ReceiptCommandFile file;
    QStringList &out = file.righe;
    const QString p = Prefisso(driver);
    const QString pc = p + QLatin1Char(':');
    const bool d57 = driver == 5 || driver == 7;

    // Heading.
    if (driver != 6) {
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

    // Sale lines, by kind.
    const auto dept = [](int r) { return QString::number(r); };
    const auto articolo = [&](const QString &descr, double price, double qty, int rep) {
        const QString d = PulisciCampo(descr);
        switch (driver) {
        case 5:
            out << QStringLiteral("VEND:%1:%2:%3").arg(d, due(price), TestoGenerale(qty));
            break;
        case 7:
            out << QStringLiteral("VEND:%1:%2:%3:%4")
                       .arg(d, due(price), TestoGenerale(qty), dept(rep));
            break;
        case 6:
            out << RigaRegistratore(descr, rep, qty, price);
            break;
        default:
            out << QStringLiteral("DESC:") + d;
            out << QStringLiteral("VEND:%1:%2:%3").arg(due(price), dept(rep), TestoGenerale(qty));
        }
    };
    const auto variante = [&](const QString &descr, double amount, int rep) {
        const QString d = PulisciCampo(descr);
        switch (driver) {
        case 5:
            out << QStringLiteral("VEND:%1:%2:1").arg(d, TestoGenerale(amount));
            break;
        case 7:
            out << QStringLiteral("VEND:%1:%2:1:%3").arg(d, due(amount), dept(rep));
            break;
        case 6:
            out << RigaRegistratore(descr, rep, 1, amount);
            break;
        default:
            out << QStringLiteral("DESC:") + d;
            out << QStringLiteral("VEND:%1:%2:1").arg(TestoGenerale(amount), dept(rep));
        }
    };
    const auto variantiPrezzate = [&](const QString &descr, double s, double qty, int rep) {
        const QString d = PulisciCampo(descr);
        switch (driver) {
        case 5:
            out << QStringLiteral("VEND:%1:%2:%3").arg(d, TestoGenerale(s), TestoGenerale(qty));
            break;
        case 7:
            out << QStringLiteral("VEND:%1:%2:%3:%4").arg(d, due(s), TestoGenerale(qty), dept(rep));
            break;
        case 6:
            out << RigaRegistratore(descr, rep, qty, s);
            break;
        default:
            out << QStringLiteral("DESC:") + d;
            out << QStringLiteral("VEND:%1:%2:%3")
                       .arg(TestoGenerale(s), dept(rep), TestoGenerale(qty));
        }
    };
    const auto storno = [&](const QString &descr, double price, double qty, int rep) {
        const QString d = PulisciCampo(descr);
        switch (driver) {
        case 5:
            out << QStringLiteral("STOR:%1:%2:%3").arg(d, due(price), TestoGenerale(qty));
            break;
        case 7:
            out << QStringLiteral("STOR:%1:%2:%3:%4")
                       .arg(d, due(price), TestoGenerale(qty), dept(rep));
            break;
        case 6:
            out << QStringLiteral("0M") + RigaRegistratore(descr, rep, qty, price);
            break;
        default:
            out << QStringLiteral("DESC:") + d;
            out << QStringLiteral("STORNO:%1:%2:%3")
                       .arg(TestoGenerale(price), dept(rep), TestoGenerale(qty));
        }
    };

    // Voucher line.
    if (v.importoBuonoArticolo != 0) {
        const QString d = PulisciCampo(v.descrizioneBuono);
        const double a = v.importoBuonoArticolo;
        switch (driver) {
        case 5:
            out << QStringLiteral("VEND:%1:%2:1").arg(d, due(a));
            break;
        case 7:
            out << QStringLiteral("VEND:%1:%2:1:1").arg(d, due(a));
            break;
        case 6:
            out << RigaRegistratore(v.descrizioneBuono, 1, 1, a);
            break;
        default:
            out << QStringLiteral("DESC:") + d;
            out << QStringLiteral("VEND:%1:1:1").arg(due(a));
        }
    }

    for (const ReceiptRow &r : v.righe) {
        const double importo = r.prezzoUnitario * r.qtaOrdinata;
        if (importo > 0.000001) {
            articolo(r.descrizione, r.prezzoUnitario, r.qtaOrdinata, r.reparto);
            for (const ReceiptVariant &va : r.varianti) {
                if (va.prezzo != 0)
                    variante(va.descrizione, va.prezzo * r.qtaOrdinata, va.reparto);
            }
            file.rigaVendita = true;
        } else if (r.qtaOrdinata > 0) {
            double s = 0;
            for (const ReceiptVariant &va : r.varianti)
                s += va.prezzo;
            if (s > 0) {
                variantiPrezzate(r.descrizione, s, r.qtaOrdinata, r.reparto);
                file.rigaVendita = true;
            }
        } else if (r.qtaOrdinata < 0) {
            storno(r.descrizione, r.prezzoUnitario, std::fabs(r.qtaOrdinata), r.reparto);
        }
    }

    // Discount and surcharge.
    if (v.importoScontato != 0) {
        if (d57)
            out << QStringLiteral("SUBT:");
        switch (driver) {
        case 5:
            out << QStringLiteral("SCON:VAL:0:") + due(v.importoScontato);
            break;
        case 7:
            out << QStringLiteral("SCOV:") + due(v.importoScontato);
            break;
        case 6:
            out << QLatin1Char('=') + cent(v.importoScontato) + QStringLiteral("H4M");
            break;
        default:
            out << QStringLiteral("BONIF:%1:1:1").arg(due(v.importoScontato));
        }
    }
    if (v.maggiorazioneImp > 0) {
        if (d57)
            out << QStringLiteral("SUBT:");
        if (driver == 5)
            out << QStringLiteral("MAGG:VAL:0:") + due(v.maggiorazioneImp);
        else if (driver == 7)
            out << QStringLiteral("MAGV:") + due(v.maggiorazioneImp);
        else if (driver == 6)
            out << (v.maggiorazionePerc > 0
                    ? QLatin1Char('=') + due(v.maggiorazionePerc) + QStringLiteral("*6M")
                    : QLatin1Char('=') + cent(v.maggiorazioneImp) + QStringLiteral("H8M"));
    }

    // Customer block.
    const ReceiptCustomer &c = v.cliente;
    if (c.tipo != ReceiptCustomer::Tipo::Nessuno) {
        const bool completo = c.tipo == ReceiptCustomer::Tipo::BuonoOBadge;
        QString nota;
        if (completo && c.nota == ReceiptCustomer::Nota::Fattura)
            nota = pc + QStringLiteral("Seguira' fattura");
        else if (completo && c.nota == ReceiptCustomer::Nota::Credito)
            nota = pc + QStringLiteral("Cred.Residuo  ") + TestoMigliaia(c.credito);
        const QString badge = completo ? c.testoBadge : QString();
        if (driver == 6) {
            out << IntestazioneClienteRegistratore(c.nome, badge, c.codiceFiscale, nota);
        } else {
            out << pc;
            if (completo || !c.nome.isEmpty())
                out << pc + PulisciCampo(c.nome);
            if (!badge.isEmpty())
                out << pc + PulisciCampo(badge);
            if (d57) {
                if (!c.codiceFiscale.isEmpty())
                    out << QStringLiteral("CODF:") + PulisciCampo(c.codiceFiscale) << pc;
            } else if (completo || !c.codiceFiscale.isEmpty()) {
                out << pc + PulisciCampo(c.codiceFiscale);
            }
            if (!nota.isEmpty())
                out << nota;
        }
    }

    // Payment figures.
    const double T = arrotonda(v.impTicket);
    const double B = arrotonda(v.impBadge);
    const double V = arrotonda(v.impBuono);
    const double N = arrotonda(v.importoNetto);
    const double C = arrotonda(v.impBadge + v.impTicket + v.impBuono);
    const bool nvb = std::fabs(N - (V + B)) < 0.000001;
    QString X;
    if (C != 0) {
        const QString nonris = QStringLiteral("NONRIS:%1:0").arg(due(C));
        switch (driver) {
        case 2:
            X = QStringLiteral("NOCONT:%1:0").arg(due(C));
            break;
        case 5:
            X = nvb ? nonris : QString();
            break;
        case 6:
            X = nvb ? RigaPagamentoRegistratore(6, C) : QString();
            break;
        case 7:
            break;
        default:
            X = nonris;
        }
    }
    double M = 0;
    double K = 0;
    QString rigaResto;
    const bool contantiCarta = driver == 0 || (driver >= 4 && driver <= 7);
    if (contantiCarta) {
        M = std::max(0.0, arrotonda(v.impCartaCredito + v.impContanti));
        K = arrotonda(v.impCartaCredito);
    } else {
        const double lire = v.impEuro != 0 && v.convLireEuro != 0 ? v.impEuro / v.convLireEuro : 0;
        M = v.impCartaCredito + v.impContanti + lire;
        if (driver == 1 && v.resto != 0)
            rigaResto = QStringLiteral("RESTO:") + due(v.resto);
    }
    const QString ultimaRiga = contantiCarta ? QString() : PulisciCampo(v.ultimaRiga);

    if (driver == 2 && !ultimaRiga.isEmpty())
        out << QStringLiteral("ULTIMARIGA:") + ultimaRiga;

    // Points.
    if (v.punti) {
        out << pc;
        if (v.puntiGuadagnati != 0 || v.puntiSpesi != 0) {
            out << pc + QStringLiteral("Saldo punti prec.: ")
                    + TestoGenerale(v.saldoPuntiPrecedente);
            out << pc + QStringLiteral("Punti accumulati:  ") + TestoGenerale(v.puntiGuadagnati);
            if (v.puntiSpesi != 0)
                out << pc + QStringLiteral("Punti utilizzati:  ")
                        + TestoGenerale(std::fabs(v.puntiSpesi));
        }
        out << pc + QStringLiteral("Saldo punti:       ")
                + TestoGenerale(v.saldoPuntiPrecedente + v.puntiGuadagnati + v.puntiSpesi);
        out << pc;
    }

    // Payment lines.
    const bool altri = T != 0 || B != 0 || V != 0;
    if (M != 0 && !X.isEmpty()) {
        out << (driver == 6 ? RigaPagamentoRegistratore(1, M)
                            : QStringLiteral("CONT:%1:1").arg(due(M)));
    } else if (M != 0) {
        const bool resto = std::fabs(M - N) >= 0.000001 || altri;
        if (d57) {
            const bool s7 = driver == 7;
            if (T > 0)
                out << QStringLiteral("PAGA:%1:TICKET").arg(due(T))
                        + (s7 ? QStringLiteral(":6") : QString());
            if (B > 0)
                out << QStringLiteral("PAGA:%1:BADGE").arg(due(B))
                        + (s7 ? QStringLiteral(":5") : QString());
            if (V > 0)
                out << QStringLiteral("PAGA:%1:BUONO").arg(due(V))
                        + (s7 ? QStringLiteral(":7") : QString());
            if (resto)
                out << QStringLiteral("PAGA:%1:CONTANTI").arg(due(M))
                        + (s7 ? QStringLiteral(":1") : QString());
            else
                out << (s7 ? QStringLiteral("PAGA:0:CONTANTI:1") : QStringLiteral("PAGA:"));
        } else if (driver == 6) {
            if (T > 0)
                out << RigaPagamentoRegistratore(5, T);
            if (B > 0)
                out << RigaPagamentoRegistratore(6, B);
            if (V > 0)
                out << RigaPagamentoRegistratore(6, V);
            if (resto) {
                if (K > 0)
                    out << RigaPagamentoRegistratore(3, K);
                out << RigaPagamentoRegistratore(1, M - K);
            } else if (K > 0 && K != M) {
                out << RigaPagamentoRegistratore(3, K) << RigaPagamentoRegistratore(1, M - K);
            } else if (K > 0) {
                out << RigaPagamentoRegistratore(3, 0);
            } else {
                out << RigaPagamentoRegistratore(1, 0);
            }
        } else {
            out << (std::fabs(M - N) < 0.000001 ? QStringLiteral("CONT:0:0")
                                                : QStringLiteral("CONT:%1:0").arg(due(M)));
        }
    } else if (X.isEmpty()) {
        if (T > 0) {
            if (driver == 5)
                out << QStringLiteral("PAGA:%1:TICKET").arg(due(T));
            else if (driver == 7)
                out << QStringLiteral("PAGA:%1:TICKET:6").arg(due(T));
            else if (driver == 6)
                out << RigaPagamentoRegistratore(5, T);
        }
        if (V > 0 && driver == 7)
            out << QStringLiteral("PAGA:%1:BUONO:7").arg(due(V));
        if (B > 0 && driver == 7)
            out << QStringLiteral("PAGA:%1:BADGE:5").arg(due(B));
        if (!altri && file.rigaVendita)
            out << QStringLiteral("CONT:");
    }

    // Closing lines.
    if (!X.isEmpty())
        out << X;
    if (driver == 1) {
        if (!rigaResto.isEmpty())
            out << rigaResto;
        if (!ultimaRiga.isEmpty())
            out << QStringLiteral("ULTIMARIGA:") + ultimaRiga;
    } else if (driver == 2) {
        out << (v.resto != 0 ? QStringLiteral("DESC:Resto Euro ") + TestoMigliaia(v.resto)
                             : QStringLiteral("DESC:Totale Euro ") + TestoMigliaia(M));
        out << QStringLiteral("FINESCONTRINO");
    }
    return file;
}

} // namespace ReceiptLines
