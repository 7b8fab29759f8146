/*
 * Joins the INI settings of two print sections with the database table of printer models and the
 * list of COM ports. LoadFatturaCP fills the section records and marks their ports; from then on,
 * posting a section saves it to file and marks its port again. The current model's code strings
 * are decoded into m_corrente and m_font for editing and encoded back just before the model is
 * posted. m_loading is shared by all of this: while it is set, the event handlers ignore changes
 * made by the code itself.
 */
#include "TDmFatturaCP.h"

#include "DbError.h"
#include "EditScope.h"
#include "MemTable.h"
#include "RawPrinterTarget.h"
#include "SectionDataset.h"
#include "StampantiCodes.h"
#include "TComList.h"
#include "TDmFileIni.h"
#include "Table.h"
#include "UtilsServerText.h"
#include "WizardPrompter.h"

#include <stdexcept>

namespace {

using K = SectionDataset::KeyKind;
using namespace StampantiCodes;

const QStringList GeneraleSections {QStringLiteral("Generale")};

// One line of the key table below, handed to addKey unchanged. A size of 0 on a string key would
// give the field its default of 255 characters.
struct KeyDef {
    const char *name;
    K kind;
    int tag;
    int size;
};

// The keys of both printer sections, in the order they are written.
const KeyDef PrinterKeys[] = {
    {"CodStampante", K::Integer, 1, 0},
    // Room for a printer reached by a file path or a queue name, not only COMn.
    {"PortaStampante", K::String, 0, 255},
    {"BaudRate", K::Integer, 9600, 0},
    {"DataBits", K::String, 0, 5},
    {"Parity", K::String, 0, 10},
    {"MargineAlto", K::Integer, 20, 0},
    {"MargineSinistro", K::Integer, 11, 0},
    {"NumeroRigheTesto", K::Integer, 32, 0},
    {"NumeroRighePP", K::Integer, 10, 0},
    {"StampaIntesta", K::Boolean, 1, 0},
    {"StampaCameriereTav", K::Boolean, 1, 0},
    {"StampaPrezziUnitari", K::Boolean, 1, 0},
    {"ModuloContinuo", K::Integer, 0, 0},
    {"DistIntesta", K::Integer, 27, 0},
    {"DistQta", K::Integer, 3, 0},
    {"DistDescri", K::Integer, 6, 0},
    {"DistValPrezzo", K::Integer, 30, 0},
    {"DistValImporto", K::Integer, 39, 0},
    {"DistTotale", K::Integer, 20, 0},
    {"DistImpon", K::Integer, 18, 0},
    {"RitornoStampa", K::Boolean, 1, 0},
    {"DistIntestaPrimo", K::Integer, 27, 0},
    {"DistIntestaSecondo", K::Integer, 35, 0},
    {"Personalizzazione", K::String, 0, 50},
    {"StampaImportoProcapite", K::Boolean, 0, 0},
    {"StampaOraDoc", K::Boolean, 1, 0},
    {"StampaMancia", K::Boolean, 1, 0},
    {"StampaDescriRicevutaInDoc", K::Boolean, 1, 0},
    {"StampaDescriFatturaInDoc", K::Boolean, 1, 0},
    {"StampaIntestaCliente", K::Boolean, 1, 0},
    {"StampaRichiestaFiscale", K::Boolean, 1, 0},
    {"StampaProgressivo", K::Boolean, 1, 0},
    {"IntervalloTimer", K::Integer, 300, 0},
    {"StampaDatiPrenotazione", K::Boolean, 0, 0},
    {"StampaPreintesta", K::Integer, 0, 0},
};

// The two lists run in parallel: index i names the model's column and the label of font row ID i +
// 1. Changing the order of one means changing the other.
const char *const FontCodes[] = {"SESPANSO", "NESPANSO", "SCOMPRESSO", "NCOMPRESSO"};
const char *const FontUses[]
    = {"Espanso Attiva", "Espanso Disattiva", "Compresso Attiva", "Compresso Disattiva"};

QString text(Dataset &d, const char *field)
{
    return d.fieldByName(QLatin1String(field)).asString();
}
int number(Dataset &d, const char *field)
{
    return d.fieldByName(QLatin1String(field)).asInteger();
}

} // namespace

// The position in this list is the record's nr_sezione, and position + 2 is the printer kind in
// TComList: 0 is PkRicevuta (2), 1 is PkContoProva (3). The order must not change without that
// sum.
const QStringList &TDmFatturaCP::Sezioni()
{
    static const QStringList sections {
        QStringLiteral("Stampe documenti vendita"), QStringLiteral("Stampe vendita CP")};
    return sections;
}

// Defines the fields, then connects the events, and ends by opening the Cliente table, so db must
// be usable already at this point.
TDmFatturaCP::TDmFatturaCP(
    Database &db, TDmFileIni &fileIni, TComList &com, WizardPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_fileIni(fileIni)
    , m_com(com)
    , m_prompter(prompter)
    , m_sezioni(std::make_unique<SectionDataset>())
    , m_generale(std::make_unique<SectionDataset>())
    , m_stampanti(std::make_unique<Table>(&db, QStringLiteral("Stampanti")))
    , m_cliente(std::make_unique<Table>(&db, QStringLiteral("Cliente")))
    , m_corrente(std::make_unique<MemTable>())
    , m_font(std::make_unique<MemTable>())
{
    for (const KeyDef &k : PrinterKeys)
        m_sezioni->addKey(QLatin1String(k.name), k.kind, k.tag, k.size);
    m_sezioni->events().afterPost = [this](Dataset &) { afterPostSezione(); };

    m_generale->addKey(QStringLiteral("TipoStampaRicFat_CP"), K::Integer);
    m_generale->addKey(QStringLiteral("TipoStampaRicFat_CpOpz"), K::Integer);
    // Loading posts records as well; without the check each load would write the file it has just
    // read.
    m_generale->events().afterPost = [this](Dataset &) {
        if (!m_loading)
            m_fileIni.SaveIniCuvodesk(*m_generale, GeneraleSections);
    };

    MemTable &c = *m_corrente;
    c.addField(QStringLiteral("ID"), FieldKind::Long);
    c.addField(QStringLiteral("NR_TAGLIO_AVANZA"), FieldKind::Long);
    c.addField(QStringLiteral("NR_TAGLIO_TIPO"), FieldKind::Long);
    c.addField(QStringLiteral("DD_TAGLIO"), FieldKind::Alpha, 30);
    c.addField(QStringLiteral("NR_PRIMA_RIGA"), FieldKind::Long);
    c.addField(QStringLiteral("NR_PRIMA_RIGA_ROTOLO"), FieldKind::Long);
    c.addField(QStringLiteral("DD_PRIMA_RIGA"), FieldKind::Alpha, 30);
    c.addField(QStringLiteral("NR_SALTO_PAGINA"), FieldKind::Long);
    c.addField(QStringLiteral("DD_SALTO_PAGINA"), FieldKind::Alpha, 30);

    MemTable &f = *m_font;
    f.addField(QStringLiteral("ID"), FieldKind::Long);
    f.addField(QStringLiteral("DD_TIPO"), FieldKind::Alpha, 30);
    f.addField(QStringLiteral("NR_TIPO"), FieldKind::Long);
    f.addField(QStringLiteral("NR_STILE"), FieldKind::Long);
    f.addField(QStringLiteral("NR_DIMENSIONE"), FieldKind::Long);
    f.addIndex(QStringLiteral("ID"), QStringLiteral("ID"), true, true);
    couple();
    EnsureClienteRow();
}

TDmFatturaCP::~TDmFatturaCP() = default;

void TDmFatturaCP::couple()
{
    // Editing the decoded numbers edits the model row, so that posting all encodes them.
    const auto editModel = [this](Dataset &) {
        // DecodeStampante fills the same rows with m_loading set, so merely showing a model does
        // not put it into edit.
        if (!m_loading && m_stampanti->active() && !m_stampanti->isEmpty()
            && !m_stampanti->isEditing())
            m_stampanti->edit();
    };
    m_corrente->events().beforeEdit = editModel;
    m_font->events().beforeEdit = editModel;
    // The font table always stands for the four columns in FontCodes, so the user may change its
    // rows but not add or remove any. Decoding, which rebuilds them, passes because m_loading is
    // set.
    const auto refuse = [this](Dataset &) {
        if (!m_loading)
            throw AbortError(QStringLiteral("TDmFatturaCP: righe dei caratteri fisse"));
    };
    m_font->events().beforeInsert = refuse;
    m_font->events().beforeDelete = refuse;
    // Encoding in beforePost puts the joined strings into the same post that stores the model.
    m_stampanti->events().beforePost = [this](Dataset &) { FlushCdsStampanti(); };
    m_stampanti->events().afterCancel = [this](Dataset &) {
        if (m_corrente->active() && m_corrente->isEditing())
            m_corrente->cancel();
    };
    // A move to another model decodes it; the edit of the same row does not.
    m_stampanti->events().afterScroll = [this](Dataset &) {
        if (m_loading || m_stampanti->isEditing() || m_stampanti->isEmpty())
            return;
        // When the IDs match, the decoded rows already belong to this model and are kept.
        if (!m_corrente->active() || m_corrente->isEmpty()
            || number(*m_corrente, "ID") != number(*m_stampanti, "ID"))
            DecodeStampante();
    };
}

void TDmFatturaCP::EnsureClienteRow()
{
    if (!m_cliente->active())
        m_cliente->open();
    // The rest of the class counts on a record with ID 1; it is created once, and later calls find
    // it.
    if (!m_cliente->findKey({1})) {
        m_cliente->append();
        m_cliente->setValue(QStringLiteral("ID"), 1);
        m_cliente->post();
    }
}

void TDmFatturaCP::LoadFatturaCP()
{
    // Keeps the posts made while loading from being saved back. The flag is lowered before the
    // exception is passed on, or later edits would never be saved.
    m_loading = true;
    try {
        m_fileIni.LoadBackOfficeIniSections(*m_sezioni, Sezioni());
        m_fileIni.LoadBackOfficeIniSections(*m_generale, GeneraleSections);
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
    try {
        // Runs with m_loading off, so that the correction made below is saved. An exception, such
        // as a refused port, ends the loop: it is shown as a notice and the loaded sections
        // remain.
        for (int section = 0; section < 2; ++section) {
            if (!LocateSezione(section))
                continue;
            m_com.SetComUsata(section + 2, GetComSezione());
            const QString pers = text(*m_sezioni, "Personalizzazione");
            if (!pers.isEmpty() && pers.toUpper() != QLatin1String("CUSTOM")
                && number(*m_sezioni, "ModuloContinuo") == 1)
                m_prompter.Avviso(
                    QStringLiteral("Nella procedura è attiva una personalizzazione che non è "
                                   "CUSTOM. Personalizzazione: %1, Tipo stampa: %2.\rContattare "
                                   "l'assistenza tecnica.")
                        .arg(pers, Sezioni().at(section)));
            // 0 means not chosen yet: it becomes 2 when the customization is PREINTESTA in any
            // letter case, else 1. Posting runs afterPostSezione, so the value reaches the file
            // and the next load skips this step.
            if (number(*m_sezioni, "StampaPreintesta") == 0)
                postField(*m_sezioni, QStringLiteral("StampaPreintesta"),
                    pers.toUpper() == QLatin1String("PREINTESTA") ? 2 : 1);
        }
    } catch (const std::exception &e) {
        m_prompter.Avviso(
            QStringLiteral("Conflitto nella occupazione della porta COM. Dettaglio errore: ")
            + QString::fromUtf8(e.what()));
    }
}

// Makes the section the current record; false when the dataset is closed or has no such record. It
// also opens the table of models on first use, so callers can go on to LocateStampante.
bool TDmFatturaCP::LocateSezione(int section)
{
    if (!m_stampanti->active()) {
        m_loading = true;
        m_stampanti->setIndexFieldNames(QStringLiteral("ID"));
        m_stampanti->open();
        m_loading = false;
        DecodeStampante();
    }
    return m_sezioni->active() && m_sezioni->locate(QStringLiteral("nr_sezione"), {section});
}

bool TDmFatturaCP::LocateStampante(int model)
{
    if (!m_stampanti->active())
        m_stampanti->open();
    // The model is decoded even when it is already current, which rebuilds the decoded rows from
    // the stored codes. After a failed search they show whichever row is current then.
    if (!m_stampanti->isEmpty() && number(*m_stampanti, "ID") == model) {
        DecodeStampante();
        return true;
    }
    const bool found = m_stampanti->locate(QStringLiteral("ID"), {model});
    DecodeStampante();
    return found;
}

// Turns the model's letter into 1, 2 or 3; a closed or empty table and any other letter give 0.
int TDmFatturaCP::TipoStampante()
{
    if (!m_stampanti->active() || m_stampanti->isEmpty())
        return 0;
    const QString tipo = text(*m_stampanti, "FL_TIPO");
    return tipo == QLatin1String("S") ? 1
        : tipo == QLatin1String("M")  ? 2
        : tipo == QLatin1String("D")  ? 3
                                      : 0;
}

QString TDmFatturaCP::TipoStampanteText()
{
    switch (TipoStampante()) {
    case 1:
        return QStringLiteral("S - singolo inserimento");
    case 2:
        return QStringLiteral("M - modulo continuo");
    case 3:
        return QStringLiteral("D - doppio rotolo");
    default:
        return QStringLiteral("< sconosciuto >");
    }
}

void TDmFatturaCP::ApplyStampanteScelta()
{
    if (m_stampanti->isEmpty())
        return;
    const int chosen = number(*m_stampanti, "ID");
    const bool singleSheet = TipoStampante() == 1;
    // The same model needs no change, except that a single-sheet printer must always have
    // ModuloContinuo at 0, so that case goes on.
    if (chosen == number(*m_sezioni, "CodStampante") && !singleSheet)
        return;
    // The record is left in edit; nothing is saved until it is posted, for instance by PostAll.
    if (!m_sezioni->isEditing())
        m_sezioni->edit();
    m_sezioni->setValue(QStringLiteral("CodStampante"), chosen);
    if (singleSheet)
        m_sezioni->setValue(QStringLiteral("ModuloContinuo"), 0);
}

int TDmFatturaCP::GetComSezione()
{
    // Without a model the section holds no port, and the 0 returned makes SetComUsata clear the
    // kind instead of marking a port.
    if (number(*m_sezioni, "CodStampante") <= 0)
        return 0;
    const QString porta = text(*m_sezioni, "PortaStampante");
    // A printer reached as a file, a device or a print queue holds no COM port.
    const RawPrinterTarget target = RawPrinterTarget::parse(porta);
    if (target.kind != RawPrinterTarget::Kind::SerialPort
        && target.kind != RawPrinterTarget::Kind::None)
        return 0;
    const int port = DigitsToInt(porta);
    return port < 1 ? 0 : port;
}

// Clearing comes first because marking only adds a flag: a printer moved from COM1 to COM2 would
// otherwise keep both.
void TDmFatturaCP::UpdateComSezione()
{
    const int kind = m_sezioni->section() + 2;
    m_com.ClearComUsata(kind);
    m_com.SetComUsata(kind, GetComSezione());
}

void TDmFatturaCP::afterPostSezione()
{
    if (m_loading)
        return;
    // Saved before the port is marked, since SetComUsata throws on a refused port and the settings
    // would then not reach the file.
    m_fileIni.SaveIniCuvodesk(*m_sezioni, Sezioni());
    UpdateComSezione();
}

void TDmFatturaCP::ClearPortaSezione(int section)
{
    if (!LocateSezione(section))
        return;
    // The post goes through afterPostSezione, so the emptied port is saved and the COM marks are
    // renewed as well.
    postField(*m_sezioni, QStringLiteral("PortaStampante"), QString());
}

void TDmFatturaCP::DecodeStampante()
{
    // Restored at the end instead of being set to false, because the caller may itself be in the
    // middle of loading.
    const bool wasLoading = m_loading;
    m_loading = true;
    try {
        if (!m_corrente->active())
            m_corrente->open();
        else if (m_corrente->isEditing())
            m_corrente->cancel();
        // Both tables are emptied before the model is looked at, so without a model they stay
        // empty instead of showing the previous one.
        m_corrente->emptyTable();
        if (!m_font->active())
            m_font->open();
        else if (m_font->isEditing())
            m_font->cancel();
        m_font->emptyTable();
        if (m_stampanti->active() && !m_stampanti->isEmpty()) {
            Table &s = *m_stampanti;
            MemTable &c = *m_corrente;
            c.append();
            c.setValue(QStringLiteral("ID"), number(s, "ID"));
            QString taglio = text(s, "STAGLIO");
            // The feed must be taken out before the cut: its prefix 027100 begins with the cut's
            // prefix 02710, which would match it and read a 0. From "027100005027105" this takes 5
            // and leaves "027105", from which the next line takes cut 5. What remains is kept as
            // free text.
            c.setValue(QStringLiteral("NR_TAGLIO_AVANZA"), ExtractCode(taglio, Avanza, 3));
            c.setValue(QStringLiteral("NR_TAGLIO_TIPO"), ExtractCode(taglio, Taglio, 1));
            c.setValue(QStringLiteral("DD_TAGLIO"), taglio);
            QString primaRiga = text(s, "PRIMARIGA");
            c.setValue(QStringLiteral("NR_PRIMA_RIGA"), ExtractCode(primaRiga, Avanza, 3));
            c.setValue(QStringLiteral("NR_PRIMA_RIGA_ROTOLO"), ExtractCode(primaRiga, Rotolo, 3));
            c.setValue(QStringLiteral("DD_PRIMA_RIGA"), primaRiga);
            QString pagina = text(s, "SPAGINA");
            c.setValue(QStringLiteral("NR_SALTO_PAGINA"), ExtractCode(pagina, Avanza, 3));
            c.setValue(QStringLiteral("DD_SALTO_PAGINA"), pagina);
            for (int i = 0; i < 4; ++i) {
                QString code = text(s, FontCodes[i]);
                // "027033025" gives the byte 25, which becomes tipo 1, stile 8 and dimensione 1.
                const FontMode mode = DecodeFontMode(ExtractCode(code, ModoStampa, 3));
                m_font->append();
                m_font->setValue(QStringLiteral("ID"), i + 1);
                m_font->setValue(QStringLiteral("DD_TIPO"), QLatin1String(FontUses[i]));
                m_font->setValue(QStringLiteral("NR_TIPO"), mode.tipo);
                m_font->setValue(QStringLiteral("NR_STILE"), mode.stile);
                m_font->setValue(QStringLiteral("NR_DIMENSIONE"), mode.dimensione);
                m_font->post();
            }
            m_font->first();
            c.post();
        }
    } catch (...) {
        m_loading = wasLoading;
        throw;
    }
    m_loading = wasLoading;
}

// Runs before the model is posted and requires the decoded row to have the same ID. Without that
// check the codes of one model could overwrite those of another. The exception stops the post.
void TDmFatturaCP::FlushCdsStampanti()
{
    Table &s = *m_stampanti;
    MemTable &c = *m_corrente;
    if (!c.active() || !s.active() || c.isEmpty() || s.isEmpty()
        || number(c, "ID") != number(s, "ID"))
        throw OperationError(QStringLiteral("Errore in TDmFatturaCP.FlushCdsStampanti"));
    // Pending edits in the decoded tables are posted first, so that the values read below are
    // final.
    if (c.isEditing())
        c.post();
    if (m_font->isEditing())
        m_font->post();
    // A feed is written only together with a cut: with type 0 both codes are left out and just the
    // free text is stored. Feed 5 with cut 5 gives "027100005027105".
    const int tipoTaglio = number(c, "NR_TAGLIO_TIPO");
    s.setValue(QStringLiteral("STAGLIO"),
        FormatCode(tipoTaglio != 0 ? number(c, "NR_TAGLIO_AVANZA") : 0, Avanza, 3)
            + FormatCode(tipoTaglio, Taglio, 1) + text(c, "DD_TAGLIO"));
    s.setValue(QStringLiteral("PRIMARIGA"),
        FormatCode(number(c, "NR_PRIMA_RIGA"), Avanza, 3)
            + FormatCode(number(c, "NR_PRIMA_RIGA_ROTOLO"), Rotolo, 3) + text(c, "DD_PRIMA_RIGA"));
    s.setValue(QStringLiteral("SPAGINA"),
        FormatCode(number(c, "NR_SALTO_PAGINA"), Avanza, 3) + text(c, "DD_SALTO_PAGINA"));
    // The loop moves the font table's cursor; the user's row is remembered and restored
    // afterwards.
    const int keep = m_font->recNo();
    for (int i = 0; i < 4; ++i) {
        if (!m_font->locate(QStringLiteral("ID"), {i + 1}))
            continue;
        const FontMode mode {number(*m_font, "NR_TIPO"), number(*m_font, "NR_STILE"),
            number(*m_font, "NR_DIMENSIONE")};
        // A mode with all three values at 0 is stored as an empty string, since FormatCode writes
        // nothing for 0.
        s.setValue(QLatin1String(FontCodes[i]), FormatCode(EncodeFontMode(mode), ModoStampa, 3));
    }
    if (keep > 0)
        m_font->setRecNo(keep);
}

// Posts only what is being edited. Each post has its effects: the section and Generale records are
// saved to file, and the model is encoded first. An exception in one step leaves the following
// ones unposted.
void TDmFatturaCP::PostAll()
{
    m_sezioni->postIfEditing();
    m_generale->postIfEditing();
    if (m_stampanti->active() && m_stampanti->isEditing())
        m_stampanti->post();
    if (m_cliente->active() && m_cliente->isEditing())
        m_cliente->post();
}

void TDmFatturaCP::LeavePage2()
{
    // Comes first because clearing a port moves to another section's record, which must not happen
    // with an edit pending.
    PostAll();
    const int choice = m_generale->isEmpty() ? 0 : number(*m_generale, "TipoStampaRicFat_CP");
    // Choice 1 keeps the port of section 0, choice 2 that of section 1, and 0 or an empty record
    // keeps neither. Any other value leaves both as they are.
    if (choice == 0 || choice == 2)
        ClearPortaSezione(0);
    if (choice == 0 || choice == 1)
        ClearPortaSezione(1);
}

void TDmFatturaCP::EnterSheet(int section)
{
    LocateSezione(section);
    const int model = number(*m_sezioni, "CodStampante");
    if (!LocateStampante(model)) {
        // Only the list moves to its first model; the section keeps its old code until
        // ApplyStampanteScelta takes over the choice.
        m_stampanti->first();
        m_prompter.Avviso(QStringLiteral("Si deve scegliere una stampante dall'elenco perché "
                                         "l'attuale stampante (codice %1) non è nell'elenco.")
                              .arg(model));
    }
}

void TDmFatturaCP::SetPortaStampante(const QString &name)
{
    // Like a chosen model, the port stays a pending edit; it is checked and marked only once the
    // record is posted.
    if (!m_sezioni->isEditing())
        m_sezioni->edit();
    m_sezioni->setValue(QStringLiteral("PortaStampante"), name);
}

// Takes the value from the first character of a cell's text: "4 abc" gives 4, while an empty text
// or "abc" gives 0.
int TDmFatturaCP::FontCellValue(const QString &text)
{
    if (text.isEmpty() || !text.at(0).isDigit())
        return 0;
    return text.at(0).digitValue();
}
