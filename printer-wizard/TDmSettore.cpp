/*
 * Keeps the sector-printing settings in two INI-backed datasets and the sectors and rooms in
 * database tables, and prints a test ticket for a sector. A post on either INI dataset triggers
 * its afterPost handler, which writes the sections through TDmFileIni; loadIni raises m_loading so
 * that filling the datasets does not write them back. LoadSettori has to open everything before
 * the room and sector lists can be used. Several methods work on the current record, so the Locate
 * methods double as the way to select one. Changes to rooms go through the T_SALA table, after
 * which the joined room list is run again.
 */
#include "TDmSettore.h"

#include "Database.h"
#include "EditScope.h"
#include "MemTable.h"
#include "OperationError.h"
#include "Query.h"
#include "SectionDataset.h"
#include "TDmFileIni.h"
#include "Table.h"
#include "TfmStampaSettore.h"
#include "UApplication.h"

#include <optional>
#include <stdexcept>

namespace {

using K = SectionDataset::KeyKind;

// A list of one, because the load and save calls take a list of section names.
const QStringList StampaSettoriSections {QStringLiteral("Stampa Settori")};

} // namespace

// Holds "Settore0" to "Settore100", so a name's index equals its sector number. Loading and saving
// share this list, which is why a sector above 100 has no section to go to.
const QStringList &TDmSettore::SezioniSettore()
{
    static const QStringList sections = [] {
        QStringList s;
        for (int i = 0; i <= 100; ++i)
            s << QStringLiteral("Settore%1").arg(i);
        return s;
    }();
    return sections;
}

TDmSettore::TDmSettore(Database &db, TDmFileIni &fileIni, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_fileIni(fileIni)
    , m_stampaSettori(std::make_unique<SectionDataset>())
    , m_settori(std::make_unique<SectionDataset>())
    , m_tabSettori(std::make_unique<Table>(&db, QStringLiteral("Tab_cdc")))
    , m_sala(std::make_unique<Table>(&db, QStringLiteral("T_SALA")))
    , m_salaSettore(std::make_unique<Query>(&db))
    , m_prova(std::make_unique<MemTable>())
{
    m_stampaSettori->addKey(QStringLiteral("UsaStampaSettori"), K::Boolean);
    // Skipped while loadIni runs, so reading the file does not cause it to be rewritten.
    m_stampaSettori->events().afterPost = [this](Dataset &) {
        if (!m_loading)
            m_fileIni.SaveIniCuvodesk(*m_stampaSettori, StampaSettoriSections);
    };

    // Room for a printer reached by a file path, not only a printer's name.
    m_settori->addKey(QStringLiteral("Stampante"), K::String, 0, 255);
    m_settori->addKey(QStringLiteral("SendLineFeed"), K::Boolean);
    m_settori->addKey(QStringLiteral("LineSpacing"), K::Integer);
    m_settori->addKey(QStringLiteral("RighePretaglio"), K::Integer);
    m_settori->addKey(QStringLiteral("SendCut"), K::Boolean);
    m_settori->addKey(QStringLiteral("Pitch"), K::Integer);
    m_settori->addKey(QStringLiteral("FileModello"), K::String, 0, 255);
    m_settori->events().afterPost = [this](Dataset &) {
        if (!m_loading)
            m_fileIni.SaveIniCuvodesk(*m_settori, SezioniSettore());
    };

    m_tabSettori->setIndexFieldNames(QStringLiteral("ID"));
    // Refuses a row before it reaches the database. The description is trimmed first, so one made
    // of blanks counts as missing.
    m_tabSettori->events().beforePost = [](Dataset &d) {
        if (d.fieldByName(QStringLiteral("ID")).asInteger() <= 0
            || d.fieldByName(QStringLiteral("DESCRIZIONE")).asString().trimmed().isEmpty())
            throwRefused(QStringLiteral("Dati obbligatori non valorizzati"));
    };
    m_sala->setIndexFieldNames(QStringLiteral("ID"));
    // The LEFT JOIN keeps a room whose sector no longer exists in Tab_cdc, with an empty SETTORE.
    // The condition > 0 drops rooms with a null or zero sector, which is how AssociaSala takes a
    // room off this list.
    m_salaSettore->setSql(QStringLiteral(
        "SELECT S.ID, S.DESCRIZIONE, S.SETTORESTAMPA, C.DESCRIZIONE AS SETTORE FROM T_SALA S "
        "LEFT JOIN Tab_cdc C ON C.ID = S.SETTORESTAMPA WHERE S.SETTORESTAMPA > 0 ORDER BY S.ID"));

    // In-memory lines of the test order that StampaProvaSettore builds; nothing here goes to the
    // database.
    MemTable &p = *m_prova;
    p.addField(QStringLiteral("NR_PROGRESSIVO"), FieldKind::Long);
    p.addField(QStringLiteral("ID_ELEMENTO"), FieldKind::Alpha, 10);
    p.addField(QStringLiteral("NR_PROGR_PADRE"), FieldKind::Long);
    p.addField(QStringLiteral("QTA_ORDINATA"), FieldKind::Number);
    p.addField(QStringLiteral("IM_PREZZO_UNITARIO"), FieldKind::Number);
}

// Defined here, where the dataset types held by unique_ptr are complete.
TDmSettore::~TDmSettore() = default;

void TDmSettore::loadIni()
{
    m_stampaSettori->close();
    m_settori->close();
    // The flag has to be lowered on failure too: left true, it would make later posts skip the INI
    // file without any sign of it.
    m_loading = true;
    try {
        m_fileIni.LoadBackOfficeIniSections(*m_stampaSettori, StampaSettoriSections);
        m_fileIni.LoadExistingBackOfficeIniSections(*m_settori, SezioniSettore());
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
}

void TDmSettore::LoadSettori()
{
    loadIni();
    m_tabSettori->close();
    m_tabSettori->open();
    m_sala->close();
    m_sala->open();
    refreshSalaSettore();
}

// The result of the join does not follow posts made through m_sala, so it is closed and opened to
// run the SELECT again.
void TDmSettore::refreshSalaSettore()
{
    m_salaSettore->close();
    m_salaSettore->open();
}

void TDmSettore::LeavePage3(bool usaStampaSettori)
{
    if (usaStampaSettori) {
        // An earlier "No" closed the sections; the answer must still reach the file.
        if (!m_stampaSettori->active())
            loadIni();
        SetUsaStampaSettori(true);
        return;
    }
    // The answer has to be posted before the close, because SetUsaStampaSettori does nothing on a
    // closed dataset.
    SetUsaStampaSettori(false);
    m_stampaSettori->close();
    m_settori->close();
}

void TDmSettore::SetUsaStampaSettori(bool value)
{
    // Returns silently when nothing is loaded, so a caller that needs the value written must load
    // first, as LeavePage3 does.
    if (!m_stampaSettori->active() || m_stampaSettori->isEmpty())
        return;
    // An edit of its own is undone on a failure; the caller's stays the caller's.
    std::optional<EditScope> scope;
    if (!m_stampaSettori->isEditing()) {
        scope.emplace(*m_stampaSettori);
        m_stampaSettori->edit();
    }
    m_stampaSettori->setValue(QStringLiteral("UsaStampaSettori"), value);
    // Posts in both cases: if the caller was already editing, its other pending changes are
    // written along with this value.
    m_stampaSettori->post();
}

// On success the sector's record also becomes the current one, which AssociaStampante,
// RimuoviStampante and CheckSettoreScelto rely on. A closed dataset gives false and not an error.
bool TDmSettore::LocateSettore(int sector)
{
    return m_settori->active() && m_settori->locate(QStringLiteral("nr_sezione"), {sector});
}

bool TDmSettore::LocateTabSettore(int id)
{
    return m_tabSettori->active() && m_tabSettori->locate(QStringLiteral("ID"), {id});
}

// Creates or updates the sector's section. An existing record keeps its line settings and only its
// printer changes; a new one starts with neutral values for them.
void TDmSettore::AssociaStampante(const QString &printer, int sector)
{
    // An earlier "No" on page 3 closes the sections, so they are read again before the sector is
    // looked up.
    if (!m_settori->active())
        loadIni();
    EditScope scope(*m_settori);
    if (LocateSettore(sector)) {
        m_settori->edit();
    } else {
        m_settori->append();
        m_settori->setValue(QStringLiteral("nr_sezione"), sector);
        m_settori->setValue(QStringLiteral("SendLineFeed"), false);
        m_settori->setValue(QStringLiteral("LineSpacing"), 0);
        m_settori->setValue(QStringLiteral("RighePretaglio"), 0);
        m_settori->setValue(QStringLiteral("SendCut"), false);
        m_settori->setValue(QStringLiteral("Pitch"), 0);
        m_settori->setValue(QStringLiteral("FileModello"), QString());
    }
    m_settori->setValue(QStringLiteral("Stampante"), printer);
    // A failure can come at two moments. If the dataset is still editing, the post did not
    // complete and is cancelled. If the failure came from the afterPost write, the record is
    // already in the dataset and is deleted when its number is above 100. Sector 101, for example,
    // passes the check in Aggiungi but is not among SezioniSettore. For sectors up to 100 the
    // record stays in memory although the write failed.
    try {
        m_settori->post();
    } catch (...) {
        // A section that cannot be written (a sector above 100) leaves no record behind.
        if (m_settori->isEditing())
            m_settori->cancel();
        else if (m_settori->section() == sector && m_settori->section() > 100)
            m_settori->deleteRecord();
        throw;
    }
}

void TDmSettore::Aggiungi(const QString &printer, int sector)
{
    if (printer.trimmed().isEmpty())
        throwRefused(QStringLiteral("Deve essere definita una stampante"));
    // Sector 0 is refused here, although SezioniSettore has a section for it and AssociaStampante
    // itself does not check the number.
    if (sector < 1)
        throwRefused(QStringLiteral("Deve essere definito un settore"));
    AssociaStampante(printer, sector);
}

// Blanks the printer but keeps the record with its line settings, so assigning a printer again
// brings them back into use. CheckSettoreScelto treats the blank as no printer.
void TDmSettore::RimuoviStampante(int sector)
{
    if (!LocateSettore(sector))
        return;
    postField(*m_settori, QStringLiteral("Stampante"), QString());
}

void TDmSettore::AssociaSala(int mode)
{
    if (mode == 0) {
        // Both values come from current records, so an empty table on either side leaves nothing
        // to associate.
        if (m_sala->isEmpty() || m_tabSettori->isEmpty())
            return;
        postField(*m_sala, QStringLiteral("SETTORESTAMPA"),
            m_tabSettori->fieldByName(QStringLiteral("ID")).value());
    } else {
        if (m_salaSettore->isEmpty())
            return;
        // The room list is a join, so the change is made on the T_SALA row with the same ID.
        // Locating it also moves the current record of tblT_Sala.
        const int room = m_salaSettore->fieldByName(QStringLiteral("ID")).asInteger();
        if (!m_sala->locate(QStringLiteral("ID"), {room}))
            return;
        EditScope scope(*m_sala);
        m_sala->edit();
        m_sala->fieldByName(QStringLiteral("SETTORESTAMPA")).clear();
        m_sala->post();
    }
    refreshSalaSettore();
}

// Limits the sector table to rows marked 'S' in STAMPASETTORE; switching off clears the filter
// text as well.
void TDmSettore::SetFiltroSettori(bool on)
{
    m_tabSettori->setFilter(on ? QStringLiteral("STAMPASETTORE = 'S'") : QString());
    m_tabSettori->setFiltered(on);
}

// The sector sections go first. A new sector row without an ID or description is refused by its
// beforePost handler, and then a pending room edit is not reached. The UsaStampaSettori answer is
// not included, since SetUsaStampaSettori posts it directly.
void TDmSettore::PostAll()
{
    m_settori->postIfEditing();
    if (m_tabSettori->active() && m_tabSettori->isEditing())
        m_tabSettori->post();
    if (m_sala->active() && m_sala->isEditing())
        m_sala->post();
}

void TDmSettore::CheckSettoreScelto(int sector)
{
    if (!LocateSettore(sector)
        || m_settori->fieldByName(QStringLiteral("Stampante")).asString().trimmed().isEmpty())
        throwRefused(QStringLiteral("Su questo settore deve prima essere definita una stampante"));
}

// The new row stays pending until it is posted, for example by PostAll, and its required fields
// are checked then.
void TDmSettore::NuovoSettore()
{
    m_tabSettori->append();
}

// Builds an order of one article of the sector and, if there is one, the first variant, then
// prints it through TfmStampaSettore.
void TDmSettore::StampaProvaSettore(int sector)
{
    // The sectors' printers as the other programs find them.
    ProgramIni settings;
    TfmStampaSettore form(m_db, *settings.GetBackOfficeIni());
    MemTable &p = *m_prova;
    // Closes the in-memory table on each way out, including the refusal below and an exception
    // while printing.
    struct Close {
        MemTable &t;
        ~Close() { t.close(); }
    } closeAfter {p};
    Query articoli(&m_db);
    articoli.setSql(QStringLiteral("SELECT * FROM TAB_ARTI WHERE SETTORESTAMPA = :SETTORE OR "
                                   "SETTORESTAMPA2 = :SETTORE OR SETTORESTAMPA3 = :SETTORE"));
    articoli.setParam(QStringLiteral("SETTORE"), sector);
    articoli.open();
    if (articoli.isEmpty())
        throwRefused(QStringLiteral("Non esistono articoli per questo settore"));
    if (!p.active())
        p.open();
    // The table is reachable through cdsDatiProvaStampa and may already be open with rows, so it
    // is emptied before lines are added.
    p.emptyTable();
    // A line of the test order of the current record of `from` (its ID and its price),
    // under line 1.
    auto addLine = [&p](int progressivo, Dataset &from, const char *priceField) {
        p.append();
        p.setValue(QStringLiteral("NR_PROGRESSIVO"), progressivo);
        p.setValue(
            QStringLiteral("ID_ELEMENTO"), from.fieldByName(QStringLiteral("ID")).asString());
        p.setValue(QStringLiteral("NR_PROGR_PADRE"), 1);
        p.setValue(QStringLiteral("QTA_ORDINATA"), 1.0);
        p.setValue(QStringLiteral("IM_PREZZO_UNITARIO"),
            from.fieldByName(QString::fromLatin1(priceField)).asFloat());
        p.post();
    };
    addLine(1, articoli, "PREZZOSTANDARD");
    Query varianti(&m_db);
    varianti.setSql(QStringLiteral("SELECT * FROM T_VARIANTI ORDER BY ID"));
    varianti.open();
    if (!varianti.isEmpty())
        addLine(2, varianti, "PREZZO");
    form.SetIntestazione(
        QString(), QStringLiteral("Nome Operatore"), false, 0, QString(), QString());
    p.first();
    form.AddElemento(p.fieldByName(QStringLiteral("ID_ELEMENTO")).asString().toInt(), 1,
        QStringLiteral("A"), 1, p.fieldByName(QStringLiteral("IM_PREZZO_UNITARIO")).asFloat(), 0);
    p.next();
    // With an empty T_VARIANTI there is no second line, and the ticket carries the article alone.
    if (!p.eof())
        form.AddElemento(p.fieldByName(QStringLiteral("ID_ELEMENTO")).asString().toInt(), 1,
            QStringLiteral("V"), 0, p.fieldByName(QStringLiteral("IM_PREZZO_UNITARIO")).asFloat(),
            0);
    form.DoStampaSettori();
}
