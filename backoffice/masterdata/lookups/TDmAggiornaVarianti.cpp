/*
 * Rebuilds the variants table from the generators in A_Varianti. AggiornaVarianti() first
 * remembers touch buttons and print styles by description, then renumbers the operators, empties
 * the tables, writes each generator in its own transaction and puts buttons and styles back on the
 * new codes. One numbering rule ties the methods together: with n non-generic generators, codes 1
 * to n are base variants, base + n * i is the variant of operator i (1 to 4), and generic variants
 * start at 5n + 1. CaricaGeneratori() reads the same rule backwards to fill the generators from
 * existing variants.
 */
#include "TDmAggiornaVarianti.h"

#include "Database.h"
#include "Dataset.h"
#include "IniFile.h"
#include "OperationError.h"
#include "ProgramFolder.h"
#include "TDeskPrompter.h"
#include "TDmExportTable.h"
#include "TGlobalSettings.h"
#include "Transaction.h"
#include "UpperCaseRow.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <stdexcept>

const QString TDmAggiornaVarianti::OperazioneTerminata = QStringLiteral("Operazione terminata");

namespace {

// Each name serves two columns of T_varianti, FL_...VAR and FL_...RIEP, which makes twenty flags.
const char *const kStyles[] = {"COMPRNORM", "COMPRDALT", "COMPRDLARGH", "COMPRDALTLARGH", "ESPNORM",
    "ESPDALT", "ESPDLARGH", "ESPDALTLARGH", "COLORE", "NERO"};
// Position matters: the i-th name, the i-th price field and the operator code n * i belong
// together.
const char *const kOperatorNames[] = {"CON", "SENZA", "MOLTO", "POCO"};
const char *const kPriceFields[]
    = {"IM_PREZZO_CON", "IM_PREZZO_SENZA", "IM_PREZZO_MOLTO", "IM_PREZZO_POCO"};

QStringList styleFlags()
{
    QStringList out;
    for (const char *s : kStyles) {
        out << QStringLiteral("FL_%1VAR").arg(QLatin1String(s));
        out << QStringLiteral("FL_%1RIEP").arg(QLatin1String(s));
    }
    return out;
}

// Copies the whole result into memory with upper-case keys, so callers can look up names in one
// spelling and run other statements while they go through the rows.
QList<QVariantMap> rows(Database &db, const QString &sql, const QVariantMap &params = {})
{
    QSqlQuery q = db.exec(sql, params);
    QList<QVariantMap> out;
    while (q.next())
        out << upperCaseRow(q);
    return out;
}

// Raised inside a generator's transaction: the generator is undone and skipped.
struct CodiciEccedenti : RefusedError {
    explicit CodiciEccedenti(int maxLen)
        : RefusedError(QStringLiteral("Codici eccedenti %1 cifre!").arg(maxLen))
    {
    }
};

} // namespace

struct TDmAggiornaVarianti::Button {
    QVariantMap fields; // the button's own fields
    // The description of the variant the button pointed to before the rebuild, empty when there
    // was none. It is the only link to the variant's new code.
    QString descrizione;
};

struct TDmAggiornaVarianti::Style {
    QVariantMap fields; // DESCRIZIONE, the 20 flags, CT_UM, NR_QTA
};

TDmAggiornaVarianti::TDmAggiornaVarianti(Database *cuvoro, Database *touch, TDeskPrompter &prompter,
    std::unique_ptr<IniFile> settings, QObject *parent)
    : TDmAggiornaVarianti(
        cuvoro, [touch] { return touch; }, prompter, std::move(settings), parent)
{
}

// The touch database is asked for through the function at each run, not held from the start. The
// settings are kept by address and must outlive this object.
TDmAggiornaVarianti::TDmAggiornaVarianti(Database *cuvoro, std::function<Database *()> touch,
    TDeskPrompter &prompter, IniFile &settings, QObject *parent)
    : QObject(parent)
    , m_cuvoro(cuvoro)
    , m_touchOf(std::move(touch))
    , m_prompter(prompter)
    , m_settings(&settings)
{
    setObjectName(QStringLiteral("DmAggiornaVarianti"));
}

TDmAggiornaVarianti::TDmAggiornaVarianti(Database *cuvoro, std::function<Database *()> touch,
    TDeskPrompter &prompter, std::unique_ptr<IniFile> settings, QObject *parent)
    : TDmAggiornaVarianti(cuvoro, std::move(touch), prompter, *settings, parent)
{
    // The delegated constructor has already stored the settings' address. Moving the pointer
    // changes the owner and not the object, so that address stays valid.
    m_ownSettings = std::move(settings);
}

TDmAggiornaVarianti::~TDmAggiornaVarianti() = default;

// Takes the defaults from the first Cliente row by ID. Without a row the map is empty and new
// variants get only their own values.
QVariantMap TDmAggiornaVarianti::newVariantDefaults() const
{
    QVariantMap d;
    const QList<QVariantMap> cliente
        = rows(*m_cuvoro, QStringLiteral("SELECT * FROM Cliente ORDER BY ID"));
    if (cliente.isEmpty())
        return d;
    const QVariantMap &c = cliente.first();
    d.insert(QStringLiteral("CT_REPARTO"), c.value(QStringLiteral("CD_REPARTO")));
    for (const char *s : kStyles) {
        d.insert(QStringLiteral("FL_%1VAR").arg(QLatin1String(s)),
            c.value(QStringLiteral("FL_%1VAR").arg(QLatin1String(s))));
        // The source column has a longer name here: FL_COMPRNORMRIEP is filled from
        // FL_COMPRNORMRIEPVAR.
        d.insert(QStringLiteral("FL_%1RIEP").arg(QLatin1String(s)),
            c.value(QStringLiteral("FL_%1RIEPVAR").arg(QLatin1String(s))));
    }
    return d;
}

void TDmAggiornaVarianti::TtVariantiAppAfterInsert(Dataset &variant)
{
    const QVariantMap d = newVariantDefaults();
    for (auto it = d.begin(); it != d.end(); ++it) {
        // The dataset may lack some of the default columns; those are passed over.
        if (variant.hasField(it.key()))
            variant.setValue(it.key(), it.value());
    }
}

// Tells whether updating is switched on. A Cliente table without the column means yes; with the
// column, only an S in the first row does, so no row or a null means no.
bool TDmAggiornaVarianti::AggiornamentoAbilitato()
{
    bool hasField = false;
    for (const ColumnInfo &c : m_cuvoro->columns(QStringLiteral("Cliente")))
        hasField = hasField
            || c.name.compare(QLatin1String("FL_AGGIORNA_VARIANTI"), Qt::CaseInsensitive) == 0;
    if (!hasField)
        return true;
    QSqlQuery q
        = m_cuvoro->exec(QStringLiteral("SELECT FL_AGGIORNA_VARIANTI FROM Cliente ORDER BY ID"));
    return q.next()
        && q.value(QStringLiteral("FL_AGGIORNA_VARIANTI")).toString() == QLatin1String("S");
}

// The most digits a variant code may have, 0 for no limit. No limit applies when the monitor's
// settings file is not named or does not exist; a file without the entry gives 3, so codes up to
// 999.
int TDmAggiornaVarianti::maxCodLen() const
{
    const QString monitor
        = m_settings->readString(TDmExportTable::Section, QStringLiteral("MonitorFileIni"))
              .trimmed();
    if (monitor.isEmpty())
        return 0;
    const QString path = ProgramFolder::findPath(ProgramFolder::nativePath(monitor));
    if (!QFileInfo(path).isFile())
        return 0;
    return IniFile(path).readInteger(
        QStringLiteral("DriverCommon"), QStringLiteral("MaxCodLen"), 3);
}

// Stores a variant given as column names and values; each key goes into the SQL as a column name,
// so it must be one of T_varianti. An existing row is updated in the given columns only, and a new
// one is completed with the defaults. insertOnly skips the look-up, for codes that must not exist
// yet.
void TDmAggiornaVarianti::writeVariant(const QVariantMap &values, bool insertOnly)
{
    const QVariantMap key {{QStringLiteral("ID"), values.value(QStringLiteral("ID"))}};
    if (!insertOnly) {
        QSqlQuery q = m_cuvoro->exec(
            QStringLiteral("SELECT COUNT(*) AS QUANTI FROM T_varianti WHERE ID = :ID"), key);
        if (q.next() && q.value(QStringLiteral("QUANTI")).toInt() > 0) {
            QStringList sets;
            for (auto it = values.begin(); it != values.end(); ++it) {
                // ID stays out of the SET list but is still bound, for the WHERE.
                if (it.key() != QLatin1String("ID"))
                    sets << it.key() + QStringLiteral(" = :") + it.key();
            }
            m_cuvoro->exec(
                QStringLiteral("UPDATE T_varianti SET %1 WHERE ID = :ID").arg(sets.join(u',')),
                values);
            return;
        }
    }
    // A new variant starts from the venue's defaults.
    QVariantMap all = newVariantDefaults();
    // Given values replace the defaults, even when they are null.
    for (auto it = values.begin(); it != values.end(); ++it)
        all.insert(it.key(), it.value());
    QStringList names, binds;
    for (auto it = all.begin(); it != all.end(); ++it) {
        names << it.key();
        binds << QLatin1Char(':') + it.key();
    }
    m_cuvoro->exec(QStringLiteral("INSERT INTO T_varianti (%1) VALUES (%2)")
                       .arg(names.join(u','), binds.join(u',')),
        all);
}

// Gives the four operators the codes n, 2n, 3n and 4n: with 30 generators, 30, 60, 90 and 120.
// Descriptions are kept by position, so they are read before the table is emptied.
void TDmAggiornaVarianti::renumberOperators(int n)
{
    const QList<QVariantMap> old
        = rows(*m_cuvoro, QStringLiteral("SELECT DESCRIZIONE FROM T_Opera_var ORDER BY ID"));
    Transaction tx(*m_cuvoro);
    m_cuvoro->exec(QStringLiteral("DELETE FROM T_Opera_var"));
    for (int i = 1; i <= 4; ++i) {
        // Fewer than four old rows, or an empty description, fall back to the built-in name.
        QString d = i <= old.size() ? old[i - 1].value(QStringLiteral("DESCRIZIONE")).toString()
                                    : QString();
        if (d.isEmpty())
            d = QLatin1String(kOperatorNames[i - 1]);
        m_cuvoro->exec(QStringLiteral("INSERT INTO T_Opera_var (ID, DESCRIZIONE) VALUES (:ID, :D)"),
            {{QStringLiteral("ID"), n * i}, {QStringLiteral("D"), d}});
    }
    tx.commit();

    // An explicitly set m_configuraPalmare wins over the program's setting; with neither, the
    // handhelds are left alone.
    if (!m_configuraPalmare.value_or(m_program && m_program->ConfiguraPalmare))
        return;
    Database *palm = m_palm;
    // Without a handheld database supplied, one is opened for this single update and released at
    // the end.
    if (!palm) {
        m_ownPalm = std::make_unique<Database>(m_cuvoro->session());
        m_ownPalm->open(QStringLiteral("CUVOPALMEURO"));
        palm = m_ownPalm.get();
    }
    // No WHERE: every parameter row gets the same four codes, which must equal those just stored
    // in T_Opera_var.
    palm->exec(QStringLiteral("UPDATE T_PALM_PARAM SET CD_CON = :A, CD_SENZA = :B, CD_MOLTO = :C, "
                              "CD_POCO = :D"),
        {{QStringLiteral("A"), n}, {QStringLiteral("B"), 2 * n}, {QStringLiteral("C"), 3 * n},
            {QStringLiteral("D"), 4 * n}});
    m_ownPalm.reset();
}

// Writes the variants of one generator, all or none. k is the last base code used and g the number
// of generic variants so far; both are passed by reference and carry on from one generator to the
// next. With n = 30 the first generator gives base 1 and operator variants 31, 61, 91 and 121,
// while the first generic one gets 151.
void TDmAggiornaVarianti::writeGenerator(
    const QVariantMap &gen, int n, int &k, int &g, int maxLen, bool &tooWide)
{
    auto value = [&gen](const char *f) { return gen.value(QLatin1String(f)); };
    // With a limit of 3, 999 passes and 1000 does not; a limit of 0 lets every code pass.
    auto tooLong
        = [maxLen](int code) { return maxLen > 0 && QString::number(code).size() > maxLen; };
    // A generic or base variant: the generator's descriptions, with its department and print
    // sector where it has them.
    auto variant = [&value](int code) {
        QVariantMap v {{QStringLiteral("ID"), code},
            {QStringLiteral("DESCRIZIONE"), value("DD_DESCRIZIONE")},
            {QStringLiteral("DESCRIZIONEBREVE"), value("DD_DESCRIZIONEBREVE")}};
        // A null department is left out and not stored as null, so that the default one from
        // writeVariant() remains.
        if (!value("CT_REPARTO").isNull())
            v.insert(QStringLiteral("CT_REPARTO"), value("CT_REPARTO"));
        if (!value("CT_CDC").isNull())
            v.insert(QStringLiteral("SETTORESTAMPA"), value("CT_CDC"));
        return v;
    };
    Transaction tx(*m_cuvoro);
    int first = -1;
    if (value("FL_GENERICA").toString() == QLatin1String("S")) {
        // The first 5n codes belong to the n base variants and their 4n operator variants.
        const int code = 5 * n + g + 1;
        if (tooLong(code)) {
            tooWide = true;
            throw CodiciEccedenti(maxLen);
        }
        QVariantMap v = variant(code);
        v.insert(QStringLiteral("PREZZO"), value("IM_PREZZO"));
        v.insert(QStringLiteral("NR_FATT_MOLT"), value("NR_FATT_MOLT"));
        writeVariant(v, true);
        // Counted after the write, so a generator refused before this point leaves its code to the
        // next one.
        ++g;
        first = code;
    } else {
        const int base = k + 1;
        writeVariant(variant(base), true);
        // The base code counts as used from here on, even if an operator variant fails below and
        // the generator is undone.
        ++k;
        first = base;
        const QList<QVariantMap> ops = rows(
            *m_cuvoro, QStringLiteral("SELECT ID, DESCRIZIONE FROM T_Opera_var ORDER BY ID"));
        // The operator's stored ID is the distance from the base, while its position chooses the
        // price. The rows are those renumbered at the start of the run.
        for (int i = 1; i <= ops.size(); ++i) {
            const int code = base + ops[i - 1].value(QStringLiteral("ID")).toInt();
            // The operator goes in front of the long description, as in "SENZA" plus the
            // generator's text; the short description stays the generator's own.
            QVariantMap o {{QStringLiteral("ID"), code},
                {QStringLiteral("DESCRIZIONE"),
                    ops[i - 1].value(QStringLiteral("DESCRIZIONE")).toString() + QLatin1Char(' ')
                        + value("DD_DESCRIZIONE").toString()},
                {QStringLiteral("DESCRIZIONEBREVE"), value("DD_DESCRIZIONEBREVE")}};
            // There are four price fields, so a further operator would give a variant without a
            // price of its own.
            if (i <= 4)
                o.insert(QStringLiteral("PREZZO"), value(kPriceFields[i - 1]));
            // Here a zero counts as missing too, and the default department remains.
            if (value("CT_REPARTO").toInt() > 0)
                o.insert(QStringLiteral("CT_REPARTO"), value("CT_REPARTO"));
            if (value("CT_CDC").toInt() > 0)
                o.insert(QStringLiteral("SETTORESTAMPA"), value("CT_CDC"));
            writeVariant(o, false);
            // Checked after the write: the exception leaves before the commit, so this variant,
            // its base and its sisters all go.
            if (tooLong(code)) {
                tooWide = true;
                throw CodiciEccedenti(maxLen);
            }
        }
    }
    // Only the base (or generic) variant is linked to the goods classes.
    if (first > 0) {
        const QList<QVariantMap> links = rows(*m_cuvoro,
            QStringLiteral(
                "SELECT CT_CMER FROM M_CMER_VAR WHERE CT_VARIANTE = :G AND CT_CMER BETWEEN "
                "'000000' AND '999999' ORDER BY CT_CMER"),
            {{QStringLiteral("G"), value("ID")}});
        // M_CMER_VAR holds the goods classes under the generator's ID; they are copied here under
        // the new variant code.
        for (const QVariantMap &l : links) {
            m_cuvoro->exec(
                QStringLiteral("INSERT INTO M_CLASS_MERC_VARIANTE (CT_CLASS_MERCEOLOGICA, "
                               "CT_VARIANTE) VALUES (:C, :V)"),
                {{QStringLiteral("C"), l.value(QStringLiteral("CT_CMER")).toString()},
                    {QStringLiteral("V"), first}});
        }
    }
    tx.commit();
}

// Points the remembered touch buttons at the new codes by comparing descriptions without regard to
// case. A button that pointed to code 12 now holds "7" if the same description has become variant
// 7; one whose description no longer exists is deleted.
void TDmAggiornaVarianti::restoreButtons(const QList<Button> &buttons)
{
    if (!m_touch || buttons.isEmpty())
        return;
    const QList<QVariantMap> variants
        = rows(*m_cuvoro, QStringLiteral("SELECT ID, DESCRIZIONE FROM T_varianti ORDER BY ID"));
    Transaction tx(*m_touch);
    for (const Button &b : buttons) {
        const QVariantMap key {{QStringLiteral("G"), b.fields.value(QStringLiteral("CA_GRUPPO"))},
            {QStringLiteral("C"), b.fields.value(QStringLiteral("ID_CODICE"))}};
        QSqlQuery found = m_touch->exec(QStringLiteral("SELECT COUNT(*) AS QUANTI FROM A_ELEMENTI "
                                                       "WHERE CA_GRUPPO = :G AND ID_CODICE = :C"),
            key);
        // A button that has disappeared since the snapshot is not brought back.
        if (!found.next() || found.value(QStringLiteral("QUANTI")).toInt() == 0)
            continue;
        int newId = -1;
        // The variants come in code order, so among equal descriptions the lowest code wins.
        for (const QVariantMap &v : variants) {
            if (v.value(QStringLiteral("DESCRIZIONE"))
                    .toString()
                    .compare(b.descrizione, Qt::CaseInsensitive)
                == 0) {
                newId = v.value(QStringLiteral("ID")).toInt();
                break;
            }
        }
        if (newId >= 0) {
            QVariantMap p = key;
            // Stored as text, the same way the snapshot reads ID_CODELEM.
            p.insert(QStringLiteral("E"), QString::number(newId));
            m_touch->exec(
                QStringLiteral("UPDATE A_ELEMENTI SET ID_CODELEM = :E WHERE CA_GRUPPO = :G AND "
                               "ID_CODICE = :C"),
                p);
        } else {
            m_touch->exec(
                QStringLiteral("DELETE FROM A_ELEMENTI WHERE CA_GRUPPO = :G AND ID_CODICE = :C"),
                key);
        }
    }
    tx.commit();
}

// Puts the remembered flags, unit and quantity on the new variant with the same description.
// Variants that match no remembered one keep the defaults they were created with.
void TDmAggiornaVarianti::restoreStyles(const QList<Style> &styles)
{
    const QList<QVariantMap> variants
        = rows(*m_cuvoro, QStringLiteral("SELECT ID, DESCRIZIONE FROM T_varianti ORDER BY ID"));
    Transaction tx(*m_cuvoro);
    for (const Style &s : styles) {
        const QString d = s.fields.value(QStringLiteral("DESCRIZIONE")).toString();
        for (const QVariantMap &v : variants) {
            if (v.value(QStringLiteral("DESCRIZIONE")).toString().compare(d, Qt::CaseInsensitive)
                != 0)
                continue;
            // The values include DESCRIZIONE, so the match ignores case but the old spelling is
            // written back.
            QVariantMap values = s.fields;
            values.insert(QStringLiteral("ID"), v.value(QStringLiteral("ID")));
            // The code was just read from the table, so this ends in the update and leaves prices
            // and department alone.
            writeVariant(values, false);
            break;
        }
    }
    tx.commit();
}

// Runs the whole rebuild. The steps depend on their order: snapshots before the tables are
// emptied, operators renumbered before the generators use them, buttons and styles last because
// they look for the new codes.
void TDmAggiornaVarianti::AggiornaVarianti()
{
    // Asked for again at each run; without a touch database there are no buttons to remember.
    m_touch = m_touchOf ? m_touchOf() : nullptr;
    // The snapshots: nothing is changed until both are taken.
    QList<Button> buttons;
    if (m_touch) {
        for (const QVariantMap &b : rows(*m_touch,
                 QStringLiteral("SELECT * FROM A_ELEMENTI WHERE CT_CATEGORIA = 2 ORDER BY "
                                "CA_GRUPPO, ID_CODICE"))) {
            bool ok = false;
            const int code = b.value(QStringLiteral("ID_CODELEM")).toString().trimmed().toInt(&ok);
            // An element code that is not a number is looked up as 0; when no variant is found the
            // description stays empty.
            QSqlQuery q = m_cuvoro->exec(
                QStringLiteral("SELECT DESCRIZIONE FROM T_varianti WHERE ID = :ID"),
                {{QStringLiteral("ID"), ok ? code : 0}});
            buttons << Button {
                b, q.next() ? q.value(QStringLiteral("DESCRIZIONE")).toString() : QString()};
        }
    }
    QList<Style> styles;
    const QString styleFields = QStringLiteral("DESCRIZIONE, ")
        + styleFlags().join(QStringLiteral(", ")) + QStringLiteral(", CT_UM, NR_QTA");
    for (const QVariantMap &v :
        rows(*m_cuvoro, QStringLiteral("SELECT %1 FROM T_varianti ORDER BY ID").arg(styleFields)))
        styles << Style {v};
    const int maxLen = maxCodLen();

    bool tooWide = false;
    try {
        const QList<QVariantMap> generators
            = rows(*m_cuvoro, QStringLiteral("SELECT * FROM A_Varianti ORDER BY ID"));
        int n = 0;
        int g0 = 0;
        // The conditional picks the counter to raise: g0 for generic generators, n for the others.
        for (const QVariantMap &gen : generators)
            (gen.value(QStringLiteral("FL_GENERICA")).toString() == QLatin1String("S") ? g0 : n)
                += 1;
        // With no generators nothing is deleted. Loading them is offered, but the run ends here
        // either way, so the variants are rebuilt only by a later run.
        if (n + g0 == 0) {
            if (m_prompter.askWarningYesNo(
                    QStringLiteral("La tabella dei generatori varianti è vuota. Deve essere "
                                   "riempita prima di aggiornare "
                                   "le varianti. Vuoi eseguire il suo caricamento automatico?")))
                CaricaGeneratori();
            m_prompter.showInformation(OperazioneTerminata);
            return;
        }
        // With generic generators only, the operators stay as they are and the codes start at 1.
        if (n > 0)
            renumberOperators(n);
        {
            // Committed on its own, before the generators open their transactions. From here on
            // the old styles and button descriptions exist only in the snapshots.
            Transaction tx(*m_cuvoro);
            m_cuvoro->exec(QStringLiteral("DELETE FROM T_varianti"));
            m_cuvoro->exec(QStringLiteral("DELETE FROM M_CLASS_MERC_VARIANTE"));
            tx.commit();
        }
        int k = 0;
        int g = 0;
        for (const QVariantMap &gen : generators) {
            try {
                // k and g are shared by all the calls, so the codes follow the order of the
                // generators' IDs.
                writeGenerator(gen, n, k, g, maxLen, tooWide);
            } catch (const std::exception &) {
                // The generator's rows are undone with its transaction; the run goes on.
            }
        }
        // Only now do the new codes exist that the descriptions are matched with.
        restoreButtons(buttons);
        restoreStyles(styles);
    } catch (...) {
        // The closing message is shown on failure too, and the exception then goes on to the
        // caller.
        m_prompter.showInformation(OperazioneTerminata);
        throw;
    }
    m_prompter.showInformation(OperazioneTerminata);
    // Told once at the end, however many generators were left out. The flag can only be set with a
    // limit above 0, so the number in the text is a real one.
    if (tooWide) {
        m_prompter.showInformation(
            QStringLiteral("Non è possibile generare varianti con più di %1 cifre!").arg(maxLen));
    }
}

// Fills A_Varianti from the existing variants, judging each by its code alone. Rows are added
// without emptying the table first; AggiornaVarianti() calls this only when it is empty.
void TDmAggiornaVarianti::CaricaGeneratori()
{
    QSqlQuery q = m_cuvoro->exec(QStringLiteral("SELECT ID FROM T_Opera_var ORDER BY ID"));
    // The lowest operator code equals the old number of base variants. With no operators it is 0,
    // and every variant with a positive code counts as generic.
    const int nOld = q.next() ? q.value(QStringLiteral("ID")).toInt() : 0;
    const QList<QVariantMap> variants = rows(*m_cuvoro,
        QStringLiteral("SELECT ID, DESCRIZIONE, DESCRIZIONEBREVE, PREZZO, NR_FATT_MOLT FROM "
                       "T_varianti ORDER BY ID"));
    // Prices by code, so that a base variant can reach those of its operator variants directly; a
    // code that does not exist gives a null price.
    QHash<int, QVariant> prices;
    for (const QVariantMap &v : variants)
        prices.insert(v.value(QStringLiteral("ID")).toInt(), v.value(QStringLiteral("PREZZO")));
    Transaction tx(*m_cuvoro);
    for (const QVariantMap &v : variants) {
        const int id = v.value(QStringLiteral("ID")).toInt();
        QVariantMap gen {{QStringLiteral("D"), v.value(QStringLiteral("DESCRIZIONE"))},
            {QStringLiteral("B"), v.value(QStringLiteral("DESCRIZIONEBREVE"))}};
        // With 30 old base variants, variant 5 takes its four prices from 35, 65, 95 and 125.
        // Codes 31 to 150 match neither branch, being operator variants that the generators will
        // produce again, and from 151 on they are generic.
        if (id <= nOld) {
            gen.insert(QStringLiteral("G"), QStringLiteral("N"));
            QVariantList p;
            for (int i = 1; i <= 4; ++i)
                gen.insert(QStringLiteral("P%1").arg(i), prices.value(id + nOld * i));
            m_cuvoro->exec(
                QStringLiteral("INSERT INTO A_Varianti (DD_DESCRIZIONE, DD_DESCRIZIONEBREVE, "
                               "FL_GENERICA, IM_PREZZO_CON, IM_PREZZO_SENZA, IM_PREZZO_MOLTO, "
                               "IM_PREZZO_POCO) VALUES (:D, :B, :G, :P1, :P2, :P3, :P4)"),
                gen);
        } else if (id > 5 * nOld) {
            gen.insert(QStringLiteral("G"), QStringLiteral("S"));
            gen.insert(QStringLiteral("P"), v.value(QStringLiteral("PREZZO")));
            gen.insert(QStringLiteral("F"), v.value(QStringLiteral("NR_FATT_MOLT")));
            m_cuvoro->exec(
                QStringLiteral("INSERT INTO A_Varianti (DD_DESCRIZIONE, DD_DESCRIZIONEBREVE, "
                               "FL_GENERICA, IM_PREZZO, NR_FATT_MOLT) VALUES (:D, :B, :G, :P, :F)"),
                gen);
        }
    }
    tx.commit();
    // The operator is asked to check because prices and the generic mark were derived only from
    // the position of the codes.
    m_prompter.showInformation(QStringLiteral(
        "Generazione terminata. Verificare che tutti i generatori varianti siano stati "
        "caricati con i prezzi corretti\n\re che la distinzione delle varianti generiche sia "
        "esatta"));
}
