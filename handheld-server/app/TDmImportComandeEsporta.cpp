// The order file for the outside order-printing program, the test-bill file
// of a bill request, and the feeding of the sector printing.
#include "CodePage.h"
#include "ComandaAnagrafiche.h"
#include "ComandaFileFormat.h"
#include "Database.h"
#include "ImportTesto.h"
#include "OperationError.h"
#include "PrezziComanda.h"
#include "SqlHelpers.h"
#include "TDmImportComande.h"
#include "TSlipPrinter.h"
#include "TfmStampaSettore.h"
#include "UApplication.h"
#include "UIniParams.h"
#include "UtilsServerText.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <filesystem>
#include <stdexcept>

namespace {

// The tokens of an order text: each is the text up to the next "|".
QStringList tokenDi(const QString &testo)
{
    QStringList token = testo.split(QLatin1Char('|'));
    // The piece after the last "|" is dropped: "F1|12|T5|" splits into four pieces, the last one
    // empty, and gives three tokens. A text without a closing "|" loses its tail, and an empty
    // text gives an empty list.
    token.removeLast();
    return token;
}

double prezzoVariante(Database &db, int variante)
{
    return SqlHelpers::primo(db, QStringLiteral("select PREZZO from T_varianti where ID = :ID"),
        {{QStringLiteral("ID"), variante}})
        .toDouble();
}

// The table of the third token: the number after its first "T" (of the part
// before ";"); ok false when that is not a number.
int numeroTavolo(const QString &token, bool *ok)
{
    // "T12;4" is first cut to "T12" and gives 12; a plain "12" gives 12 as well. Only one "T" is
    // removed, so "TT5" leaves "T5", which sets ok to false and returns 0.
    QString testo = token.section(QLatin1Char(';'), 0, 0);
    const qsizetype t = testo.indexOf(QLatin1Char('T'));
    if (t >= 0)
        testo.remove(t, 1);
    return testo.toInt(ok);
}

} // namespace

TSlipPrinter &TDmImportComande::SlipPrinter()
{
    // The settings are loaded and the timer is reset only when the instance is made; later calls
    // hand back the same one, so the slip lines of successive tokens reach one object.
    if (!m_slip) {
        m_slip = std::make_unique<TSlipPrinter>();
        m_slip->LoadSlipPrinterSettings(*m_settings.GetBackOfficeIni(), *m_db);
        m_slip->ResetSlipPrintTimer();
    }
    return *m_slip;
}

QString TDmImportComande::GetTestoTavolo(int tavolo)
{
    const QString alternativo = SqlHelpers::primo(*m_db,
        QStringLiteral("select ID_ALTERNATIVO from T_tavolo where ID = :ID"),
        {{QStringLiteral("ID"),
            tavolo}}).toString();
    if (alternativo.isEmpty())
        return {};
    qsizetype cifre = 0;
    // Counts the leading digits, so that only they are padded and the rest is kept: "7A" gives
    // "T007A". The padding never cuts, so "1234" gives "T1234".
    while (cifre < alternativo.size() && alternativo.at(cifre).isDigit())
        ++cifre;
    return QStringLiteral("T") + QString::asprintf("%.3d", LeadingDigitsToInt(alternativo))
        + alternativo.mid(cifre);
}

int TDmImportComande::salaTavolo(int tavolo)
{
    return SqlHelpers::primo(*m_db, QStringLiteral("select ID_SALA from T_tavolo where ID = :ID"),
        {{QStringLiteral("ID"), tavolo}})
        .toInt();
}

int TDmImportComande::settoreArticolo(int articolo, int tavolo)
{
    QSqlQuery a
        = m_db->exec(QStringLiteral("select FL_FORZA_SETT_BAR, FL_FORZA_SETT_PIZZA, SETTORESTAMPA, "
                                    "SETTORESTAMPA2, SETTORESTAMPA3 from Tab_arti where ID = :ID"),
            {{QStringLiteral("ID"), articolo}});
    // settore is the article's own sector; forzato is the one returned when the room has no rule
    // of its own. The first case that fits decides: the bar flag, the pizza flag, a second or
    // third sector on the article (forzato stays 0), and otherwise the own sector.
    int forzato = 0;
    int settore = 0;
    if (a.next()) {
        settore = a.value(QStringLiteral("SETTORESTAMPA")).toInt();
        const QVariantMap cassa {{QStringLiteral("ID"), GetCassa(m_settings)}};
        if (a.value(QStringLiteral("FL_FORZA_SETT_BAR")).toString() == QLatin1String("S"))
            forzato = SqlHelpers::primo(*m_db,
                QStringLiteral("select SETTORE_STAMPA_BAR from TAB_CASS where ID = :ID"), cassa)
                          .toInt();
        else if (a.value(QStringLiteral("FL_FORZA_SETT_PIZZA")).toString() == QLatin1String("S"))
            forzato = SqlHelpers::primo(*m_db,
                QStringLiteral("select SETTORE_STAMPA_PIZZA from TAB_CASS where ID = :ID"), cassa)
                          .toInt();
        else if (a.value(QStringLiteral("SETTORESTAMPA2")).toInt() != 0
            || a.value(QStringLiteral("SETTORESTAMPA3")).toInt() != 0)
            forzato = 0;
        else
            forzato = settore;
    }
    // The room's rule is looked up by the forced sector, or by the own sector when none is forced.
    // An article with SETTORESTAMPA 3 and SETTORESTAMPA2 5 has forzato 0 but is still looked up
    // under 3.
    const int chiave = forzato != 0 ? forzato : settore;
    const int sala = SqlHelpers::primo(*m_db,
        QStringLiteral("select SETTORESTAMPA2 from T_SettoreSala where SALA = :S "
                       "and SETTORESTAMPA = :K"),
        {{QStringLiteral("S"), salaTavolo(tavolo)},
            {QStringLiteral("K"),
                chiave}}).toInt();
    // A room sector other than 0 wins. Without one, the article with sectors 3 and 5 above returns
    // 0, not 3, while an article with sector 3 alone returns 3.
    return sala != 0 ? sala : forzato;
}

// Looks ahead from the article at indice to its variants, because the article's price is needed
// before the caller's loop reaches them. The result is the product of the variants' factors;
// frazione gets the last factor strictly between 0 and 1, or 0 when there is none. Variants with
// factors 0.5 and 1.2 give 0.6, with frazione 0.5.
double TDmImportComande::fattoreRiga(const QStringList &token, int indice, double *frazione)
{
    double fattore = 1;
    *frazione = 0;
    for (int i = indice + 1; i < token.size(); ++i) {
        const QString &t = token.at(i);
        // The next article ends the run; tokens of other kinds in between are skipped and do not
        // end it.
        if (t.startsWith(QLatin1Char('A')))
            break;
        if (!t.startsWith(QLatin1Char('V')))
            continue;
        const double f = m_anagrafiche->GetFattoreVariante(t.mid(1).toInt());
        fattore *= f;
        if (f > 0 && f < 1)
            *frazione = f;
    }
    return fattore;
}

void TDmImportComande::ApriFileEsportazione(const QString &primoToken, bool contoProva)
{
    // The handheld's first token names the file: a plain name, never a path.
    if (!NomeFileComandaValido(primoToken))
        throwFailure(QStringLiteral("TDmImportComande"), QStringLiteral("ApriFileEsportazione"),
            QStringLiteral("nome del file comanda non valido: '%1'").arg(primoToken));
    m_cartellaEsportazione = GetPathFileExport(m_settings);
    if (m_cartellaEsportazione.isEmpty())
        throwFailure(QStringLiteral("TDmImportComande"), QStringLiteral("ApriFileEsportazione"),
            QStringLiteral("cartella di esportazione delle comande non impostata"));
    if (!m_cartellaEsportazione.endsWith(QLatin1Char('/')))
        m_cartellaEsportazione += QLatin1Char('/');
    // TEMP lies below the export folder so that CopiaFileEsportazione can finish with a plain
    // rename, which would fail across file systems.
    const QString temp = m_cartellaEsportazione + QStringLiteral("TEMP/");
    if (!QDir().mkpath(temp))
        throwFailure(QStringLiteral("TDmImportComande"), QStringLiteral("ApriFileEsportazione"),
            QStringLiteral("impossibile creare la cartella %1").arg(temp));
    const QString nome = primoToken + QLatin1Char('.')
        + (contoProva ? QStringLiteral("DT3") : GetEstensioneFile(m_settings));
    m_file = std::make_unique<QFile>(temp + nome);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // The reason is read before the reset destroys the file object. With m_file null again,
        // the CopiaFileEsportazione call in EsportaComanda's error path does nothing, and this
        // failure is the one the caller sees.
        const QString motivo = m_file->errorString();
        m_file.reset();
        throwFailure(QStringLiteral("TDmImportComande"), QStringLiteral("ApriFileEsportazione"),
            QStringLiteral("impossibile creare il file %1: %2").arg(temp + nome, motivo));
    }
}

void TDmImportComande::scriviRigaFile(const QString &riga)
{
    if (!m_file)
        throwFailure(QStringLiteral("TDmImportComande"), QStringLiteral("EsportaComanda"),
            QStringLiteral("file comanda non aperto"));
    const QByteArray byte = CodePage::toSingleByte(riga) + "\r\n";
    if (m_file->write(byte) != byte.size())
        throwFailure(QStringLiteral("TDmImportComande"), QStringLiteral("EsportaComanda"),
            QStringLiteral("scrittura non riuscita su %1: %2")
                .arg(m_file->fileName(), m_file->errorString()));
}

void TDmImportComande::CopiaFileEsportazione()
{
    // There is no file when opening it failed or when the order text held no token at all.
    if (!m_file)
        return;
    // The name is taken while the file object exists. Closing comes before the rename, so that
    // buffered bytes are written out before the file appears under its final name.
    const QString origine = m_file->fileName();
    m_file->close();
    m_file.reset();
    const QString destinazione = m_cartellaEsportazione + QFileInfo(origine).fileName();
    // A rename within the folder: the order-printing program sees the whole
    // file or none of it.
    std::error_code ec;
    // This rename replaces a file of the same name already in the export folder; QFile::rename
    // would refuse to.
    std::filesystem::rename(std::filesystem::path(origine.toStdString()),
        std::filesystem::path(destinazione.toStdString()), ec);
    if (ec)
        throwFailure(QStringLiteral("TDmImportComande"), QStringLiteral("CopiaFileEsportazione"),
            QStringLiteral("impossibile spostare %1 in %2: %3")
                .arg(origine, destinazione, QString::fromStdString(ec.message())));
}

// The first three tokens are known by position: the file name, a field copied as it is, and the
// table. From the fourth on, the first letter decides. fattore, contatore and rimanenti carry over
// from one token to the next, so the tokens must be handled in their order.
void TDmImportComande::EsportaComanda(const QString &testo, bool contoProva)
{
    const QStringList token = tokenDi(testo);
    const bool riepilogo = GetStampaRiepilogo(m_settings);
    // Raised before it is used, so the first dish made of parts gets group 101.
    int contatore = 100;
    int rimanenti = 0;
    double fattore = 1;
    double frazione = 0;
    int tavolo = 0;
    try {
        for (int i = 0; i < token.size(); ++i) {
            const QString &t = token.at(i);
            const int posizione = i + 1;
            if (riepilogo)
                SlipPrinter().AddSlipLines(t, posizione);
            // One branch per field of the line, even where two write alike.
            if (posizione == 1) {
                ApriFileEsportazione(t, contoProva);
            } else if (posizione == 2) { // NOLINT(bugprone-branch-clone)
                scriviRigaFile(t);
            } else if (posizione == 3) {
                bool ok = false;
                tavolo = numeroTavolo(t, &ok);
                // A table token that is not a number, or a table without an alternative number, is
                // written as it was received.
                const QString forma = ok ? GetTestoTavolo(tavolo) : QString();
                scriviRigaFile(forma.isEmpty() ? t : forma);
            } else if (t.startsWith(QLatin1Char('A'))) {
                // The factor stays in force for the variant lines that follow, until the next
                // article sets it again.
                fattore = fattoreRiga(token, i, &frazione);
                const int articolo = ComandaFileFormat::NumeroArticolo(t, contoProva);
                QSqlQuery a = m_db->exec(
                    QStringLiteral("select PREZZOSTANDARD, RAGGRUPPAMENTO from Tab_arti "
                                   "where ID = :ID"),
                    {{QStringLiteral("ID"), articolo}});
                const bool trovato = a.next();
                // An article not found in Tab_arti still gets its line, with price 0.
                const double prezzo
                    = (trovato ? a.value(QStringLiteral("PREZZOSTANDARD")).toDouble() : 0.0)
                    * fattore;
                int gruppo = 0;
                // An article that completes an open dish takes that dish's group. With two
                // articles of fraction 0.5, the first opens group 101 and leaves one part to come;
                // the second takes 101 and brings rimanenti to 0; a third such article opens 102.
                if (rimanenti > 0) {
                    --rimanenti;
                    gruppo = contatore;
                } else if (frazione > 0) {
                    // Two halves, or three thirds, make one dish.
                    gruppo = ++contatore;
                    // The cast drops the decimals: 0.5 gives 2 - 1 = 1 part still to come, and
                    // 0.33 gives 3.03, so 3 - 1 = 2.
                    rimanenti = int(1 / frazione) - 1;
                } else {
                    gruppo = trovato ? a.value(QStringLiteral("RAGGRUPPAMENTO")).toInt() : 0;
                }
                scriviRigaFile(ComandaFileFormat::ParteArticolo(t) + QLatin1Char(';')
                    + ComandaFileFormat::Prezzo(prezzo) + QLatin1Char(';')
                    + ComandaFileFormat::Settore(settoreArticolo(articolo, tavolo))
                    + QLatin1Char(';') + ComandaFileFormat::Gruppo(gruppo));
                // The messages tied to the article in the master data follow its line directly,
                // ahead of the order's own variants and messages.
                QSqlQuery messaggi = m_db->exec(
                    QStringLiteral("select ID_MESSAGGIO from ArtMess where ID_ARTICOLO = :ID "
                                   "and ID_MESSAGGIO is not null and ID_MESSAGGIO <> 0 "
                                   "order by ID_ARTICOLO, PROGRESSIVO"),
                    {{QStringLiteral("ID"), articolo}});
                while (messaggi.next())
                    scriviRigaFile(QStringLiteral("M")
                        + QString::asprintf(
                            "%.3d", messaggi.value(QStringLiteral("ID_MESSAGGIO")).toInt()));
            } else if (t.startsWith(QLatin1Char('V'))) {
                // A variant is scaled by the factor of the whole article: a price of 2.00 under a
                // factor of 0.5 is written as 1.00.
                scriviRigaFile(t + QLatin1Char(';')
                    + ComandaFileFormat::Prezzo(prezzoVariante(*m_db, t.mid(1).toInt()) * fattore));
            } else if (t.startsWith(QLatin1Char('I'))) {
                // Whatever follows the "I" in the token is left out; the line has this fixed form.
                scriviRigaFile(QStringLiteral("I000"));
            } else if (!contoProva) {
                // Remaining tokens, such as messages, are copied for an order and left out of a
                // test bill.
                scriviRigaFile(t);
            }
        }
        // Position 0 with an empty text follows the last token; it is not sent when a token
        // failed.
        if (riepilogo)
            SlipPrinter().AddSlipLines(QString(), 0);
    } catch (...) {
        // What was written still reaches the order-printing program.
        CopiaFileEsportazione();
        // The caller still has to learn that the order failed, although the part written has been
        // moved.
        throw;
    }
    CopiaFileEsportazione();
}

TDmImportComande::StampeGruppo::StampeGruppo(TDmImportComande &dm)
    : NestedScope(dm.m_stampeGruppo, {}, [&dm] {
        // Both readings belong to one group of prints; dropping them here makes the next group
        // read the data again.
        dm.m_letturaStampe.reset();
        dm.m_camerieriStampati.clear();
    })
{
}

// The waiter's name as the sector prints print it, read once a group of prints.
QString TDmImportComande::testoCameriereStampato(int cameriere)
{
    QString testoCameriere;
    if (const auto letto = m_camerieriStampati.constFind(cameriere);
        letto != m_camerieriStampati.cend()) {
        testoCameriere = *letto;
    } else {
        testoCameriere = SqlHelpers::primo(*m_db,
            QStringLiteral("select DESCRIZIONE from T_operatore where ID = :ID"),
            {{QStringLiteral("ID"),
                cameriere}}).toString();
        // An empty name is kept too, so a waiter without a description is looked up once in a
        // group, not at each order.
        if (m_stampeGruppo)
            m_camerieriStampati.insert(cameriere, testoCameriere);
    }
    return testoCameriere;
}

// The prints' heading from the order's table token: the table as it is printed and the
// waiter; the table's room.
int TDmImportComande::intestaStampa(TfmStampaSettore &stampa, const QString &t, int cameriere)
{
    bool ok = false;
    const int tavolo = numeroTavolo(t, &ok);
    // The room and the alternative number of the table in one read.
    QString alternativo;
    int sala = 0;
    {
        // The inner block ends the statement's life before GetTestoTavolo and the waiter's lookup
        // run their own queries.
        Database::Statement q = m_db->execCached(
            QStringLiteral("select ID_SALA, ID_ALTERNATIVO from T_tavolo where ID = :ID"),
            {{QStringLiteral("ID"), tavolo}});
        if (q->next()) {
            sala = q->value(QStringLiteral("ID_SALA")).toInt();
            alternativo = q->value(QStringLiteral("ID_ALTERNATIVO")).toString();
        }
    }
    QString testoTavolo;
    // The form of the token chooses the form of the heading. For table 7 with alternative number
    // "12B", "T7;2" prints "T012B" and "T7" prints "12B"; without an alternative number, "T7"
    // prints "7".
    if (t.contains(QLatin1Char(';'))) {
        testoTavolo = GetTestoTavolo(tavolo);
    } else {
        testoTavolo = alternativo;
        if (testoTavolo.isEmpty())
            testoTavolo = QString::number(tavolo);
    }
    QString testoCameriere = testoCameriereStampato(cameriere);
    // A waiter without a name is printed by number.
    if (testoCameriere.isEmpty())
        testoCameriere = QString::number(cameriere);
    stampa.SetIntestazione(testoTavolo, testoCameriere, false, 0, QString(), QString());
    return sala;
}

void TDmImportComande::StampaComandaSettori(const QString &testo)
{
    const QStringList token = tokenDi(testo);
    const bool riepilogo = GetStampaRiepilogo(m_settings);
    TfmStampaSettore &stampa = StampaSettore();
    // Opened by the first order printed in a group and kept after this call returns; StampeGruppo
    // drops it.
    if (m_stampeGruppo && !m_letturaStampe)
        m_letturaStampe = std::make_unique<TfmStampaSettore::LetturaGruppo>(stampa);
    // This object and the next are not used by name: their lifetime is what counts. They span the
    // order from its first token to the printing at the end.
    const PrezziComanda::Ordine prezziOrdine(*m_prezzi);
    const ComandaAnagrafiche::LetturaOrdine lettura(*m_anagrafiche);
    int riga = 0;
    double fattore = 1;
    double frazione = 0;
    int cameriere = 0;
    int sala = 0;
    for (int i = 0; i < token.size(); ++i) {
        const QString &t = token.at(i);
        const int posizione = i + 1;
        if (riepilogo)
            SlipPrinter().AddSlipLines(t, posizione);
        // The file name has no use in sector printing, but the slip printer has already been given
        // it above.
        if (posizione == 1)
            continue;
        if (posizione == 2) {
            bool ok = false;
            cameriere = t.toInt(&ok);
            // Stops the order before any heading or element is handed to the sector printing.
            if (!ok)
                throwFailure(QStringLiteral("TDmImportComande"),
                    QStringLiteral("StampaComandaSettori"),
                    QStringLiteral("'%1' non è un codice cameriere valido").arg(t));
            continue;
        }
        if (posizione == 3) {
            // The heading needs the waiter from the second token, and the room found here goes
            // with each element added below.
            sala = intestaStampa(stampa, t, cameriere);
            continue;
        }
        if (t.startsWith(QLatin1Char('A'))) {
            // Counts articles, not tokens: the variants and messages that follow carry the number
            // of the article they belong to.
            ++riga;
            const qsizetype piu = t.indexOf(QLatin1Char('+'));
            bool ok = false;
            // In "A12+3" the "+" is at index 3, so two characters are taken and the article is 12,
            // with quantity 3. Without a "+", the length -1 takes the whole rest and the quantity
            // stays 1.
            const int articolo = t.mid(1, piu < 0 ? -1 : piu - 1).toInt(&ok);
            int quantita = 1;
            if (piu >= 0) {
                bool okQ = false;
                const int q = t.mid(piu + 1).toInt(&okQ);
                // A quantity that cannot be read leaves 1 in place.
                if (okQ)
                    quantita = q;
            }
            fattore = fattoreRiga(token, i, &frazione);
            // The price list comes from m_listinoCorrente, which this method does not set, so it
            // has to hold the right list before the call. An unreadable article number is priced
            // and added as article 0.
            const double prezzo
                = m_prezzi->GetPrezzoArticolo(m_listinoCorrente, ok ? articolo : 0) * fattore;
            stampa.AddElemento(
                ok ? articolo : 0, riga, QStringLiteral("A"), quantita, prezzo, sala);
        } else if (t.startsWith(QLatin1Char('V'))) {
            const int variante = t.mid(1).toInt();
            stampa.AddElemento(variante, riga, QStringLiteral("V"), 0,
                prezzoVariante(*m_db, variante) * fattore, sala);
        } else if (t.startsWith(QLatin1Char('I'))) {
            stampa.AddElemento(0, riga, QStringLiteral("I"), 0, 0, sala);
        } else {
            // Tokens with any other first letter are taken as messages: the letter is dropped and
            // the rest read as a code, so "M004" gives 4 and a rest that is not a number gives 0.
            stampa.AddElemento(t.mid(1).toInt(), riga, QStringLiteral("M"), 0, 0, sala);
        }
    }
    // Reached only when each token was accepted; an exception in the loop leaves before it.
    stampa.DoStampaSettori();
    if (riepilogo)
        SlipPrinter().AddSlipLines(QString(), 0);
}
