/*
 * Prints an order as one ticket per sector. SetIntestazione starts the order and AddElemento only
 * queues its elements; DoStampaSettori then reads the master data they need, turns them into rows
 * placed by sector and course level, sorts the rows and closes a ticket each time the sector
 * changes. m_ultimo carries the last article from element to element, so variants and messages
 * follow it. Ticket lines hold single marker characters that m_printer, shared by the sectors,
 * replaces with control codes or texts.
 */
#include "TfmStampaSettore.h"

#include "CodePage.h"
#include "Database.h"
#include "OperationError.h"
#include "ProgramFolder.h"
#include "Query.h"
#include "RawTextSink.h"
#include "SectorTicketText.h"
#include "SystemClock.h"
#include "Table.h"
#include "UIniParams.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>

using namespace SectorTicketText;

namespace {

// Gives the character whose code point is the byte itself, which is how markers above 0x7F are
// written into the lines.
QString latin1(unsigned char c)
{
    return QString(QChar(c));
}

// Marker characters (Latin-1) that the sector tickets use.
const QChar MarkerFeedBeforeCut(0x5D); // ]
const QChar MarkerSector(0xFE); // þ
const QChar MarkerTable(0xDA); // Ú
const QChar MarkerDateTime(0xC6); // Æ
const QChar MarkerWaiter(0x5B); // [
const QChar MarkerBookingName(0xCE); // Î
const QChar MarkerBookingTime(0xCF); // Ï
const QChar MarkerCut(0xE7); // ç
const QChar MarkerBlack(0xCC); // Ì
const QChar MarkerSecondColour(0xCD); // Í

// Format codes 1 to 8.
const unsigned char FormatMarkers[8] = {0xC0, 0xC1, 0xC2, 0xC3, 0xC8, 0xC9, 0xCA, 0xCB};
// Runs parallel to FormatMarkers: the flag at an index selects the marker at the same index, so
// the two arrays must keep the same order. FL_ESPNORM is at index 4 and gives 0xC8.
const char *const FormatFlags[8] = {"FL_COMPRNORM", "FL_COMPRDALT", "FL_COMPRDLARGH",
    "FL_COMPRDALTLARGH", "FL_ESPNORM", "FL_ESPDALT", "FL_ESPDLARGH", "FL_ESPDALTLARGH"};

// The size is passed because a sequence may hold a zero byte, as "-\x00" does; a plain C string
// would end before it.
QByteArray esc(const char *rest, int size)
{
    return QByteArray("\x1b", 1) + QByteArray(rest, size);
}

// ESC d takes its line count as one byte, hence the clamp: 300 becomes 255 and -1 becomes 0.
QByteArray feedBeforeCut(int lines)
{
    return esc("d", 1) + QByteArray(1, char(std::clamp(lines, 0, 255)));
}

// The format and colour flags of an element kind, for a field list.
QString styleFlags(const QString &suffix, const QString &summarySuffix)
{
    // Each format flag is asked for twice, once for the normal ticket and once for the summary,
    // such as FL_ESPNORMART and FL_ESPNORMRIEP. The colour flags exist only with the element's own
    // suffix here, so a summary uses the same colours.
    QStringList fields;
    for (const char *flag : FormatFlags)
        fields << QLatin1String(flag) + suffix << QLatin1String(flag) + summarySuffix;
    fields << QStringLiteral("FL_COLORE") + suffix << QStringLiteral("FL_NERO") + suffix;
    return fields.join(QStringLiteral(", "));
}

// A negative index stands for a column the row does not have and counts as not set.
bool isFlagSet(Dataset &row, int field)
{
    return field >= 0 && row.field(field).asString() == QLatin1String("S");
}

// An integer column as a dataset's field reads it: empty is 0, a float is cut.
int intero(const QVariant &value)
{
    return value.typeId() == QMetaType::Double ? static_cast<int>(value.toDouble()) : value.toInt();
}

// The texts of the lines keep the sizes the print lines had as a table.
constexpr int DimDescrizione = 100;

// A template is UTF-8 when it reads as such, else Windows-1252 (as the INI files).
QStringList readTemplate(const QString &path)
{
    // A file that cannot be opened gives no lines, the same as an empty one.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Known only after the whole text is decoded: one invalid sequence makes the entire file be
    // read again as single bytes.
    if (utf8.hasError())
        text = CodePage::fromSingleByte(bytes);
    // Pairs go first; replacing lone carriage returns before them would turn each CR LF into two
    // line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A text ending in a newline splits into one empty string too many, and only that one is
    // removed.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Keeps plain pointers to the database and the settings, so both must outlive this object.
// FormCreate opens the tables here, so an exception from them leaves the constructor.
TfmStampaSettore::TfmStampaSettore(Database &db, IniFile &backOffice, QObject *parent)
    : QObject(parent)
    , m_db(&db)
    , m_backOffice(&backOffice)
    , m_clock([] { return SystemClock::now(); })
{
    FormCreate();
}

TfmStampaSettore::~TfmStampaSettore()
{
    // FormClose: the tables close with their objects.
}

// Sets up what stays the same from order to order: the control code of each marker, the default
// header, the sector list and the statements. The marker texts set here hold only until an order
// or a sector brings its own.
void TfmStampaSettore::FormCreate()
{
    // The ESC ! byte is a sum of bits: 0x01 the small font, 0x08 bold, 0x80 underline. So 0x09 is
    // small and bold, 0x81 small and underlined, and 0x01 goes back to plain small.
    m_printer.setMarkerCodes(QChar(0x7E), esc("!\x09", 2));
    m_printer.setMarkerCodes(QChar(0x5E), esc("!\x01", 2));
    m_printer.setMarkerCodes(QChar(0x21), esc("!\x81", 2));
    m_printer.setMarkerCodes(QChar(0x7C), esc("-\x00", 2));
    // The eight format markers add 0x10 for double height and 0x20 for double width: 0x31 is the
    // small font doubled both ways, 0x30 the large font doubled both ways.
    m_printer.setMarkerCodes(QChar(0xC0), esc("!\x01", 2));
    m_printer.setMarkerCodes(QChar(0xC1), esc("!\x11", 2));
    m_printer.setMarkerCodes(QChar(0xC2), esc("!\x21", 2));
    m_printer.setMarkerCodes(QChar(0xC3), esc("!\x31", 2));
    // ESC @ resets the printer, so this format also drops the modes set by markers before it.
    m_printer.setMarkerCodes(QChar(0xC8), esc("\x40", 1));
    m_printer.setMarkerCodes(QChar(0xC9), esc("!\x10", 2));
    m_printer.setMarkerCodes(QChar(0xCA), esc("!\x20", 2));
    m_printer.setMarkerCodes(QChar(0xCB), esc("!\x30", 2));
    m_printer.setMarkerCodes(MarkerBlack, esc("r0", 2));
    m_printer.setMarkerCodes(MarkerSecondColour, esc("r1", 2));
    m_printer.setMarkerCodes(MarkerCut, esc("i", 1));
    // Four lines is the starting value; SelezionaSettore replaces it with the sector's own count.
    m_printer.setMarkerCodes(MarkerFeedBeforeCut, feedBeforeCut(4));
    m_printer.setMarkerText(MarkerSector, QStringLiteral(" SETTORE "));
    m_printer.setMarkerText(MarkerTable, QStringLiteral("nr. tavolo"));
    m_printer.setMarkerText(MarkerDateTime, QStringLiteral(" data ora "));
    m_printer.setMarkerText(MarkerWaiter, QStringLiteral("nome"));
    m_printer.setMarkerText(MarkerBookingName, QStringLiteral("Prenotaz. di"));
    m_printer.setMarkerText(MarkerBookingTime, QStringLiteral("Prenotaz. ora"));
    // Epson line spacing n/180 inch.
    m_printer.setLineSpacingCodes({esc("3\x20", 2), esc("3\x22", 2), esc("3\x24", 2)});

    // The default header keeps its markers unexpanded, so the same five lines serve each order and
    // sector. The table line turns bold on with 0x7E and off again with 0x5E.
    m_memoBase = {
        latin1(0xC9) + QStringLiteral("************** ") + latin1(0xFE)
            + QStringLiteral(" **************"),
        latin1(0x7E) + QStringLiteral("Tavolo: ") + latin1(0xDA) + latin1(0x5E),
        QStringLiteral("Cam: ") + latin1(0x5B),
        latin1(0xC6),
        latin1(0xC9) + QStringLiteral("****************************************"),
    };
    m_intestazione = m_memoBase;

    CaricaSettori();
    ApriTabelle();
}

// Builds two views of the printing sectors: the memory table, which ties a sector to its printer
// index, and m_livelliSettore, which counts the course breaks already written for it. The filtered
// source table stays open because StampaPrezzi searches it later.
void TfmStampaSettore::CaricaSettori()
{
    m_tblSettori = std::make_unique<Table>(m_db, QStringLiteral("Tab_cdc"));
    m_tblSettori->setIndexFieldNames(QStringLiteral("ID"));
    m_tblSettori->setFilter(QStringLiteral("STAMPASETTORE = 'S'"));
    m_tblSettori->setFiltered(true);
    m_tblSettori->open();

    m_cdsSettoreStampa = std::make_unique<MemTable>();
    MemTable &s = *m_cdsSettoreStampa;
    s.addField(QStringLiteral("ID"), FieldKind::Long);
    s.addField(QStringLiteral("DESCRIZIONE"), FieldKind::Alpha, 50);
    s.addField(QStringLiteral("ID_STAMPANTE"), FieldKind::Long);
    s.addField(QStringLiteral("DD_STAMPANTE"), FieldKind::Alpha, 100);
    s.addField(QStringLiteral("FL_STAMPA"), FieldKind::Logical);
    s.addIndex(QStringLiteral("ID"), QStringLiteral("ID"), true, true);
    s.open();

    m_stampanti.clear();
    m_livelliSettore.clear();
    for (m_tblSettori->first(); !m_tblSettori->eof(); m_tblSettori->next()) {
        const int id = m_tblSettori->fieldByName(QStringLiteral("ID")).asInteger();
        // The "printer list": only printers that can be reached get an index.
        const RawPrinterTarget target
            = RawPrinterTarget::parse(GetSettoreStampante(*m_backOffice, id));
        // -1 marks a sector whose printer is not installed. With sectors 1, 2 and 3 and only the
        // second unreachable, the indexes are 0, -1 and 1.
        int index = -1;
        if (target.isInstalled()) {
            m_stampanti << target;
            index = int(m_stampanti.size()) - 1;
        }
        s.append();
        s.setValue(QStringLiteral("ID"), id);
        s.setValue(
            QStringLiteral("DESCRIZIONE"), m_tblSettori->value(QStringLiteral("DESCRIZIONE")));
        s.setValue(QStringLiteral("ID_STAMPANTE"), index);
        s.setValue(QStringLiteral("FL_STAMPA"), true);
        s.post();
        // Having a key here is what makes a sector a printing one for AllineaLivello, whatever the
        // count.
        m_livelliSettore.insert(id, 0);
    }
}

// Articles and variants are read in groups of this many keys per query.
static constexpr int ChiaviPerLettura = 16;

void TfmStampaSettore::ApriTabelle()
{
    // Articles, variants and room mappings are read when an order is printed,
    // all of the order's at once, so that an order sees the master data as they
    // are now. Only the fields used: the master tables are wide.
    // The keys are bound by position: the statements take no names to resolve.
    QStringList chiavi;
    // The number of placeholders is fixed, so the statement text stays the same for any number of
    // keys; LeggiPerId fills the spare places.
    for (int i = 0; i < ChiaviPerLettura; ++i)
        chiavi << QStringLiteral("?");
    const QString in = chiavi.join(QStringLiteral(", "));
    m_sqlArticoli = QStringLiteral("SELECT ID, DESCRIZIONEBREVE, SETTORESTAMPA, "
                                   "SETTORESTAMPA2, SETTORESTAMPA3, RAGGRUPPAMENTO, %1 "
                                   "FROM TAB_ARTI WHERE ID IN (%2)")
                        .arg(styleFlags(QStringLiteral("ART"), QStringLiteral("RIEP")), in);
    m_sqlVarianti = QStringLiteral("SELECT ID, DESCRIZIONE, SETTORESTAMPA, %1 "
                                   "FROM T_varianti WHERE ID IN (%2)")
                        .arg(styleFlags(QStringLiteral("VAR"), QStringLiteral("RIEP")), in);
    m_tblSettoreSala = std::make_unique<Query>(m_db);
    m_tblSettoreSala->setSql(QStringLiteral(
        "SELECT SETTORESTAMPA, SETTORESTAMPA2 FROM T_SettoreSala WHERE SALA = :SALA"));
    m_qryRiepilogoTavolo = std::make_unique<Query>(m_db);
    m_qryRiepilogoTavolo->setSql(
        QStringLiteral("SELECT A.ID, A.ID_ALTERNATIVO,  A.ID_SALA, B.SETTORESTAMPA "
                       "FROM T_TAVOLO A, T_SALA B WHERE A.ID_SALA = B.ID"));
    // Messages stay open: the course-break line looks at the current one.
    m_tblMessaggi = std::make_unique<Table>(m_db, QStringLiteral("T_MESSAGGI"));
    m_tblMessaggi->setIndexFieldNames(QStringLiteral("ID"));
    m_tblMessaggi->open();

    // The column positions are looked up once and reused for each message while this table stays
    // open.
    m_stileMessaggi = campiStile(*m_tblMessaggi, QStringLiteral("MESS"));
}

// --- the order ----------------------------------------------------------------------

void TfmStampaSettore::SetIntestazione(const QString &tavolo, const QString &cameriere,
    bool riepilogo, double sconto, const QString &prenotazioneOra, const QString &prenotazioneNome)
{
    // Everything left from the order before goes first, so this must be called ahead of
    // AddElemento: elements queued earlier would be lost.
    m_ultimo = UltimoArticolo();
    m_elementi.clear();

    m_righe.clear();
    m_livello = 0;
    m_inserimento = 1;
    // The counts return to zero but the keys stay, since they are the list of printing sectors.
    for (int &livello : m_livelliSettore)
        livello = 0;

    // The time is taken once per order, so its tickets all show the same one, through the marker
    // or through a template field.
    m_dataOra = m_clock().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    m_printer.setMarkerText(MarkerDateTime, m_dataOra);
    m_printer.setMarkerText(MarkerTable, tavolo);
    m_printer.setMarkerText(MarkerWaiter, cameriere);
    m_printer.setMarkerText(MarkerBookingName, prenotazioneNome);
    m_printer.setMarkerText(MarkerBookingTime, prenotazioneOra);

    m_riepilogo = riepilogo;
    m_sconto = sconto;
    m_tavolo = tavolo;
    m_cameriere = cameriere;

    // Only a summary ticket goes to the sector of the table's room.
    m_settoreSala = riepilogo ? SettoreSalaTavolo(tavolo) : -1;
}

// Finds the print sector of the room a table belongs to; -1 when the table is unknown or its room
// has no sector. SettoriArticolo then uses that value for the articles of a summary, and
// elaboraArticolo drops them when it is not above 0.
int TfmStampaSettore::SettoreSalaTavolo(const QString &tavolo)
{
    Query &q = *m_qryRiepilogoTavolo;
    // Closed and opened again so that a table moved to another room since the last summary is
    // seen.
    q.close();
    q.open();
    auto sector = [&q] {
        const Field f = q.fieldByName(QStringLiteral("SETTORESTAMPA"));
        return f.isNull() ? -1 : f.asInteger();
    };
    // The alternative name is tried before the ID: for "12", a table named "12" is chosen over the
    // table whose ID is 12.
    if (q.locate(QStringLiteral("ID_ALTERNATIVO"), {tavolo}))
        return sector();
    bool ok = false;
    const int id = tavolo.trimmed().toInt(&ok);
    if (ok && q.locate(QStringLiteral("ID"), {id}))
        return sector();
    return -1;
}

TfmStampaSettore::CampiStile TfmStampaSettore::campiStile(const Dataset &row, const QString &suffix)
{
    CampiStile campi;
    for (int i = 0; i < 8; ++i)
        campi.formato[size_t(i)] = row.fieldIndex(QLatin1String(FormatFlags[i]) + suffix);
    campi.colore = row.fieldIndex(QStringLiteral("FL_COLORE") + suffix);
    campi.nero = row.fieldIndex(QStringLiteral("FL_NERO") + suffix);
    return campi;
}

QString TfmStampaSettore::CodiceFormato(Dataset &row, const CampiStile &campi)
{
    // Flags are tried in array order and the first one set decides, so a row with several flags
    // still gets one format.
    for (int i = 0; i < 8; ++i) {
        if (isFlagSet(row, campi.formato[size_t(i)]))
            return latin1(FormatMarkers[i]);
    }
    return {};
}

QString TfmStampaSettore::CodiceColore(Dataset &row, const CampiStile &campi)
{
    // The second colour is tested first and takes precedence when both flags are set.
    if (isFlagSet(row, campi.colore))
        return QString(MarkerSecondColour);
    if (isFlagSet(row, campi.nero))
        return QString(MarkerBlack);
    return {};
}

// Reads the master rows of the given ids in groups and stores each under its ID. An id without a
// row gets no entry, and the look-up methods answer that with a "not found" text. An empty list
// runs no query.
void TfmStampaSettore::LeggiPerId(
    const QString &sql, const QList<int> &ids, const QString &tipo, QHash<int, DatiAnagrafica> *out)
{
    const bool articolo = tipo == QLatin1String("ART");
    // With 20 ids there are two rounds, starting at 0 and 16; the second has 4 ids of its own.
    for (qsizetype from = 0; from < ids.size(); from += ChiaviPerLettura) {
        QVariantList chiavi;
        chiavi.reserve(ChiaviPerLettura);
        // A short group is filled up by repeating the last id. In an IN list a repeated key does
        // not return its row twice, so the padding changes nothing in the result.
        for (int i = 0; i < ChiaviPerLettura; ++i)
            chiavi << ids.at(std::min(from + i, ids.size() - 1));
        // The rows read straight from the statement, each column by its place.
        Database::Statement st = m_db->execPositionalCached(m_db->translate(sql), chiavi);
        QSqlQuery &q = st.query();
        const QSqlRecord colonne = q.record();
        // The positions come from the result's own record, once per group and not once per row.
        auto stile = [&colonne](const QString &suffix) {
            CampiStile campi;
            for (int i = 0; i < 8; ++i)
                campi.formato[size_t(i)] = colonne.indexOf(QLatin1String(FormatFlags[i]) + suffix);
            campi.colore = colonne.indexOf(QStringLiteral("FL_COLORE") + suffix);
            campi.nero = colonne.indexOf(QStringLiteral("FL_NERO") + suffix);
            return campi;
        };
        const CampiStile campiTipo = stile(tipo);
        const CampiStile campiRiepilogo = stile(QStringLiteral("RIEP"));
        const int campoId = colonne.indexOf(QStringLiteral("ID"));
        const int campoSettore = colonne.indexOf(QStringLiteral("SETTORESTAMPA"));
        // The variants statement does not select this column, nor the third sector and the
        // grouping, so their positions are read only under articolo.
        const int campoSettore2 = colonne.indexOf(QStringLiteral("SETTORESTAMPA2"));
        const int campoSettore3 = colonne.indexOf(QStringLiteral("SETTORESTAMPA3"));
        const int campoRaggruppamento = colonne.indexOf(QStringLiteral("RAGGRUPPAMENTO"));
        const int campoDescrizione = colonne.indexOf(
            articolo ? QStringLiteral("DESCRIZIONEBREVE") : QStringLiteral("DESCRIZIONE"));
        auto segnato = [&q](int colonna) {
            return colonna >= 0 && q.value(colonna).toString() == QLatin1String("S");
        };
        auto formato = [&segnato](const CampiStile &campi) {
            // Must follow the same order as CodiceFormato, or articles and messages with several
            // flags would be formatted by different rules.
            for (int i = 0; i < 8; ++i) {
                if (segnato(campi.formato[size_t(i)]))
                    return latin1(FormatMarkers[i]);
            }
            return QString();
        };
        while (q.next()) {
            DatiAnagrafica d;
            d.settore = intero(q.value(campoSettore));
            if (articolo) {
                d.settore2 = intero(q.value(campoSettore2));
                d.settore3 = intero(q.value(campoSettore3));
                d.raggruppamento = intero(q.value(campoRaggruppamento));
            }
            d.descrizione = q.value(campoDescrizione).toString();
            // Both formats are stored because the data may serve several orders of a group, some
            // of them summaries and some not.
            d.formato = formato(campiTipo);
            d.formatoRiepilogo = formato(campiRiepilogo);
            if (segnato(campiTipo.colore))
                d.colore = QString(MarkerSecondColour);
            else if (segnato(campiTipo.nero))
                d.colore = QString(MarkerBlack);
            out->insert(intero(q.value(campoId)), d);
        }
    }
}

// Opens a span in which the orders share the master data already read. When a group is already
// open, this object only notes it and leaves the shared data alone.
TfmStampaSettore::LetturaGruppo::LetturaGruppo(TfmStampaSettore &stampa)
    : m_stampa(stampa)
    , m_esterna(stampa.m_nelGruppo)
{
    if (m_esterna)
        return;
    m_stampa.dimenticaAnagrafiche();
    m_stampa.m_nelGruppo = true;
}

TfmStampaSettore::LetturaGruppo::~LetturaGruppo()
{
    // Only the outermost object ends the group; an inner one clearing the data would make the rest
    // of the group read it again.
    if (m_esterna)
        return;
    m_stampa.m_nelGruppo = false;
    m_stampa.dimenticaAnagrafiche();
}

// The sets of ids already asked for are cleared together with the data. Left behind, they would
// stop CaricaAnagrafiche from reading ids whose data is gone.
void TfmStampaSettore::dimenticaAnagrafiche()
{
    m_articoli.clear();
    m_varianti.clear();
    m_settoriSala.clear();
    m_articoliLetti.clear();
    m_variantiLette.clear();
    m_messaggiLetti = false;
}

void TfmStampaSettore::CaricaAnagrafiche()
{
    // Alone, an order reads everything afresh; in a group, what the group's
    // orders before it have not read.
    if (!m_nelGruppo)
        dimenticaAnagrafiche();
    QList<int> articoli;
    QList<int> varianti;
    QList<int> sale;
    bool messaggi = false;
    // Collects each id once, however often the order repeats it, and leaves out what the group has
    // already read. Rooms are taken from articles only, as only those are redirected by room.
    for (const ElementoOrdine &e : std::as_const(m_elementi)) {
        messaggi = messaggi || e.tipo == QLatin1String("M") || e.tipo == QLatin1String("I");
        if (e.tipo == QLatin1String("A")) {
            if (!articoli.contains(e.id) && !m_articoliLetti.contains(e.id))
                articoli << e.id;
            if (!sale.contains(e.sala) && !m_settoriSala.contains(e.sala))
                sale << e.sala;
        } else if (e.tipo == QLatin1String("V") && !varianti.contains(e.id)
            && !m_variantiLette.contains(e.id)) {
            varianti << e.id;
        }
    }
    // Messages and course breaks read the messages as they are now.
    if (messaggi && !m_messaggiLetti) {
        m_tblMessaggi->refresh();
        // Stays false outside a group, so the next order refreshes the messages again.
        m_messaggiLetti = m_nelGruppo;
    }
    if (m_nelGruppo) {
        // Ids are noted apart from the data because some have no row: without this the group would
        // ask for a missing article with each order.
        for (const int id : std::as_const(articoli))
            m_articoliLetti.insert(id);
        for (const int id : std::as_const(varianti))
            m_variantiLette.insert(id);
    }
    LeggiPerId(m_sqlArticoli, articoli, QStringLiteral("ART"), &m_articoli);
    LeggiPerId(m_sqlVarianti, varianti, QStringLiteral("VAR"), &m_varianti);
    Query &ss = *m_tblSettoreSala;
    for (const int sala : std::as_const(sale)) {
        ss.close();
        ss.setParam(QStringLiteral("SALA"), sala);
        ss.open();
        // The entry is made even when the room has no mapping, so the check above finds the room
        // and does not query it again.
        QHash<int, int> &mappa = m_settoriSala[sala];
        for (ss.first(); !ss.eof(); ss.next()) {
            const int da = ss.fieldByName(QStringLiteral("SETTORESTAMPA")).asInteger();
            // The first mapping of a sector holds, as a single-row read found it.
            if (!mappa.contains(da))
                mappa.insert(da, ss.fieldByName(QStringLiteral("SETTORESTAMPA2")).asInteger());
        }
    }
}

// Works out where an article prints, with its text and style. The room may redirect the main
// sector, and the other two are compared with the redirected one: main 3 mapped to 5 with a second
// sector of 5 leaves main 5 and second 0, so the article is not printed twice there.
TfmStampaSettore::Settori TfmStampaSettore::SettoriArticolo(int id, int sala, Elemento *articolo)
{
    Settori s;
    const auto a = m_articoli.constFind(id);
    if (a == m_articoli.constEnd()) {
        *articolo = {QStringLiteral("descri non trovata"), {}, {}};
        return s;
    }
    s.main = a->settore;
    const QHash<int, int> mappa = m_settoriSala.value(sala);
    if (const auto m = mappa.constFind(s.main); m != mappa.constEnd())
        s.main = *m;
    s.second = a->settore2;
    s.third = a->settore3;
    if (s.second == s.main)
        s.second = 0;
    if (s.third == s.main)
        s.third = 0;
    s.raggruppamento = a->raggruppamento;
    // A summary replaces all this with the single sector of the table's room, keeping only the
    // grouping.
    if (m_riepilogo) {
        s.main = m_settoreSala;
        s.second = 0;
        s.third = 0;
    }
    *articolo = {a->descrizione, m_riepilogo ? a->formatoRiepilogo : a->formato, a->colore};
    return s;
}

TfmStampaSettore::Elemento TfmStampaSettore::DatiVariante(int id, int *settore)
{
    const auto v = m_varianti.constFind(id);
    // Sector 0 means the variant has none of its own, so it can only follow its article.
    if (v == m_varianti.constEnd()) {
        *settore = 0;
        return {QStringLiteral("descri non trovata"), {}, {}};
    }
    *settore = v->settore;
    return {v->descrizione, m_riepilogo ? v->formatoRiepilogo : v->formato, v->colore};
}

TfmStampaSettore::Elemento TfmStampaSettore::DatiMessaggio(int id)
{
    Table &m = *m_tblMessaggi;
    // findKey moves the table's current row, and MessaggioLivello starts from that row.
    if (!m.findKey({id}))
        return {QStringLiteral("messaggio non trovato"), {}, {}};
    return {m.fieldByName(QStringLiteral("DESCRIZIONE")).asString(),
        CodiceFormato(m, m_stileMessaggi), CodiceColore(m, m_stileMessaggi)};
}

// Gives the text of the course break. The current message is used if it is a break itself,
// otherwise the first one located; without any, the id is -1 and the text is empty, but
// AllineaLivello still adds its rows.
TfmStampaSettore::Elemento TfmStampaSettore::MessaggioLivello(int *id)
{
    Table &m = *m_tblMessaggi;
    const auto isBreak = [&m] {
        return !m.isEmpty() && !m.eof()
            && m.fieldByName(QStringLiteral("TIPOLOGIA")).asString() == QLatin1String("I");
    };
    if (!isBreak() && !m.locate(QStringLiteral("TIPOLOGIA"), {QStringLiteral("I")})) {
        *id = -1;
        return {};
    }
    *id = m.fieldByName(QStringLiteral("ID")).asInteger();
    return {m.fieldByName(QStringLiteral("DESCRIZIONE")).asString(),
        CodiceFormato(m, m_stileMessaggi), CodiceColore(m, m_stileMessaggi)};
}

// Cuts the description on the stored copy, so a row the caller adds to several sectors stays
// unchanged.
void TfmStampaSettore::AggiungiRiga(const Riga &r)
{
    m_righe.append(r);
    QString &descrizione = m_righe.last().testo.descrizione;
    if (descrizione.size() > DimDescrizione)
        descrizione.truncate(DimDescrizione);
}

// Brings a sector up to the current course level by adding one break row for each level it missed.
// A sector at 0 when the order is at 2 gets rows at levels 0 and 1, which sort ahead of the
// article at level 2, and its count becomes 2.
void TfmStampaSettore::AllineaLivello(int settore, int riga, int inserimento)
{
    // Only printing sectors keep a level count; other sectors print nothing.
    const auto raggiunto = m_livelliSettore.find(settore);
    if (raggiunto == m_livelliSettore.end())
        return;
    int livello = *raggiunto;
    // Already level, so no message is looked up and the current message row stays where it is.
    if (livello >= m_livello)
        return;
    int id = -1;
    const Elemento testo = MessaggioLivello(&id);
    for (; livello < m_livello; ++livello) {
        Riga r;
        r.settore = settore;
        r.livello = livello;
        r.raggruppamento = RaggruppamentoInterruzione;
        r.riga = riga;
        r.inserimento = inserimento;
        r.tipo = QStringLiteral("I");
        r.elemento = id;
        r.testo = testo;
        AggiungiRiga(r);
    }
    m_livelliSettore[settore] = livello;
}

// Only queues the element; no table is read until DoStampaSettori, which can then fetch the whole
// order at once.
void TfmStampaSettore::AddElemento(
    int id, int riga, const QString &tipo, double quantita, double prezzo, int sala)
{
    m_elementi.append({id, riga, tipo, quantita, prezzo, sala});
}

// An article: a row in each of its sectors, and the article the variants and messages
// after it belong to.
void TfmStampaSettore::elaboraArticolo(const ElementoOrdine &e)
{
    const int id = e.id;
    const int riga = e.riga;
    const double quantita = e.quantita;
    const double prezzo = e.prezzo;
    const int sala = e.sala;
    Elemento articolo;
    const Settori s = SettoriArticolo(id, sala, &articolo);
    // Without a main sector the article prints nowhere, even if it has a second or third one.
    // Clearing m_ultimo keeps the variants and messages that follow from going under the article
    // before it.
    if (s.main <= 0) {
        m_ultimo = UltimoArticolo();
        return;
    }
    for (const int settore : {s.main, s.second, s.third}) {
        if (settore <= 0)
            continue;
        AllineaLivello(settore, riga, m_inserimento);
        Riga r;
        r.settore = settore;
        r.livello = m_livello;
        r.raggruppamento = s.raggruppamento;
        r.riga = riga;
        r.inserimento = m_inserimento;
        r.tipo = QStringLiteral("A");
        r.elemento = id;
        r.quantita = quantita;
        r.importo = prezzo * quantita;
        r.testo = articolo;
        AggiungiRiga(r);
    }
    // Raised before it is stored: the first article has 1 and m_ultimo gets 2, the number its
    // first variant also takes. A copy of the article made for that variant ties with it when
    // their riga is the same, and stays above it because it is added first and the sort is stable.
    ++m_inserimento;
    m_ultimo.id = id;
    m_ultimo.riga = riga;
    m_ultimo.livello = m_livello;
    m_ultimo.raggruppamento = s.raggruppamento;
    m_ultimo.inserimento = m_inserimento;
    m_ultimo.quantita = quantita;
    m_ultimo.prezzo = prezzo;
    m_ultimo.settori = {s.main, s.second, s.third};
    m_ultimo.elemento = articolo;
}

// A variant: under the last article, and in a sector of its own with a copy of the article
// when the article does not print there.
void TfmStampaSettore::elaboraVariante(const ElementoOrdine &e)
{
    const int id = e.id;
    const int riga = e.riga;
    const QString &tipo = e.tipo;
    const double prezzo = e.prezzo;
    int vs = 0;
    Riga r = RigaTestoArticolo(id, riga, tipo);
    r.testo = DatiVariante(id, &vs);
    // A variant has the quantity of its article: a price of 0.50 on 3 pieces gives an amount of
    // 1.50.
    r.quantita = m_ultimo.quantita;
    r.importo = prezzo * m_ultimo.quantita;
    // Sectors are bytes (0..255): membership is tested on that range.
    const auto &as = m_ultimo.settori;
    const bool ofArticle = vs >= 0 && vs <= 255 && std::find(as.begin(), as.end(), vs) != as.end();
    // The variant's own sector would show it without its article, so the levels are aligned and a
    // copy of the article is put there first.
    if (vs > 0 && !ofArticle) {
        AllineaLivello(vs, m_ultimo.riga, m_ultimo.inserimento);
        // Two variants of the same article with the same sector share one copy, because
        // m_ultimo.inserimento does not change between them.
        const bool hasCopy
            = std::any_of(m_righe.cbegin(), m_righe.cend(), [this, vs](const Riga &r) {
                  return r.settore == vs && r.livello == m_ultimo.livello
                      && r.raggruppamento == m_ultimo.raggruppamento && r.riga == m_ultimo.riga
                      && r.inserimento == m_ultimo.inserimento;
              });
        if (!hasCopy) {
            Riga a;
            a.settore = vs;
            a.livello = m_ultimo.livello;
            a.raggruppamento = m_ultimo.raggruppamento;
            a.riga = m_ultimo.riga;
            a.inserimento = m_ultimo.inserimento;
            a.tipo = QStringLiteral("A");
            a.elemento = m_ultimo.id;
            a.quantita = m_ultimo.quantita;
            a.importo = m_ultimo.prezzo * m_ultimo.quantita;
            a.testo = m_ultimo.elemento;
            AggiungiRiga(a);
        }
        r.settore = vs;
        AggiungiRiga(r);
    }
    // The variant goes under the article as well, in addition to its own sector; the method
    // overwrites the sector set above.
    AggiungiAiSettoriArticolo(r);
    ++m_inserimento;
}

void TfmStampaSettore::ElaboraElemento(const ElementoOrdine &e)
{
    const int id = e.id;
    const int riga = e.riga;
    const QString &tipo = e.tipo;
    if (tipo == QLatin1String("I")) {
        // A break writes nothing by itself. Its line appears only when a later element brings a
        // sector up to the new level, so a break at the end of the order prints nothing.
        ++m_livello;
    } else if (tipo == QLatin1String("A")) {
        elaboraArticolo(e);
    } else if (tipo == QLatin1String("V")) {
        elaboraVariante(e);
    } else if (tipo == QLatin1String("M")) {
        // The message is looked up only for an article that prints: the look-up
        // moves the messages' current row, which the course breaks read.
        if (m_ultimo.settori[0] > 0) {
            Riga r = RigaTestoArticolo(id, riga, tipo);
            r.testo = DatiMessaggio(id);
            AggiungiAiSettoriArticolo(r);
        }
        // Counted even when the message is not printed, as gaps do not disturb the sort.
        ++m_inserimento;
    }
}

// Takes level and grouping from the article, not from the order's current state, so the line sorts
// with its article even if a break came between them. Its own riga and insertion number then place
// it within the group.
TfmStampaSettore::Riga TfmStampaSettore::RigaTestoArticolo(
    int id, int riga, const QString &tipo) const
{
    Riga r;
    r.livello = m_ultimo.livello;
    r.raggruppamento = m_ultimo.raggruppamento;
    r.riga = riga;
    r.inserimento = m_inserimento;
    r.tipo = tipo;
    r.elemento = id;
    return r;
}

// Takes the row by value because the sector is rewritten for each copy.
void TfmStampaSettore::AggiungiAiSettoriArticolo(Riga r)
{
    // Nothing for an article that reached no sector.
    if (m_ultimo.settori[0] <= 0)
        return;
    for (const int settore : m_ultimo.settori) {
        if (settore <= 0)
            continue;
        r.settore = settore;
        AggiungiRiga(r);
    }
}

// --- printing -----------------------------------------------------------------------

bool TfmStampaSettore::SettoreInStampa(int settore)
{
    // A hit also makes the sector the current row, and SelezionaSettore and ChiudiTicket read
    // their fields from it right after.
    return m_cdsSettoreStampa->findKey({settore});
}

bool TfmStampaSettore::StampaPrezzi(int settore)
{
    return m_tblSettori->findKey({settore})
        && m_tblSettori->fieldByName(QStringLiteral("FL_STAMPAPREZZI")).asString()
        == QLatin1String("S");
}

// Prepares header, sector name and paper feed for the next ticket. For a sector that does not
// print it changes nothing, and ChiudiTicket later drops that ticket.
void TfmStampaSettore::SelezionaSettore(int settore, const ParametriSettore &parametri)
{
    if (!SettoreInStampa(settore))
        return;
    m_descrizioneSettore
        = m_cdsSettoreStampa->fieldByName(QStringLiteral("DESCRIZIONE")).asString();
    // Set before the template is loaded, since both the marker and the template field show this
    // name.
    m_printer.setMarkerText(MarkerSector, m_descrizioneSettore);
    m_printer.setMarkerCodes(MarkerFeedBeforeCut, feedBeforeCut(parametri.righePretaglio));
    CaricaModello(parametri.fileModello);
}

void TfmStampaSettore::CaricaModello(const QString &path)
{
    // A sector without a template of its own gets the default header, never the
    // header of another sector or order filled with that one's table and waiter.
    m_intestazione = m_memoBase;
    if (!QFileInfo(path).isFile())
        return;
    // Filled by position, so the order must match the members of CampiModello: sector, table,
    // waiter, date and time.
    const CampiModello campi {m_descrizioneSettore, m_tavolo, m_cameriere, m_dataOra};
    m_intestazione.clear();
    for (const QString &line : readTemplate(path)) {
        const QString expanded = EspandiCampiModello(line, campi);
        // Lines that are empty after expansion are left out, both blank template lines and lines
        // whose fields gave nothing.
        if (!expanded.isEmpty())
            m_intestazione << expanded;
    }
}

// Prints the queued order. Rows are cleared only by SetIntestazione, so that call has to come
// before each order or the rows of the last one would print again.
void TfmStampaSettore::DoStampaSettori()
{
    // Must run before the elements are worked out, as SettoriArticolo and DatiVariante look only
    // in the data loaded here.
    CaricaAnagrafiche();
    // The queue is emptied before the work starts, so an exception in between does not leave the
    // same elements for the next call.
    const QList<ElementoOrdine> elementi = std::exchange(m_elementi, {});
    for (const ElementoOrdine &e : elementi)
        ElaboraElemento(e);
    // Equal keys keep the order they were added in.
    std::stable_sort(m_righe.begin(), m_righe.end(), [](const Riga &a, const Riga &b) {
        // Sector comes first so that each ticket is one unbroken run of rows; level, grouping,
        // riga and insertion number then order the lines within it.
        return std::tie(a.settore, a.livello, a.raggruppamento, a.riga, a.inserimento)
            < std::tie(b.settore, b.livello, b.raggruppamento, b.riga, b.inserimento);
    });
    // An order that reached no sector prints nothing.
    if (m_righe.isEmpty())
        return;
    int settore = m_righe.first().settore;
    bool prezzi = StampaPrezzi(settore);
    ParametriSettore parametri = GetParametriSettore(*m_backOffice, settore);
    double totale = 0;
    SelezionaSettore(settore, parametri);
    // A copy of the header is taken per ticket, so the lines added below do not reach
    // m_intestazione.
    QStringList ticket = m_intestazione;
    for (const Riga &r : std::as_const(m_righe)) {
        // The ticket is closed with the old sector's settings before they are replaced, and the
        // total starts again from 0.
        if (r.settore != settore) {
            ChiudiTicket(settore, totale, prezzi, parametri, ticket);
            settore = r.settore;
            prezzi = StampaPrezzi(settore);
            parametri = GetParametriSettore(*m_backOffice, settore);
            totale = 0;
            SelezionaSettore(settore, parametri);
            ticket = m_intestazione;
        }
        ticket << RigaStampa(r.tipo, r.testo.formato, r.testo.colore, r.quantita,
            r.testo.descrizione, r.importo, prezzi, parametri.usaColore);
        totale += r.importo;
    }
    // The last ticket has no following row to close it in the loop.
    ChiudiTicket(settore, totale, prezzi, parametri, ticket);
}

void TfmStampaSettore::ChiudiTicket(
    int settore, double totale, bool prezzi, const ParametriSettore &parametri, QStringList ticket)
{
    const bool colore = parametri.usaColore;
    // With a total of 50 and a discount of 5, a summary gets 50,00, then 5,00, then 45,00; a
    // normal ticket gets the total alone. Sectors that do not print prices get neither.
    if (prezzi) {
        if (m_riepilogo)
            ticket << RigheSubtotale(totale, m_sconto, colore);
        else
            ticket << RigaTotale(totale, colore);
    }
    // The feed comes before the cut, so the last lines pass the cutter first.
    ticket << QString(MarkerFeedBeforeCut);
    if (parametri.sendCut)
        ticket << QString(MarkerCut);
    // A sector that is not a printing sector has no printer: its ticket is dropped.
    const int stampante = SettoreInStampa(settore)
        ? m_cdsSettoreStampa->fieldByName(QStringLiteral("ID_STAMPANTE")).asInteger()
        : -1;
    StampaSettore(settore, stampante, ticket, parametri);
}

void TfmStampaSettore::StampaSettore(
    int settore, int stampante, const QStringList &righe, const ParametriSettore &parametri)
{
    // Covers the -1 of an unreachable printer or of a sector that does not print: the ticket is
    // skipped and the next sector goes on.
    if (stampante < 0 || stampante >= m_stampanti.size())
        return;
    const RawPrinterTarget &target = m_stampanti.at(stampante);
    // m_printer is shared, so these are set again for each ticket; otherwise the settings of the
    // sector before would carry over.
    m_printer.setSendLineFeed(parametri.sendLineFeed);
    m_printer.setLineSpacing(parametri.lineSpacing);
    m_printer.setPitch(parametri.pitch);
    // The exception leaves DoStampaSettori at once, so later sectors are not printed and
    // TDmExportComanda does not get to marking the rows.
    if (!target.acceptsRawData())
        throw OperationError(QStringLiteral("Stampante non compatibile"));
    m_printer.print(RawTextSink(target), QStringLiteral("Stampa settore %1").arg(settore), righe);
}
