/*
 * Builds the text of an export file from open order rows or from the lines of a closed sale.
 * Comanda and Riga write a header and pass rows to blocco, which writes an article with its
 * children and asks settore and gruppo for the last two fields. Vendita has its own, shorter line
 * layout. Each of the three resets the block count and the list of written rows, so blocks() and
 * righeEsportate() must be read before the next build.
 */
#include "ComandaExportText.h"

#include "ComandaExportFormat.h"

#include <QLocale>
#include <cmath>

namespace {
const QString CrLf = QStringLiteral("\r\n");

int idIntero(const QString &id)
{
    bool ok = false;
    const int n = id.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString d3(int n)
{
    // Pads to at least three digits; longer IDs are written in full.
    return QString::asprintf("%.3d", n);
}
} // namespace

ComandaExportText::ComandaExportText(ComandaExportLookup &lookup, const ComandaExportParams &params)
    : m_lookup(lookup)
    , m_params(params)
{
}

QString ComandaExportText::GetCodiceMessaggio(int messaggio)
{
    const QString tipologia = m_lookup.TipologiaMessaggio(messaggio);
    return tipologia.isEmpty() ? m_params.idenMessaggio : tipologia;
}

QString ComandaExportText::testata(int numeroTestata, int tavolo)
{
    // This layout replaces the header number by one derived from the table, depending on its room:
    // table 112 in room 6 gives 00000012, and table 215 in room 7 gives 00000015. Other rooms keep
    // the number passed in.
    if (m_params.personalizzazione.compare(QStringLiteral("volpane"), Qt::CaseInsensitive) == 0) {
        switch (m_lookup.SalaTavolo(tavolo)) {
        case 4:
        case 5:
            numeroTestata = tavolo;
            break;
        case 6:
            numeroTestata = tavolo - 100;
            break;
        case 7:
            numeroTestata = tavolo - 200;
            break;
        default:
            break;
        }
    }
    return QString::asprintf("%.8d", numeroTestata) + CrLf + m_params.idenTavolo
        + FormatNumeroExport(tavolo, 3, m_lookup.IdAlternativoTavolo(tavolo));
}

int ComandaExportText::settore(int articolo, int sala)
{
    const int proprio = m_lookup.SettoreStampaArticolo(articolo);
    // The Tab_arti sector serves only as a key for the room's routing. If the room has no route,
    // the result falls back to proprio, so it can be 0 even when Tab_arti has a sector.
    const int chiave = proprio != 0 ? proprio : m_lookup.SettoreTabArti(articolo);
    const int instradato = m_lookup.SettoreSala(sala, chiave);
    return instradato != 0 ? instradato : proprio;
}

// Gives the article's group field and advances the split state, so it must run exactly once per
// article block. In Comanda, a divisor of 3 opens group 100 for this article and the next two; the
// next article with a divisor opens 101. Riga sets the counter to -1, which bypasses both branches
// and leaves the article's normal group.
int ComandaExportText::gruppo(const RigaComandaExport &riga, int articolo)
{
    if (m_contatoreSplit > 0) {
        --m_contatoreSplit;
        return m_gruppoSplit;
    }
    if (m_contatoreSplit == 0) {
        const int divisore = m_lookup.DivisoreVarianti(riga.numero);
        if (divisore > 0) {
            // This article already uses one place of the group; a divisor of 1 leaves none for
            // later rows.
            m_contatoreSplit = divisore - 1;
            return ++m_gruppoSplit;
        }
    }
    return m_lookup.RaggruppamentoArticolo(articolo);
}

size_t ComandaExportText::blocco(
    QString &out, const std::vector<RigaComandaExport> &righe, size_t i, int sala, bool flagPortata)
{
    const RigaComandaExport &art = righe[i];
    const int articolo = idIntero(art.idElemento);
    // With prefix A and a decimal comma, article 12, quantity 2, price 3.5, sector 4 and group 1
    // give "A012+002;+000000003,50;04;0001". The quantity is written without its sign and rounded
    // to a whole number; a cancellation is shown by a message line instead.
    out += CrLf + m_params.idenArticolo + d3(articolo) + QLatin1Char('+')
        + QString::asprintf("%.3lld", std::llround(std::fabs(art.quantita))) + QLatin1Char(';')
        + FormatPrezzoExport(art.prezzo) + QLatin1Char(';')
        + QString::asprintf("%.2d", settore(articolo, sala)) + QLatin1Char(';')
        + QString::asprintf("%.4d", gruppo(art, articolo));
    m_esportate << art.numero;
    ++m_blocks;

    // These messages belong to the article's master data, not to order rows, so they add nothing
    // to m_esportate.
    for (int messaggio : m_lookup.MessaggiArticolo(articolo))
        out += CrLf + GetCodiceMessaggio(messaggio) + d3(messaggio);

    // Remembers the first cancelling message among the children; -1 means none was found.
    int cancella = -1;
    size_t j = i + 1;
    for (; j < righe.size(); ++j) {
        const RigaComandaExport &figlio = righe[j];
        if (figlio.tipo == RigaComandaExport::Variante) {
            const double unitario
                = art.quantita == 0 ? 0 : std::round(figlio.prezzo / art.quantita * 100.0) / 100.0;
            out += CrLf + m_params.idenVariante + d3(idIntero(figlio.idElemento));
            // A variant with a negative unit price is written without a price field.
            if (unitario >= 0)
                out += FormatPrezzoExport(unitario);
        } else if (figlio.tipo == RigaComandaExport::Messaggio) {
            const int messaggio = idIntero(figlio.idElemento);
            if (cancella < 0 && m_lookup.IsMessaggioCancella(messaggio))
                cancella = messaggio;
            const QString codice = GetCodiceMessaggio(messaggio);
            // With flagPortata set, messages coded "I" carry 000 in place of their own ID.
            const bool portata = codice == QLatin1String("I") && flagPortata;
            out += CrLf + codice + (portata ? QStringLiteral("000") : d3(messaggio));
        } else {
            break;
        }
        m_esportate << figlio.numero;
    }

    // A negative quantity needs a cancelling message, so the first one in the table is added
    // unless the order already holds one. Quantities between -1 and 0 don't trigger it.
    if (art.quantita <= -1 && cancella < 0) {
        const int primo = m_lookup.PrimoMessaggioCancella();
        if (primo >= 0)
            out += CrLf + GetCodiceMessaggio(primo) + d3(primo);
    }
    return j;
}

QString ComandaExportText::Comanda(const std::vector<RigaComandaExport> &righe, bool tutte,
    int tavolo, int numeroTestata, bool flagPortata, bool modoSconto, double sconto)
{
    m_blocks = 0;
    m_esportate.clear();
    // Restarts the split groups, so the first one of each order is 100.
    m_contatoreSplit = 0;
    m_gruppoSplit = 99;
    const int sala = m_lookup.SalaTavolo(tavolo);
    QString out = testata(numeroTestata, tavolo);
    size_t i = 0;
    while (i < righe.size()) {
        if (!tutte && righe[i].esportata) {
            ++i;
            continue;
        }
        i = blocco(out, righe, i, sala, flagPortata);
    }
    // A discount of 5 becomes a line priced -000000005,00. It takes its group directly from the
    // look-up, so it never uses up a place in a split group.
    if (modoSconto && m_params.articoloSconto > 0 && sconto != 0) {
        const int art = m_params.articoloSconto;
        out += CrLf + m_params.idenArticolo + d3(art) + QStringLiteral("+001;")
            + FormatPrezzoExport(-sconto) + QLatin1Char(';')
            + QString::asprintf("%.2d", settore(art, sala)) + QLatin1Char(';')
            + QString::asprintf("%.4d", m_lookup.RaggruppamentoArticolo(art));
    }
    // The discount line isn't counted as a block: an order with no rows to send gives empty text
    // even with a discount.
    return m_blocks > 0 ? out : QString();
}

QString ComandaExportText::Riga(
    const std::vector<RigaComandaExport> &righe, size_t indice, int tavolo, int operatore)
{
    m_blocks = 0;
    m_esportate.clear();
    // A single row is exported on its own, so split grouping is switched off.
    m_contatoreSplit = -1;
    QString out = QString::asprintf("%.8d", operatore) + CrLf + m_params.idenTavolo
        + FormatNumeroExport(tavolo, 3, m_lookup.IdAlternativoTavolo(tavolo));
    // With an index out of range the text holds only the header and blocks() is 0. The row's sent
    // flag isn't checked, so a row can be exported again.
    if (indice < righe.size())
        blocco(out, righe, indice, m_lookup.SalaTavolo(tavolo), false);
    return out;
}

QString ComandaExportText::Vendita(
    const std::vector<RigaVenditaExport> &righe, double buono, int articoloBuono, int numeroTestata)
{
    m_blocks = 0;
    m_esportate.clear();
    QString out = QString::asprintf("%.8d", numeroTestata) + CrLf + m_params.idenTavolo
        + QStringLiteral("001");
    if (articoloBuono != 0 && buono > 0) {
        // Voucher lines end at the sector: no room routing and no group field.
        out += CrLf + m_params.idenArticolo + d3(articoloBuono) + QStringLiteral("+001;")
            + FormatPrezzoExport(buono) + QLatin1Char(';')
            + QString::asprintf("%.2d", m_lookup.SettoreStampaArticolo(articoloBuono));
        ++m_blocks;
    }
    QLocale locale;
    // Keeps 1500 as "1500", without a thousands separator inside the field.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    for (const RigaVenditaExport &riga : righe) {
        if (!riga.stampa)
            continue;
        out += CrLf + m_params.idenArticolo + d3(riga.articolo);
        // A quantity of 1 or -1 is left out; 0.5 gives "+0,5" with a decimal comma, and -2 gives
        // "+2" followed by the cancelling message below.
        if (riga.quantita != 1 && riga.quantita != -1)
            out += QLatin1Char('+') + locale.toString(std::fabs(riga.quantita), 'g', 15);
        if (riga.quantita <= -1) {
            const int primo = m_lookup.PrimoMessaggioCancella();
            if (primo >= 0)
                out += CrLf + GetCodiceMessaggio(primo) + d3(primo);
        }
        // Variant prices are written as they come, not divided by the quantity as blocco does.
        for (const auto &variante : riga.varianti)
            out += CrLf + m_params.idenVariante + d3(variante.first)
                + FormatPrezzoExport(variante.second);
        for (int messaggio : riga.messaggi)
            out += CrLf + GetCodiceMessaggio(messaggio) + d3(messaggio);
        ++m_blocks;
    }
    return m_blocks > 0 ? out : QString();
}
