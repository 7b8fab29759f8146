/*
 * Checks how error texts are prepared for display: withoutOperationNames strips the names of
 * program operations from a message, and breakable adds invisible places where a long run may
 * wrap. Both tests also feed in texts that must come back unchanged.
 */
#include "OperatorText.h"

#include <QStringList>
#include <gtest/gtest.h>

// Each raw text is paired with the exact result. The cases cover a name at the start, after a line
// break, inside a parenthesis, after "Errore in" and two in a row; there " in " goes along with
// the name. An unqualified SalvaSezione() stays, as do file names and abbreviations with dots.
TEST(OperatorText, TheOperationNamesInFrontOfAnErrorAreLeftOut)
{
    const struct {
        const char *raw;
        const char *shown;
    } cases[] = {
        {"Errore nella stampa del documento della vendita nr. 13\n"
         "SaleDocumentPrinter.PrintSaleDocument: porta della stampante non aperta, porta "
         "\"COM1\": File o cartella non trovati",
            "Errore nella stampa del documento della vendita nr. 13\n"
            "porta della stampante non aperta, porta \"COM1\": File o cartella non trovati"},
        {"IniFile.write: impossibile scrivere Cuvodesk.ini", "impossibile scrivere Cuvodesk.ini"},
        {"(Fiskora.Apri: nessuna risposta)", "(nessuna risposta)"},
        {"Errore in TDmExportComanda.EsportaVendita: la comanda non è stata esportata.",
            "Errore: la comanda non è stata esportata."},
        {"Errore in TDmContiDivisi.Dividi\n\rtavolo occupato", "Errore\n\rtavolo occupato"},
        {"Errore in SalvaSezione(). Nessun record", "Errore in SalvaSezione(). Nessun record"},
        {"Errore in TDmFileIni.SalvaSezione(). Nessun record", "Errore. Nessun record"},
        {"quorlo::QuorloSqlTable.setRecNo: Operazione non consentita su un dataset unidirezionale",
            "Operazione non consentita su un dataset unidirezionale"},
        {"Table.post (Cliente): Database.exec: archivio CUVOMATEURO: operazione non riuscita",
            "archivio CUVOMATEURO: operazione non riuscita"},
        {"Rossi S.p.A. ha pagato", "Rossi S.p.A. ha pagato"},
        {"Totale (coperti 4): 12,00", "Totale (coperti 4): 12,00"},
        // Not an operation: kept as typed.
        {"Totale: 12,00 - Sig. Rossi: tavolo 4", "Totale: 12,00 - Sig. Rossi: tavolo 4"},
        {"file.txt: mancante", "file.txt: mancante"},
        {"Cuvodesk.ini: manca la sezione", "Cuvodesk.ini: manca la sezione"},
    };
    // The literals hold accented letters as UTF-8, so both sides are decoded explicitly; the raw
    // text is printed on failure to identify the case.
    for (const auto &c : cases)
        EXPECT_EQ(OperatorText::withoutOperationNames(QString::fromUtf8(c.raw)),
            QString::fromUtf8(c.shown))
            << c.raw;
}

TEST(OperatorText, LongRunsWithoutSpacesGetBreakOpportunities)
{
    // The zero-width space marks a break opportunity without showing, so removing it must restore
    // the input exactly.
    const QChar zwsp(0x200B);
    // This path has 38 characters and no space, so at least one break is needed to keep every
    // piece within 20.
    const QString path = QStringLiteral("cassa/locale/demo/stampe/documenti.txt");
    const QString shown = OperatorText::breakable(QStringLiteral("porta ") + path);
    // Nothing visible changes.
    EXPECT_EQ(QString(shown).remove(zwsp), QStringLiteral("porta ") + path);
    // No run longer than the limit is left.
    for (const QString &piece : QString(shown).replace(zwsp, QLatin1Char(' ')).split(' '))
        EXPECT_LE(piece.size(), 20) << piece.toStdString();
    // Short words are left alone.
    EXPECT_EQ(OperatorText::breakable(QStringLiteral("Impossibile effettuare l'unione")),
        QStringLiteral("Impossibile effettuare l'unione"));
}
