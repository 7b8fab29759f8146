// Bills divided in equal parts on the simulated fiscal printer, a process of its own as
// scripts/run starts it: the till's split-bill form closes every part with "Scontrino",
// and each part's fiscal receipt, its stored sale and the reports agree to the cent and
// the cover.
#include "FiscalJournal.h"
#include "ModalDriver.h"
#include "ProgramOnDemo.h"
#include "RiepilogoIncassi.h"
#include "SystemClock.h"
#include "TDmStampaDocumento.h"
#include "TDmTouchTables.h"
#include "TWnChiusura.h"
#include "TWnConto.h"
#include "TWnMessageDlg.h"
#include "TWnNumero.h"
#include "TestSupport.h"
#include "TfmContiDivisi.h"
#include "TouchDocumentOutput.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int CopertoDemo = 1; // "Coperto"
constexpr int Margherita = 50;
constexpr int Caffe = 75; // "Caffè"

struct RigaOrdine {
    int articolo;
    double qta;
    double prezzo;
    const char *descrizione; // UTF-8
    double variante = 0; // the price of a variant a unit, 0 for none
};

long long cent(double v)
{
    return std::llround(v * 100);
}

// The simulated fiscal printer of the demo venue with the till on receipt driver 8: each
// receipt prints the sale number, so that it can be told to its sale.
class SplitOnTheFiscalPrinter : public ::testing::Test {
protected:
    void SetUp() override
    {
        p = std::make_unique<ProgramOnDemo>([this](SaleTestVenue &v) {
            v.setSale(
                QStringLiteral("Scontrino"), QStringLiteral("DriverCassa"), QStringLiteral("8"));
            v.setSale(QStringLiteral("Scontrino"), QStringLiteral("StampaProgressivo"),
                QStringLiteral("1"));
            v.setBackOffice(QStringLiteral("Stampa Settori"), QStringLiteral("UsaStampaSettori"),
                QStringLiteral("0"));
            cartella = v.file(QStringLiteral("ElaManager"));
            printer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            printer.start(QStringLiteral(FISCALSIM_EXE),
                {cartella, QStringLiteral("--stampa"),
                    v.file(QStringLiteral("stampe/scontrini.txt"))});
            ASSERT_TRUE(printer.waitForReadyRead(30000));
            ASSERT_TRUE(printer.readLine().startsWith("fiscalsim: in ascolto"));
        });
        p->modules->stampaDocumento().PausaDopoDocumentoMs = 0;
    }
    void TearDown() override
    {
        printer.terminate();
        printer.waitForFinished(10000);
    }

    QList<FiscalJournalReceipt> scontrini()
    {
        FiscalJournal j(QDir(cartella).filePath(QStringLiteral("journal.json")));
        j.load();
        return j.receipts();
    }

    // The order left open on a free table of the demo, as the order screen leaves it.
    int apriOrdine(const QList<RigaOrdine> &righe, int coperti)
    {
        Database &db = p->cuvo();
        const int tavolo
            = scalar(db, QStringLiteral("SELECT MIN(ID) FROM T_tavolo WHERE FL_STATO = 'L'"))
                  .toInt();
        const int operazione = 990000 + (++ordini);
        double importo = 0;
        int riga = 0;
        for (const RigaOrdine &r : righe) {
            ++riga;
            db.exec(QStringLiteral(
                        "INSERT INTO TempVenditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, "
                        "QTAORDINATA, PREZZOUNITARIO, IVA, DESCRIZIONE, NR_FATT_MOLT, "
                        "FL_RECORDESPORTATO, FL_VARIANTIMESSAGGI) VALUES (:P, 0, :R, :A, :Q, :PR, "
                        "10, :D, 1, 'S', :V)"),
                {{"P", operazione}, {"R", riga}, {"A", r.articolo}, {"Q", r.qta}, {"PR", r.prezzo},
                    {"D", QString::fromUtf8(r.descrizione)},
                    {"V", r.variante != 0 ? QStringLiteral("S") : QStringLiteral("N")}});
            if (r.variante != 0)
                db.exec(QStringLiteral("INSERT INTO W_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, "
                                       "ID_VARIANTE, DESCRIZIONE, PREZZO) VALUES (:P, 0, :R, 7, "
                                       "'Doppia mozzarella', :PR)"),
                    {{"P", operazione}, {"R", riga}, {"PR", r.variante}});
            importo += r.qta * (r.prezzo + r.variante);
        }
        db.exec(QStringLiteral("INSERT INTO TempVenditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO, "
                               "CASSA, TIPOCONTO, DD_TIPO_CONTO, IMPORTO, DATAINSERIMENTO) "
                               "VALUES (:P, 0, :T, 1, 'NO', 'NO', :I, :D)"),
            {{"P", operazione}, {"T", tavolo}, {"I", importo}, {"D", SystemClock::now()}});
        db.exec(QStringLiteral("UPDATE T_tavolo SET NR_OP_PROGRESSIVO = :P, NR_OP_FRAZIONAMENTO = "
                               "0, FL_STATO = 'C', NR_COPERTI = :C WHERE ID = :T"),
            {{"P", operazione}, {"C", coperti}, {"T", tavolo}});
        return tavolo;
    }

    // "Dividi in parti uguali" in `parti` on the table's split-bill form, every part closed
    // with `documento` ("Scontrino" unless told); the table's covers as each part after
    // the first opens.
    QList<int> dividi(
        int tavolo, int parti, TColor95Button *TWnConto::*documento = &TWnConto::BtnScontrino)
    {
        QList<int> copertiAlTavolo;
        int conti = 0;
        bool dividiPremuto = false;
        ModalDriver::EveryModal risposte(
            [&](QWidget *w) {
                if (auto *m = qobject_cast<TWnMessageDlg *>(w)) {
                    avvisi << m->messageText();
                    m->done(1);
                    return true;
                }
                if (auto *pad = qobject_cast<TWnNumero *>(w)) {
                    for (const QChar c : QString::number(parti))
                        ModalDriver::click(pad->Key(QString(c)));
                    ModalDriver::click(pad->Key(QStringLiteral("OK")));
                    return true;
                }
                if (auto *conto = qobject_cast<TWnConto *>(w)) {
                    // On top again once its closing window is gone: it is closing.
                    if (conto->property("parte").isValid())
                        return true;
                    conto->setProperty("parte", ++conti);
                    if (conti > 1)
                        copertiAlTavolo << scalar(p->cuvo(),
                            QStringLiteral("SELECT NR_COPERTI FROM T_tavolo WHERE ID = %1")
                                .arg(tavolo))
                                               .toInt();
                    // Clicked from the window's own loop: what the click opens is answered too.
                    QTimer::singleShot(
                        0, conto, [conto, documento] { ModalDriver::click(conto->*documento); });
                    return true;
                }
                if (auto *c = qobject_cast<TWnChiusura *>(w)) {
                    ModalDriver::click(c->BtnStampa());
                    return true;
                }
                if (auto *f = qobject_cast<TfmContiDivisi *>(w)) {
                    if (dividiPremuto)
                        return false;
                    dividiPremuto = true;
                    QTimer::singleShot(0, f, [f] { ModalDriver::click(f->BtnDividi()); });
                    return true;
                }
                return false;
            },
            600000);
        EXPECT_EQ(p->modules->ContiDivisi(tavolo), 6);
        EXPECT_EQ(conti, parti);
        return copertiAlTavolo;
    }

    // Each part of the split, its sale and its fiscal receipt: the receipt's lines are the
    // sale's lines and its total and payment the sale's amount, to the cent; the quantity
    // lines have the printer's decimals at most.
    void confrontaParti(int primaVendita, int parti, long long totale)
    {
        ASSERT_TRUE(
            TestSupport::waitFor([&] { return scontrini().size() >= ricevute + parti; }, 60000))
            << scontrini().size() << " receipts, " << avvisi.join('\n').toStdString();
        const QList<FiscalJournalReceipt> tutti = scontrini();
        QSqlQuery q = p->cuvo().exec(
            QStringLiteral("SELECT PROGRESSIVO, IMPORTO, IMPORTONETTO, TIPOCONTO FROM Venditat "
                           "WHERE FRAZIONAMENTO = 1 AND PROGRESSIVO > :P ORDER BY PROGRESSIVO"),
            {{"P", primaVendita}});
        long long somma = 0;
        int k = 0;
        const QRegularExpression quantita(QStringLiteral("^\\d+(,\\d{1,3})? x  \\d+,\\d\\d$"));
        while (q.next()) {
            const int numero = q.value(QStringLiteral("PROGRESSIVO")).toInt();
            SCOPED_TRACE(
                testing::Message() << "part " << ++k << " of " << parti << ", sale " << numero);
            const FiscalJournalReceipt &r = tutti.at(ricevute + k - 1);
            EXPECT_TRUE(r.texts.contains(QStringLiteral("Progr. %1").arg(numero)))
                << r.texts.join('|').toStdString();
            EXPECT_EQ(q.value(QStringLiteral("TIPOCONTO")).toString(), QStringLiteral("DI"));
            const long long importo = cent(q.value(QStringLiteral("IMPORTO")).toDouble());
            EXPECT_EQ(cent(q.value(QStringLiteral("IMPORTONETTO")).toDouble()), importo);
            EXPECT_EQ(cent(r.total), importo);
            long long pagato = 0;
            for (const FiscalJournalPayment &pg : r.payments)
                pagato += cent(pg.amount);
            EXPECT_EQ(pagato, importo);
            // The sale's lines in order, each with its variants, as the printer got them.
            QList<long long> righe;
            QSqlQuery d = p->cuvo().exec(
                QStringLiteral("SELECT D.RIGA, D.QTAORDINATA, D.PREZZOUNITARIO, (SELECT "
                               "SUM(V.PREZZO) FROM M_Varianti V WHERE V.PROGRESSIVO = "
                               "D.PROGRESSIVO AND V.FRAZIONAMENTO = 1 AND V.RIGA = D.RIGA) AS VAR "
                               "FROM Venditad D WHERE D.PROGRESSIVO = :P AND D.FRAZIONAMENTO = 1 "
                               "ORDER BY D.RIGA"),
                {{"P", numero}});
            while (d.next()) {
                const double qta = d.value(QStringLiteral("QTAORDINATA")).toDouble();
                righe << cent(qta * d.value(QStringLiteral("PREZZOUNITARIO")).toDouble());
                if (!d.value(QStringLiteral("VAR")).isNull())
                    righe << cent(qta * d.value(QStringLiteral("VAR")).toDouble());
            }
            QList<long long> stampate;
            for (const FiscalJournalLine &l : r.lines) {
                stampate << cent(l.amount);
                if (!l.quantity.isEmpty()) {
                    EXPECT_TRUE(quantita.match(l.quantity).hasMatch()) << l.quantity.toStdString();
                }
            }
            QList<long long> righeNonNulle;
            long long righeTotale = 0;
            for (long long c : righe) {
                righeTotale += c;
                if (c != 0)
                    righeNonNulle << c;
            }
            EXPECT_EQ(stampate, righeNonNulle);
            EXPECT_EQ(righeTotale, importo);
            somma += importo;
        }
        EXPECT_EQ(k, parti);
        EXPECT_EQ(somma, totale);
        ricevute += parti;
    }

    int ultimaVendita()
    {
        return scalar(p->cuvo(),
            QStringLiteral("SELECT COALESCE(MAX(PROGRESSIVO), 0) FROM Venditat WHERE "
                           "FRAZIONAMENTO = 1"))
            .toInt();
    }

    // The covers the takings summary counts for today.
    double copertiDelGiorno()
    {
        TDatiStampaRiepIncassi d;
        d.inizio = QDateTime(SystemClock::today(), QTime(0, 0));
        d.fine = QDateTime(SystemClock::today(), QTime(23, 59, 59));
        return CalcolaRiepilogo(FonteIncassi::Sede(&p->cuvo()), d, true).first().TOTALECOPERTI;
    }

    std::unique_ptr<ProgramOnDemo> p;
    QProcess printer;
    QString cartella;
    QStringList avvisi;
    int ricevute = 0;
    int ordini = 0;
};

} // namespace

// 13 covers at 1,00 in 6 parts (the fiscal roll used to print 2,16 six times against
// 13,00 stored), 0,90 in 20, and a dinner with covers, pizzas with a variant and coffees
// in 2 to 20 parts.
TEST_F(SplitOnTheFiscalPrinter, EveryPartsReceiptIsItsStoredSale)
{
    struct Caso {
        QList<RigaOrdine> righe;
        int coperti;
        QList<int> parti;
    };
    const QList<Caso> casi = {
        {{{CopertoDemo, 13, 1, "Coperto"}}, 13, {6}},
        {{{Caffe, 1, 0.9, "Caffè"}}, 0, {20}},
        {{{CopertoDemo, 3, 2, "Coperto"}, {Margherita, 2, 7, "Pizza margherita", 1.5},
             {Caffe, 3, 1.2, "Caffè"}},
            3, {2, 3, 7, 11, 13, 17, 19, 20}},
    };
    for (const Caso &c : casi) {
        for (int n : c.parti) {
            SCOPED_TRACE(testing::Message() << n << " parts");
            long long totale = 0;
            for (const RigaOrdine &r : c.righe)
                totale += cent(r.qta * (r.prezzo + r.variante));
            const double copertiPrima = copertiDelGiorno();
            const int primaVendita = ultimaVendita();
            const int tavolo = apriOrdine(c.righe, c.coperti);
            const QList<int> copertiAlTavolo = dividi(tavolo, n);
            confrontaParti(primaVendita, n, totale);
            // The table keeps its guests while parts remain, and is free at the end.
            EXPECT_EQ(copertiAlTavolo, QList<int>(n - 1, c.coperti));
            EXPECT_EQ(scalar(p->cuvo(),
                          QStringLiteral("SELECT FL_STATO FROM T_tavolo WHERE ID = %1").arg(tavolo))
                          .toString()
                          .trimmed(),
                QStringLiteral("L"));
            // The bill's covers count once in the takings.
            EXPECT_DOUBLE_EQ(copertiDelGiorno(), copertiPrima + c.coperti);
        }
    }
    // Nothing but the question before each split, which tells the parts' amounts.
    ASSERT_EQ(avvisi.size(), 10) << avvisi.join('\n').toStdString();
    EXPECT_EQ(avvisi.first(),
        QStringLiteral("Confermi la divisione del conto in 6 operazioni: 5 di importo € 2,17 e "
                       "1 di importo € 2,15"));
    EXPECT_EQ(avvisi.at(1),
        QStringLiteral("Confermi la divisione del conto in 20 operazioni: 10 di importo € 0,05 e "
                       "10 di importo € 0,04"));
}

namespace {

// One "Ricevuta" as the document printer got it: its number, its lines (quantity, price
// and amount in cents, as printed, with the prices of their variant lines) and its TOTALE.
struct RicevutaStampata {
    int numero = 0;
    struct Riga {
        QString testo;
        double qta = 0;
        long long prezzo = 0;
        long long importo = 0;
        // The prices its variant lines print under it, a unit.
        long long varianti = 0;
    };
    QList<Riga> righe;
    long long totale = -1;
};

long long centesimi(const QString &importo)
{
    QString t = importo;
    t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return std::llround(t.toDouble() * 100);
}

// The receipts in the printer's bytes, in print order. The printer's control codes (ESC
// and the byte after it, every other control byte) are dropped before the text is read.
QList<RicevutaStampata> leggiRicevute(const QByteArray &stampa)
{
    QString testo;
    for (qsizetype i = 0; i < stampa.size(); ++i) {
        const auto b = static_cast<unsigned char>(stampa.at(i));
        if (b == 0x1b)
            ++i;
        else if (b >= 0x20 || b == '\n')
            testo += QChar(b);
    }
    const QRegularExpression numero(QStringLiteral("RICEVUTA n\\. (\\d+)"));
    const QRegularExpression riga(QStringLiteral(
        "^\\s*(\\d+(?:,\\d+)?)\\s+(.*\\S)\\s+(-?[\\d.]+,\\d\\d)\\s+(-?[\\d.]+,\\d\\d)\\s*$"));
    const QRegularExpression totale(QStringLiteral("^\\s*TOTALE\\s+(-?[\\d.]+,\\d\\d)"));
    const QRegularExpression variante(QStringLiteral("\\S\\s+(-?[\\d.]+,\\d\\d)\\s*$"));
    QList<RicevutaStampata> ricevute;
    bool righe = false;
    for (QString l : testo.split(QLatin1Char('\n'))) {
        l.remove(QLatin1Char('\r'));
        if (const auto m = numero.match(l); m.hasMatch()) {
            ricevute << RicevutaStampata {m.captured(1).toInt(), {}, -1};
            righe = false;
        } else if (ricevute.isEmpty()) {
            continue;
        } else if (l.contains(QStringLiteral("QTA' DESCRIZIONE"))) {
            righe = true;
        } else if (const auto t = totale.match(l); t.hasMatch()) {
            ricevute.last().totale = centesimi(t.captured(1));
            righe = false;
        } else if (righe && !l.trimmed().isEmpty()) {
            auto &lette = ricevute.last().righe;
            if (const auto r = riga.match(l); r.hasMatch()) {
                lette << RicevutaStampata::Riga {l.trimmed(),
                    QString(r.captured(1)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(),
                    centesimi(r.captured(3)), centesimi(r.captured(4)), 0};
            } else if (lette.isEmpty() || !l.startsWith(QStringLiteral("   "))) {
                ADD_FAILURE() << "a line that is no article: " << l.toStdString();
            } else if (const auto v = variante.match(l); v.hasMatch()) {
                // A variant with its price, under the article's.
                lette.last().varianti += centesimi(v.captured(1));
                lette.last().testo += QLatin1Char('|') + l.trimmed();
            } else {
                lette.last().testo += QLatin1Char('|') + l.trimmed();
            }
        }
    }
    return ricevute;
}

} // namespace

// The "Ricevuta" of each part as the till prints it on the demo's document printer: 13,00
// in 6 parts, 0,90 in 20 and a dinner with a pizza's variant in 7. Each line's amount is its
// quantity times its price, the lines add up to TOTALE, TOTALE is the part's stored net
// amount, and the parts add up to the bill.
TEST_F(SplitOnTheFiscalPrinter, EveryPartsPrintedReceiptAddsUp)
{
    struct Caso {
        QList<RigaOrdine> righe;
        int coperti;
        int parti;
    };
    const QList<Caso> casi = {
        {{{CopertoDemo, 13, 1, "Coperto"}}, 13, 6},
        {{{Caffe, 1, 0.9, "Caffè"}}, 0, 20},
        {{{CopertoDemo, 3, 2, "Coperto"}, {Margherita, 2, 7, "Pizza margherita", 1.5},
             {Caffe, 3, 1.2, "Caffè"}},
            3, 7},
    };
    const QString file = p->venue.file(QStringLiteral("stampe/documenti.txt"));
    ASSERT_TRUE(p->modules->documentOutput().DocumentPrinterConfigured());
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << c.parti << " parts");
        long long totale = 0;
        for (const RigaOrdine &r : c.righe)
            totale += cent(r.qta * (r.prezzo + r.variante));
        const qsizetype prima = TestSupport::readFile(file).size();
        const int tavolo = apriOrdine(c.righe, c.coperti);
        dividi(tavolo, c.parti, &TWnConto::BtnRicevuta);
        ASSERT_TRUE(
            TestSupport::waitFor([&] { return !p->modules->documentOutput().Printing(); }, 60000));
        const QByteArray stampa = TestSupport::readFile(file).mid(prima);
        const QList<RicevutaStampata> ricevute = leggiRicevute(stampa);
        ASSERT_EQ(ricevute.size(), c.parti) << stampa.toStdString();
        long long somma = 0;
        for (const RicevutaStampata &r : ricevute) {
            SCOPED_TRACE(testing::Message() << "RICEVUTA n. " << r.numero);
            QSqlQuery q = p->cuvo().exec(
                QStringLiteral("SELECT IMPORTONETTO FROM Venditat WHERE TIPODOCUMENTO = 'RI' AND "
                               "NUMERORICEVUTA = :N AND TIPOCONTO = 'DI'"),
                {{"N", r.numero}});
            ASSERT_TRUE(q.next());
            long long righe = 0;
            for (const RicevutaStampata::Riga &l : r.righe) {
                EXPECT_EQ(l.importo, std::llround(l.qta * double(l.prezzo + l.varianti)))
                    << l.testo.toStdString();
                EXPECT_GT(l.importo, 0) << l.testo.toStdString();
                righe += l.importo;
            }
            EXPECT_EQ(righe, r.totale) << stampa.toStdString();
            EXPECT_EQ(r.totale, cent(q.value(QStringLiteral("IMPORTONETTO")).toDouble()));
            somma += r.totale;
        }
        EXPECT_EQ(somma, totale);
    }
    // The question before each split tells the parts' amounts.
    ASSERT_EQ(avvisi.size(), 3) << avvisi.join('\n').toStdString();
    EXPECT_EQ(avvisi.at(0),
        QStringLiteral("Confermi la divisione del conto in 6 operazioni: 5 di importo € 2,17 e "
                       "1 di importo € 2,15"));
    EXPECT_EQ(avvisi.at(1),
        QStringLiteral("Confermi la divisione del conto in 20 operazioni: 10 di importo € 0,05 e "
                       "10 di importo € 0,04"));
    // 26,60 in 7: every part alike.
    EXPECT_EQ(avvisi.at(2),
        QStringLiteral("Confermi la divisione del conto in 7 operazioni di importo € 3,80"));
}
