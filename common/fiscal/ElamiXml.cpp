/*
 * Builds the command texts for the fiscal printer and the names shown for commands, attributes,
 * sizes and payments. A direct command is made in two steps: GetParametriComandoDiretto escapes
 * the values and wraps them in elements, then GetXmlComando puts that text inside the command.
 * GetXmlReset gives the command that goes with a Z report, and GetComandoInfo the query for one
 * printer information item. Command numbers index a table and a switch, so both depend on the
 * order of TElamiComando.
 */
#include "ElamiXml.h"

#include "ElamiNumeri.h"
#include "ElamiTipi.h"
#include "OperationError.h"

#include <stdexcept>

namespace ElamiXml {

namespace {

const QString &caratteriAmmessi()
{
    // Letters are listed in lower case only, so TestoXml lowers A-Z before looking them up. The
    // semicolon and the ampersand must stay in the list because the entities TestoXml inserts
    // contain them.
    static const QString ammessi
        = QStringLiteral(" \\|!#$%&/()=?^[*+]@#\u00a7,;.:-_0123456789abcdefghijklmnopqrstuvwxyz");
    return ammessi;
}

void controllaComando(int comando)
{
    if (comando < 0 || comando > ElamiComandoMax) {
        throw OperationError(QStringLiteral("TElamiComando (%1) non gestito").arg(comando));
    }
}

// The XML entity of a character that may not stand as it is in a value; null for any other.
const char *entita(QChar c)
{
    switch (c.unicode()) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        return nullptr;
    }
}

} // namespace

// Works on the whole text in place: forbidden characters become an entity if they have one,
// otherwise an underscore. For example a;b&c<d becomes 'a_b&amp;c&lt;d', with the quotes included.
QString TestoXml(const QString &testo)
{
    if (testo.isEmpty())
        return {};
    QString t = testo;
    // Semicolons go first: after the ampersand step this replacement would also hit the end of
    // each "&amp;".
    t.replace(QLatin1Char(';'), QLatin1Char('_'));
    t.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const QChar minuscola = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? c.toLower() : c;
        if (caratteriAmmessi().contains(minuscola))
            continue;
        // The ampersands are entities already.
        if (const char *e = c == QLatin1Char('&') ? nullptr : entita(c)) {
            // Replaces all occurrences at once; the loop then walks through the inserted entity,
            // whose characters are all in the allowed list.
            t.replace(c, QLatin1String(e));
        } else {
            // Both cases go in one step, so è and È each become an underscore.
            t.replace(c.toLower(), QLatin1Char('_'));
            t.replace(c.toUpper(), QLatin1Char('_'));
            t.replace(c, QLatin1Char('_'));
        }
    }
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString EscapeEntita(const QString &testo)
{
    QString t;
    t.reserve(testo.size());
    // One pass over the source, so the ampersand of an entity just written is not escaped again.
    for (const QChar c : testo) {
        if (const char *e = entita(c))
            t += QLatin1String(e);
        else
            t += c;
    }
    return t;
}

QString GetNomeComando(int comando, const QString &parametro)
{
    controllaComando(comando);
    // Indexed by the command number, which the check above keeps inside the table. A new command
    // needs a row here, a higher ElamiComandoMax and, unless its text is just the parameter, a
    // case in GetXmlComando.
    static const char *const nomi[] = {
        "Apertura cassetto",
        "Rapporto fiscale Z",
        "Rapporto fiscale progressivo tra due NZ",
        "Rapporto fiscale giornalieri tra due date",
        "Rapporto gestionale reparti \"Z\"",
        "Rapporto gestionale reparti \"X\"",
        "Frase intestazione/cortesia",
        "Imposta font",
        "Richiesta stato modulo gestionale",
        "Annullo scontrino fiscale",
        "Chiusura scontrino fiscale",
        "Correzione scontrino fiscale",
        "Correzione gestionale",
        "Giorni dall'ultimo rapporto Z",
        "Visualizzazione messaggio cliente",
        "Comando diretto da indicare nel parametro",
    };
    const QString nome = QString::fromUtf8(nomi[comando]);
    // With a parameter the name is extended: command 7 with "2" gives "Imposta font di tipo 2".
    if (!nome.isEmpty() && !parametro.isEmpty())
        return nome + QLatin1String(" di tipo ") + parametro;
    return nome;
}

// The parameter is inserted as it is, because it may hold elements such as <NZFROM>. Plain values
// must therefore be escaped by the caller beforehand.
QString GetXmlComando(int comando, const QString &p)
{
    controllaComando(comando);
    switch (comando) {
    case ecAperturaCassetto:
        return QStringLiteral("<OPENDRAWER><DRAWER>1</DRAWER></OPENDRAWER>");
    case ecRapportoFiscaleZ:
        return QStringLiteral("<FISCALREPORT/>");
    case ecRapportoFiscaleNZ:
        return QStringLiteral("<FZREPORT>") + p + QStringLiteral("</FZREPORT>");
    case ecRapportoFiscaleDate:
        return QStringLiteral("<DATEREPORT>") + p + QStringLiteral("</DATEREPORT>");
    case ecRapportoGestionaleZ:
        return QStringLiteral("<E_PRINT_Z_REPORT><TYPE>") + p
            + QStringLiteral("</TYPE></E_PRINT_Z_REPORT>");
    case ecRapportoGestionaleX:
        return QStringLiteral("<E_PRINT_X_REPORT><TYPE>") + p
            + QStringLiteral("</TYPE></E_PRINT_X_REPORT>");
    case ecFraseIntestazione:
        return QStringLiteral("<PRESETTING>") + p + QStringLiteral("</PRESETTING>");
    case ecImpostaFont:
        return QStringLiteral("<SETFONT><ATTRIBUTE>") + p
            + QStringLiteral("</ATTRIBUTE></SETFONT>");
    case ecStatoModuloGestionale:
        return QStringLiteral("<E_GETSTATUS/>");
    case ecAnnulloScontrino:
        return QStringLiteral("<CANCEL/>");
    case ecChiusuraScontrino:
        return QStringLiteral("<FISCALCLOSE/>");
    case ecCorrezioneScontrino:
        return QStringLiteral("<CORRECTION/>");
    case ecCorrezioneGestionale:
        return QStringLiteral("<E_CORRECTION/>");
    case ecGiorniUltimoZ:
        return QStringLiteral("<GETDAYFROMLASTCLOSE/>");
    case ecMessaggioCliente:
        return QStringLiteral("<SHOWCLIENT>") + p + QStringLiteral("</SHOWCLIENT>");
    default:
        return p; // ecComandoLibero: a complete command written by the caller
    }
}

QString GetParametriComandoDiretto(
    int comando, const QString &p1, const QString &p2, const QString &p3)
{
    switch (comando) {
    case ecRapportoFiscaleNZ:
        // The arg() form with several texts fills all the places in one pass, so a "%2" typed
        // inside p1 stays plain text.
        return QStringLiteral("<NZFROM>%1</NZFROM><NZTO>%2</NZTO>")
            .arg(EscapeEntita(p1), EscapeEntita(p2));
    case ecRapportoFiscaleDate:
        return QStringLiteral("<DATEFROM>%1</DATEFROM><DATETO>%2</DATETO><ATTRIBUTE>%3</ATTRIBUTE>")
            .arg(EscapeEntita(p1), EscapeEntita(p2), EscapeEntita(p3));
    case ecMessaggioCliente:
        return QStringLiteral("<ROW>%1</ROW><MESSAGE>%2</MESSAGE>")
            .arg(EscapeEntita(p1), EscapeEntita(p2));
    default:
        return {};
    }
}

QString GetXmlReset(int comando, const QString &parametro)
{
    if (comando == ecRapportoFiscaleZ)
        return QStringLiteral("<RESETREPORT/>");
    // The management report has a reset only for type 10; a parameter that is not a number reads
    // as 0 and gives none.
    if (comando == ecRapportoGestionaleZ && ElamiNumeri::Intero(parametro) == 10)
        return QStringLiteral("<E_RESETREPORT/>");
    return {};
}

// Without a driver the query is in the numeric "code;" form, with one it is XML. An empty result
// means that the item cannot be asked for, and TCrfInfo::Init then skips it.
QString GetComandoInfo(int item, bool conDriver)
{
    if (item < 0 || item > CrfInfoItemsMax) {
        throw OperationError(QStringLiteral("Item di TCrfInfoItems non gestito: %1").arg(item));
    }
    if (item == ciiCartaLarghezza || item == ciiGestAttivato)
        return {};
    if (!conDriver) {
        // Must come before the next test, since ciiDataOra (13) is also above ciiRigaCaratteri
        // (10).
        if (item == ciiDataOra)
            return QStringLiteral("713;");
        if (item >= ciiRigaCaratteri)
            return {};
        return QStringLiteral("1302;%1;").arg(item);
    }
    // These items have their own query, numbered from 1: ciiRigaCaratteri is 10 - 9 = 1 and
    // ciiFontCorrente is 12 - 9 = 3.
    if (item >= ciiRigaCaratteri && item <= ciiFontCorrente) {
        return QStringLiteral("<GETPRNINFO><ATTRIBUTE>%1</ATTRIBUTE></GETPRNINFO>")
            .arg(item - ciiCartaLarghezza);
    }
    if (item == ciiDataOra)
        return QStringLiteral("<GETDATE/>");
    return QStringLiteral("<GETINFO><ATTRIBUTE>%1</ATTRIBUTE></GETINFO>").arg(item);
}

QString GetNomeAttributo(int attributo)
{
    return NomeDiIndice({"norm.", "sottol.", "grass.", "grass. e sottol."}, attributo);
}

QString GetNomeDimensione(int dimensione)
{
    return NomeDiIndice({"nor.", "doppia larg.", "doppia alt.", "doppia larg. e alt."}, dimensione);
}

QString GetNomePagamento(int tipo)
{
    // A type outside 0..3 gets a visible placeholder instead of the empty text the two functions
    // above return.
    return NomeDiIndice(
        {"CONTANTI", "TICKET", "BADGE", "BUONO"}, tipo, QStringLiteral("<sconosciuto>"));
}

} // namespace ElamiXml
