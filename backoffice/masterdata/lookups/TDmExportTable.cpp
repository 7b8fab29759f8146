/*
 * Exports master tables to files in two formats. Record kinds become fixed-length files in which
 * the code decides the position, so one row can later be rewritten or blanked in place; the two
 * message kinds become plain text, one line per row. Both take the same path: the kind selects a
 * query and a file name, readRows fetches the rows and adds computed columns, and each row is
 * turned into text, converted to a single-byte code page and written. The file name comes from two
 * INI files, and an empty name means that the kind is not exported. Single-record updates need a
 * file that a full export has already created.
 */
#include "TDmExportTable.h"

#include "CodePage.h"
#include "Database.h"
#include "IniFile.h"
#include "LocaleSeparators.h"
#include "OperationError.h"
#include "ProgramFolder.h"
#include "TDeskPrompter.h"
#include "TExportProgress.h"
#include "TGlobalSettings.h"
#include "UpperCaseRow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <stdexcept>

using namespace ExportRecordFormat;

const QString TDmExportTable::Section = QStringLiteral("Tabelle da esportare");
const QString TDmExportTable::WaitMessage = QStringLiteral("Esportazione dati in corso...");

namespace {

// What sets one kind of export apart. The order clause is kept apart from the query so that
// readRows can put a condition between them.
struct KindInfo {
    const char *paramKey; // the key naming the key of the file name
    const char *component;
    const char *sql; // every row, or one with :ID appended as a condition
    const char *order;
};

// The kind is used directly as the index, so the entries must stay in the order of the kind
// values, with Glob2Msg last. A higher value throws before the array is touched.
const KindInfo &info(quint8 kind)
{
    static const KindInfo kinds[] = {
        {"ArticoloParam", "TtArticoli", "SELECT * FROM TAB_ARTI", " ORDER BY ID"},
        {"MessaggiParam", "TtMessaggi", "SELECT * FROM T_messaggi", " ORDER BY ID"},
        {"VariantiParam", "TtVarianti", "SELECT * FROM T_varianti", " ORDER BY ID"},
        {"CamerieriParam", "TtCamerieri", "SELECT * FROM T_operatore", " ORDER BY ID"},
        {"TavoliParam", "TtTavoli",
            "SELECT T.ID, S.SETTORESTAMPA AS SETTORE FROM T_tavolo T "
            "LEFT JOIN T_SALA S ON S.ID = T.ID_SALA",
            " ORDER BY T.ID"},
        {"SettoriParam", "TtSettori", "SELECT * FROM Tab_cdc", " ORDER BY ID"},
        {"SplitMsgParam", "TtMeSplit",
            "SELECT ID, TIPOLOGIA, CD_ORDINE FROM T_messaggi "
            "WHERE CD_ORDINE IS NOT NULL AND CD_ORDINE <> ''",
            " ORDER BY CD_ORDINE, ID"},
        {"Glob2MsgParam", "TtGlob2Msg",
            "SELECT G.ID, G.CT_MSG_INIZIO, G.CT_MSG_FINE, G.CT_MSG_STAMPA, "
            "I.TIPOLOGIA AS TIPO_INIZIO, F.TIPOLOGIA AS TIPO_FINE, S.TIPOLOGIA AS TIPO_STAMPA "
            "FROM T_Glob2Msg G LEFT JOIN T_messaggi I ON I.ID = G.CT_MSG_INIZIO "
            "LEFT JOIN T_messaggi F ON F.ID = G.CT_MSG_FINE "
            "LEFT JOIN T_messaggi S ON S.ID = G.CT_MSG_STAMPA",
            " ORDER BY G.ID"},
    };
    if (kind > TDmExportTable::Glob2Msg)
        throw OperationError(
            QStringLiteral("Tipo di esportazione %1 sconosciuto. Errore in TDmExportTable")
                .arg(kind));
    return kinds[kind];
}

// This relies on the record kinds being numbered up to Settori and the text kinds after it.
bool isRecordKind(quint8 kind)
{
    return kind <= TDmExportTable::Settori;
}

// The text includes the file's own error string, so it has to be built while the failed QFile
// still exists.
QString fileErrorText(const QString &operation, const QFile &file)
{
    return QStringLiteral("Errore di scrittura del file %1 (%2). Errore in "
                          "TDmExportTable.%3()")
        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString(), operation);
}

// The progress shown for the length of an operation, ended also when it fails.
struct ProgressScope {
    // May be null when no progress display is set; each call then does nothing.
    TExportProgress *progress;
    ProgressScope(TExportProgress *p, const QString &message, int maximum)
        : progress(p)
    {
        if (progress)
            progress->begin(message, maximum);
    }
    ~ProgressScope()
    {
        if (progress)
            progress->end();
    }
    void step()
    {
        if (progress)
            progress->step();
    }
};

const QByteArray kCrLf("\r\n");

} // namespace

TDmExportTable::TDmExportTable(
    Database *cuvoro, TDeskPrompter &prompter, IniFile &settings, QObject *parent)
    : QObject(parent)
    , m_cuvoro(cuvoro)
    , m_prompter(prompter)
    , m_settings(&settings)
{
    setObjectName(QStringLiteral("DmExportTable"));
}

TDmExportTable::TDmExportTable(
    Database *cuvoro, TDeskPrompter &prompter, std::unique_ptr<IniFile> settings, QObject *parent)
    : TDmExportTable(cuvoro, prompter, *settings, parent)
{
    // The delegated constructor has already stored the object's address in m_settings. Taking
    // ownership afterwards does not move the object, so that pointer stays valid.
    m_ownSettings = std::move(settings);
}

TDmExportTable::~TDmExportTable() = default;

// The column order and widths are the file format itself: changing one moves everything after it
// and makes existing files unreadable slot by slot. The names must match the row's columns,
// including those readRows computes, such as DESCRILUNGA. A kind without a record format gets an
// empty layout.
Layout TDmExportTable::layout(quint8 kind)
{
    const auto I = ColumnKind::Integer;
    const auto S = ColumnKind::String;
    const auto F = ColumnKind::Float;
    auto col = [](const char *f, int w, ColumnKind k) {
        return Column {QLatin1String(f), w, k, 0};
    };
    switch (kind) {
    case Articoli:
        return Layout {col("ID", 3, I), col("DESCRILUNGA", 10, S), col("DESCRIZIONEBREVE", 20, S),
                   col("SETTORESTAMPA", 2, I), col("RAGGRUPPAMENTO", 4, I),
                   col("PREZZOSTANDARD", 13, F)}
        + styleColumns(QStringLiteral("ART"), true) + styleColumns(QStringLiteral("RIEP"), true)
            + Layout {col("SETTORESTAMPA2", 2, I), col("SETTORESTAMPA3", 2, I)};
    case Messaggi:
        return Layout {col("ID", 3, I), col("DESCRIZIONEBREVE", 10, S), col("DESCRIZIONE", 20, S),
                   col("TIPOLOGIA", 2, S), col("SETTORESTAMPA", 2, I)}
        + styleColumns(QStringLiteral("MESS"), false);
    case Varianti:
        return Layout {col("ID", 3, I), col("DESCRIZIONEBREVE", 10, S), col("DESCRIZIONE", 20, S),
                   col("PREZZO", 13, F)}
        + styleColumns(QStringLiteral("VAR"), true) + styleColumns(QStringLiteral("RIEP"), true)
            + Layout {col("SETTORESTAMPA", 2, I)};
    case Camerieri:
        return Layout {col("ID", 3, I), col("DESCRIZIONEBREVE", 10, S), col("DESCRIZIONE", 20, S)};
    case Tavoli:
        return Layout {col("ID", 3, I), col("SETTORE", 2, I)};
    case Settori:
        return Layout {col("ID", 2, I), col("DESCRIZIONE", 10, S), col("FLAGSTAMPA", 1, I),
            col("FLAGSTAMPAPREZZI", 1, I)};
    default:
        return {};
    }
}

int TDmExportTable::GetRecordLength(quint8 kind)
{
    return recordLength(layout(kind));
}

QString TDmExportTable::componentName(quint8 kind)
{
    return QLatin1String(info(kind).component);
}

// Sector codes have a limit of their own; their ID column is 2 wide where the other kinds have 3.
int TDmExportTable::maxCode(quint8 kind) const
{
    return kind == Settori ? MaxSettore : MaxCodice;
}

// The lookup is indirect: the module's INI names a key, and the monitor INI holds the value under
// that key. For Articoli, ArticoloParam gives the key whose value is the file name, and
// PathTabelleParam does the same for the folder. A missing setting returns an empty name, while a
// monitor INI that is configured but not found throws.
QString TDmExportTable::GetFileNameFromType(quint8 kind) const
{
    const KindInfo &k = info(kind);
    const QString monitor
        = m_settings->readString(Section, QStringLiteral("MonitorFileIni")).trimmed();
    if (monitor.isEmpty())
        return {};
    const QString monitorPath = ProgramFolder::findPath(ProgramFolder::nativePath(monitor));
    if (!QFileInfo(monitorPath).isFile()) {
        throw OperationError((QStringLiteral("File della procedura Nuvex (") + monitor
            + QStringLiteral(") non trovato. Errore in TDmExportTable.GetFileNameFromType()")));
    }
    IniFile monitorIni(monitorPath);
    const QString section
        = m_settings->readString(Section, QStringLiteral("MonitorFileIniSection"));
    auto valueOfKeyNamedBy = [&](const QString &param) {
        const QString key = m_settings->readString(Section, param);
        return key.isEmpty() ? QString() : monitorIni.readString(section, key);
    };
    const QString fileName
        = ProgramFolder::nativePath(valueOfKeyNamedBy(QLatin1String(k.paramKey)).trimmed());
    if (fileName.isEmpty())
        return {};
    QString folder = ProgramFolder::nativePath(
        valueOfKeyNamedBy(QStringLiteral("PathTabelleParam")).trimmed());
    // The folder is taken relative to the monitor INI's own folder, so a leading slash is dropped
    // before joining.
    if (folder.startsWith(QLatin1Char('/')))
        folder.remove(0, 1);
    QString name = QFileInfo(monitorPath).absolutePath() + QLatin1Char('/') + folder;
    // With an empty folder the name already ends in a slash, and no second one is added.
    if (!name.endsWith(QLatin1Char('/')))
        name += QLatin1Char('/');
    return name + fileName;
}

QList<QVariantMap> TDmExportTable::readRows(quint8 kind, std::optional<int> id) const
{
    const KindInfo &k = info(kind);
    QString sql = QLatin1String(k.sql);
    QVariantMap params;
    if (id) {
        // The queries for these two kinds join other tables that also have an ID column, so a bare
        // ID would be ambiguous.
        const QString idField = kind == Tavoli ? QStringLiteral("T.ID")
            : kind == Glob2Msg                 ? QStringLiteral("G.ID")
                                               : QStringLiteral("ID");
        // The SplitMsg query already carries a WHERE clause, so the condition on the code has to
        // be joined with AND.
        sql += (sql.contains(QLatin1String(" WHERE ")) ? QStringLiteral(" AND ")
                                                       : QStringLiteral(" WHERE "))
            + idField + QStringLiteral(" = :ID");
        params.insert(QStringLiteral("ID"), *id);
    }
    sql += QLatin1String(k.order);
    QSqlQuery q = m_cuvoro->exec(sql, params);
    const bool descriLunga = kind == Articoli
        && m_settings->readBool(Section, QStringLiteral("ArticoliDescriLunga"), true);
    QList<QVariantMap> rows;
    while (q.next()) {
        QVariantMap row = upperCaseRow(q);
        if (kind == Articoli) {
            // The DESCRILUNGA column of the layout is filled here, from the full description or,
            // with the setting off, from the short one.
            row.insert(QStringLiteral("DESCRILUNGA"),
                row.value(descriLunga ? QStringLiteral("DESCRIZIONE")
                                      : QStringLiteral("DESCRIZIONEBREVE")));
        } else if (kind == Settori) {
            // The table holds "S" for yes, while the record has a one-digit number. Any other
            // value, null included, gives 0.
            auto one = [&row](const char *f) {
                return row.value(QLatin1String(f)).toString() == QLatin1String("S") ? 1 : 0;
            };
            row.insert(QStringLiteral("FLAGSTAMPA"), one("STAMPASETTORE"));
            row.insert(QStringLiteral("FLAGSTAMPAPREZZI"), one("FL_STAMPAPREZZI"));
        }
        rows.append(row);
    }
    return rows;
}

QString TDmExportTable::BuildRecord(quint8 kind, const QVariantMap &row) const
{
    return build(layout(kind), row, LocaleSeparators::decimalSeparator());
}

// Any kind other than SplitMsg is built as a Glob2Msg line: three pairs of message type and code,
// for start, end and print. The types come from the joined columns and are cut to one character.
QString TDmExportTable::BuildTextLine(quint8 kind, const QVariantMap &row) const
{
    auto code = [&row](const char *f) { return integer(row.value(QLatin1String(f)), 3); };
    auto type = [&row](const char *f) { return row.value(QLatin1String(f)).toString().left(1); };
    if (kind == SplitMsg) {
        return row.value(QStringLiteral("TIPOLOGIA")).toString() + code("ID")
            + row.value(QStringLiteral("CD_ORDINE")).toString();
    }
    return type("TIPO_INIZIO") + code("CT_MSG_INIZIO") + type("TIPO_FINE") + code("CT_MSG_FINE")
        + type("TIPO_STAMPA") + code("CT_MSG_STAMPA");
}

void TDmExportTable::ExportTable(quint8 kind)
{
    if (!isRecordKind(kind))
        return;
    const QString fileName = GetFileNameFromType(kind);
    const int l = GetRecordLength(kind);
    if (fileName.isEmpty() || l == 0)
        return;
    // The rows are read before the file is opened, so a failed query leaves the previous export
    // untouched.
    const QList<QVariantMap> rows = readRows(kind, std::nullopt);

    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw OperationError(fileErrorText(QStringLiteral("ExportTable"), file));
    // Every slot is filled with blanks first, so codes without a row read as empty records and
    // each later seek lands inside the file. A slot is the record plus CR and LF: with l = 5 it
    // takes 7 bytes. The file has MaxCodice slots for every record kind, Settori included.
    const QByteArray blankSlot = QByteArray(l, ' ') + kCrLf;
    QByteArray blanks;
    blanks.reserve(blankSlot.size() * MaxCodice);
    for (int i = 0; i < MaxCodice; ++i)
        blanks += blankSlot;
    if (file.write(blanks) != blanks.size())
        throw OperationError(fileErrorText(QStringLiteral("ExportTable"), file));

    bool leftOut = false;
    {
        // The inner block closes the file and ends the progress display before the message about
        // left-out rows can appear.
        ProgressScope progress(m_progress, WaitMessage, MaxCodice);
        for (const QVariantMap &row : rows) {
            progress.step();
            const int id = row.value(QStringLiteral("ID")).toInt();
            // A code outside the file's slots has no place: writing it would run into
            // the next record or past the file.
            if (id < 1)
                continue; // no code, no place (the lookup forms refuse such rows)
            if (id > maxCode(kind)) {
                leftOut = true;
                continue;
            }
            // The conversion to single bytes comes before the write because positions are counted
            // in bytes. With l = 5, code 3 starts at (3 - 1) * 7 = 14, just after the slots of
            // codes 1 and 2.
            const QByteArray bytes = CodePage::toSingleByte(BuildRecord(kind, row)) + kCrLf;
            if (!file.seek(qint64(id - 1) * (l + 2)) || file.write(bytes) != bytes.size())
                throw OperationError(fileErrorText(QStringLiteral("ExportTable"), file));
        }
        file.close();
    }
    if (leftOut) {
        QString text = componentName(kind)
            + QStringLiteral(": Presenti elementi con codice maggiore di ")
            + QString::number(maxCode(kind));
        // A value set on this object wins over the program settings; with neither, the handhelds
        // are not mentioned.
        if (m_configuraPalmare.value_or(m_program && m_program->ConfiguraPalmare))
            text += QStringLiteral(
                " che non sono stati esportati e non verranno caricati sui palmari");
        else
            text += QStringLiteral(" che non sono stati esportati");
        m_prompter.showMessage(text);
    }
}

void TDmExportTable::ExportTextTable(quint8 kind)
{
    if (kind != SplitMsg && kind != Glob2Msg)
        return;
    const QString fileName = GetFileNameFromType(kind);
    if (fileName.isEmpty())
        return;
    const QList<QVariantMap> rows = readRows(kind, std::nullopt);
    // The rows are already in memory here, so their number can serve as the progress maximum.
    ProgressScope progress(m_progress, WaitMessage, int(rows.size()));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw OperationError(fileErrorText(QStringLiteral("ExportTextTable"), file));
    // Lines follow one another in query order with no blank slots, so the code does not decide the
    // place and a single row cannot be replaced in this format.
    for (const QVariantMap &row : rows) {
        const QByteArray bytes = CodePage::toSingleByte(BuildTextLine(kind, row)) + kCrLf;
        if (file.write(bytes) != bytes.size())
            throw OperationError(fileErrorText(QStringLiteral("ExportTextTable"), file));
        progress.step();
    }
}

// bytes must be exactly one record long without its line end: the slot size is derived from it,
// and the 2 added covers the CR and LF already in the file, which stay as they are. Opening
// without Truncate keeps the other slots.
void TDmExportTable::writeSlot(
    const QString &fileName, int id, const QByteArray &bytes, const QString &op)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite))
        throw OperationError(fileErrorText(op, file));
    const int l = int(bytes.size());
    if (!file.seek(qint64(id - 1) * (l + 2)) || file.write(bytes) != bytes.size())
        throw OperationError(fileErrorText(op, file));
}

// Returns an empty name when there is nothing to update: a text kind, a code outside the slots, no
// configured file, or a file not yet exported. The last case matters because opening for writing
// would create a file without the blank slots.
QString TDmExportTable::slotFile(quint8 kind, int id) const
{
    if (!isRecordKind(kind) || id < 1 || id > maxCode(kind))
        return {};
    const QString fileName = GetFileNameFromType(kind);
    return QFileInfo::exists(fileName) ? fileName : QString();
}

void TDmExportTable::ExportRecord(quint8 kind, int id)
{
    const QString fileName = slotFile(kind, id);
    if (fileName.isEmpty())
        return;
    const QList<QVariantMap> rows = readRows(kind, id);
    // A row that is not in the table leaves its slot as it was; blanking it is the task of
    // ClearRecord.
    if (rows.isEmpty())
        return;
    ProgressScope progress(m_progress, {}, 0);
    writeSlot(fileName, id, CodePage::toSingleByte(BuildRecord(kind, rows.first())),
        QStringLiteral("ExportRecord"));
}

void TDmExportTable::ClearRecord(quint8 kind, int id)
{
    const QString fileName = slotFile(kind, id);
    if (fileName.isEmpty())
        return;
    ProgressScope progress(m_progress, {}, 0);
    // Writes the same blanks that ExportTable puts in unused slots, so a cleared code looks like
    // one that never had a row. The database is not read, so the row may already be deleted.
    writeSlot(fileName, id, QByteArray(GetRecordLength(kind), ' '), QStringLiteral("ClearRecord"));
}
