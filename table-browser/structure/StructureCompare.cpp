/*
 * Compares table structures and produces either a single verdict or report lines in Italian.
 * ConfrontaStrutturaTabelle stops at the first difference, while confrontoStrutturaLines passes
 * one Confronto through the index, name and field steps, which collect findings, and then has
 * dettaglioConfronto list them. confrontoDirectoryLines applies the verdict to the tables two
 * databases share and also reports the tables found in only one. The field step needs the name
 * step to have run first, because it walks the trimmed name list. writeReportFile stores report
 * lines on disk.
 */
#include "StructureCompare.h"

#include "Database.h"
#include "DbError.h"
#include "FieldTypeNames.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace quorlo {

namespace {

// A line holding a lone carriage return, as the reports separate their parts.
const QString CrLine = QStringLiteral("\r");

// Supplies the tail of a summary line, colon included, so callers pass only the label and its
// tabs.
QString okOr(bool same, const QString &different = QStringLiteral("diversi"))
{
    return same ? QStringLiteral(": OK") : QStringLiteral(": ") + different;
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The index of t2 with the same fields as index i of t1: index i itself when it
// matches, else the first match among all of them; -1 when none.
int matchingIndex(const TableStructure &t1, const TableStructure &t2, int i)
{
    const QString fields = t1.indexes[i].fieldsText();
    // The same position is tried first so that, when several indexes of t2 cover the same fields,
    // the one in line with i wins over an earlier duplicate.
    if (i < t2.indexes.size() && sameText(t2.indexes[i].fieldsText(), fields))
        return i;
    for (int j = 0; j < t2.indexes.size(); ++j) {
        if (sameText(t2.indexes[j].fieldsText(), fields))
            return j;
    }
    return -1;
}

bool namesDiffer(const StructureIndex &a, const StructureIndex &b)
{
    // A missing name on either side counts as no difference, so only two non-empty names that
    // differ beyond case are reported.
    return !a.name.isEmpty() && !b.name.isEmpty() && !sameText(a.name, b.name);
}

// Keeps a field's number beside its name, because the lists are trimmed and sorted and an
// element's place in them no longer tells its place in the table.
struct NamedPosition {
    QString name;
    int position; // 1-based
};

QString positioned(const NamedPosition &n)
{
    return n.name + QLatin1Char('\t') + QLatin1Char('[') + QString::number(n.position)
        + QLatin1Char(']');
}

bool containsName(const TableStructure &t, const QString &name)
{
    return t.field(name) != nullptr;
}

void sortNames(QList<NamedPosition> &list)
{
    std::sort(list.begin(), list.end(), [](const NamedPosition &a, const NamedPosition &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

// Returns the first difference met, so the order of the checks decides the verdict: indexes, then
// the field count, then each field, then defaults. Fields are paired by position here, so the same
// fields in another order give NomeCampo, whereas confrontoCampi pairs them by name.
ConfrontoEsito ConfrontaStrutturaTabelle(const TableStructure *t1, const TableStructure *t2)
{
    if (!t1 || !t2)
        return ConfrontoEsito::TabellaChiusa;
    if (t1->indexes.size() != t2->indexes.size())
        return ConfrontoEsito::NumeroIndici;
    for (int i = 0; i < t1->indexes.size(); ++i) {
        const int j = matchingIndex(*t1, *t2, i);
        if (j < 0)
            return ConfrontoEsito::CampiIndice;
        if (namesDiffer(t1->indexes[i], t2->indexes[j]))
            return ConfrontoEsito::NomeIndice;
        if (t1->indexes[i].options != t2->indexes[j].options)
            return ConfrontoEsito::OpzioniIndice;
    }
    // Equal counts keep t2->fields[p] in range in both loops below.
    if (t1->fields.size() != t2->fields.size())
        return ConfrontoEsito::NumeroCampi;
    for (int p = 0; p < t1->fields.size(); ++p) {
        const StructureField &a = t1->fields[p];
        const StructureField &b = t2->fields[p];
        if (!sameText(a.name, b.name))
            return ConfrontoEsito::NomeCampo;
        // TipiDiversi is true for equal codes too, so String against String with sizes 21 and 31
        // ends here, while Date against DateTime passes both this check and the next. Size comes
        // before type, so TipoCampo is returned only when the sizes agree.
        if (a.dataSize() != b.dataSize() && TipiDiversi(a.typeCode(), b.typeCode()))
            return ConfrontoEsito::DimensioneCampo;
        if (a.typeCode() != b.typeCode() && TipiDiversi(a.typeCode(), b.typeCode()))
            return ConfrontoEsito::TipoCampo;
        if (t1->isIndexField(a.name) != t2->isIndexField(b.name))
            return ConfrontoEsito::CampoIndice;
        if (a.required != b.required)
            return ConfrontoEsito::CampoRichiesto;
    }
    // Defaults get a second pass, so a differing default is returned only when no field differs in
    // anything checked above.
    for (int p = 0; p < t1->fields.size(); ++p) {
        if (t1->fields[p].defaultText != t2->fields[p].defaultText)
            return ConfrontoEsito::DefaultCampo;
    }
    return ConfrontoEsito::Uguali;
}

namespace {

// The head of a comparison: when it ran, its title and rule, the two sides compared.
QStringList confrontoHeader(const QDateTime &when, const QString &title, const QString &rule,
    const QString &side1, const QString &side2)
{
    return {QStringLiteral("\t\t\t\t\t") + when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
        title, rule, side1, side2};
}

} // namespace

// Also the opening of confrontoStrutturaLines, which appends its summary right after the
// start-of-test line.
QStringList confrontoStrutturaHeader(
    const QString &name1, const QString &name2, const QDateTime &when)
{
    QStringList out
        = confrontoHeader(when, QStringLiteral("Confronto strutture tra TABELLA1 e TABELLA2"),
            QStringLiteral("---------------------------------------------"),
            QStringLiteral("TABELLA1 = ") + name1, QStringLiteral("TABELLA2 = ") + name2);
    out << QString();
    out << QStringLiteral("Inizio test ---------------------------------");
    return out;
}

namespace {

// What the summary of a comparison found, which its detail then lists.
struct Confronto {
    // These hold finished report lines, and an empty list makes its detail section disappear.
    QStringList keyList, nameList, optionList;
    // After confrontoNomi, names1 holds only the fields both tables have, while names2 still holds
    // all those of the second table.
    QList<NamedPosition> names1, names2, missing1, missing2;
    QString firstDifference;
    bool namesSame = true;
    bool sameCount = true;
    QStringList typeList, defaultList;
};

// Indexes: their number, fields, names and options.
void confrontoIndici(
    const TableStructure &t1, const TableStructure &t2, Confronto &c, QStringList &out)
{
    QStringList &keyList = c.keyList, &nameList = c.nameList, &optionList = c.optionList;
    // Indexes are compared only when the counts agree; otherwise the three lists stay empty and
    // the report gives just the count line.
    if (t1.indexes.size() == t2.indexes.size()) {
        out << QStringLiteral("Numero indici\t\t: OK");
        for (int i = 0; i < t1.indexes.size(); ++i) {
            const StructureIndex &a = t1.indexes[i];
            // The match goes by fields, so indexes stored in a different order are not a
            // difference in themselves.
            const int j = matchingIndex(t1, t2, i);
            if (j < 0) {
                keyList << QStringLiteral("  Indice [%1]").arg(i + 1);
                keyList << QStringLiteral("\tTabella1\t") + a.fieldsText();
                // No index of t2 has these fields, so the one at the same position is shown for
                // contrast; the equal counts keep i in range. Without a partner, the name and
                // option checks are skipped.
                keyList << QStringLiteral("\tTabella2\t") + t2.indexes[i].fieldsText();
                continue;
            }
            const StructureIndex &b = t2.indexes[j];
            if (namesDiffer(a, b)) {
                nameList << QStringLiteral("Indice [%1]").arg(i + 1);
                nameList << QStringLiteral("\tTabella1\t") + a.name;
                nameList << QStringLiteral("\tTabella2\t") + b.name;
            }
            if (a.options != b.options) {
                optionList << a.name + QStringLiteral("[%1]").arg(i + 1);
                // The column titles follow the order in which OpzioniIndiceTesto writes its
                // values, so the two must change together.
                optionList << QStringLiteral("\t\t\tPrimary\tUnique\tDescen.\tExpres.\tCaseIns.");
                optionList << QStringLiteral("\tTabella1\t") + OpzioniIndiceTesto(a.options);
                optionList << QStringLiteral("\tTabella2\t") + OpzioniIndiceTesto(b.options);
            }
        }
        out << QStringLiteral("  Lista campi in chiave\t") + okOr(keyList.isEmpty());
        out << QStringLiteral("  Nomi indici\t\t") + okOr(nameList.isEmpty());
        out << QStringLiteral("  Opzioni indici\t") + okOr(optionList.isEmpty());
    } else {
        out << QStringLiteral("Numero indici\t\t: diverso");
    }
}

// Field names, their sequence and the fields missing on either side.
void confrontoNomi(const TableStructure &t1, const TableStructure &t2, Confronto &c)
{
    QList<NamedPosition> &names1 = c.names1, &names2 = c.names2, &missing1 = c.missing1,
                         &missing2 = c.missing2;
    for (const StructureField &f : t1.fields)
        names1 << NamedPosition {f.name, f.number};
    for (const StructureField &f : t2.fields)
        names2 << NamedPosition {f.name, f.number};
    QString &firstDifference = c.firstDifference;
    // Only the positions both tables have; the missing-field lists name the rest.
    for (int p = 0; p < std::min(names1.size(), names2.size()); ++p) {
        // This has to run before names1 is trimmed below, since trimming shifts positions: with A,
        // B, C against A, C the first difference is B [2] against C [2], but once B is removed the
        // two lists would match.
        if (!sameText(names1[p].name, names2[p].name)) {
            firstDifference = QStringLiteral("  Prima differenza ") + names1[p].name
                + QStringLiteral("  [%1]").arg(names1[p].position) + QLatin1Char('\t')
                + names2[p].name + QStringLiteral("  [%1]").arg(names2[p].position);
            break;
        }
    }
    for (const NamedPosition &n : names2) {
        if (!containsName(t1, n.name))
            missing2 << n;
    }
    // Walking backwards lets removeAt drop an element without shifting those still to be visited,
    // and prepend keeps missing1 in table order. What remains in names1 exists in t2, which
    // confrontoCampi relies on.
    for (qsizetype k = names1.size() - 1; k >= 0; --k) {
        if (!containsName(t2, names1[k].name)) {
            missing1.prepend(names1[k]);
            names1.removeAt(k);
        }
    }
    // Two swapped fields show only in firstDifference, and an extra field at the end shows only in
    // a missing list, so all three are needed.
    c.namesSame = firstDifference.isEmpty() && missing1.isEmpty() && missing2.isEmpty();
}

// The fields both tables have, by name: sizes, types, index fields, required values and
// defaults.
void confrontoCampi(
    const TableStructure &t1, const TableStructure &t2, Confronto &c, QStringList &out)
{
    c.sameCount = t1.fields.size() == t2.fields.size();
    const bool sameCount = c.sameCount;
    const bool namesSame = c.namesSame;
    QList<NamedPosition> &names1 = c.names1, &names2 = c.names2;
    QStringList &typeList = c.typeList, &defaultList = c.defaultList;
    bool sizesSame = true, typesSame = true, indexFieldsSame = true, requiredSame = true;
    // With different counts no field is compared, so typeList and defaultList stay empty and their
    // detail sections are left out.
    if (sameCount) {
        out << QStringLiteral("Numero campi\t\t: OK");
        // Sorting puts the type and default lists in name order; the bracketed numbers still give
        // each field's place in its table.
        sortNames(names1);
        sortNames(names2);
        for (const NamedPosition &n : std::as_const(names1)) {
            const StructureField &a = *t1.field(n.name);
            // The pointer is not null here because confrontoNomi removed from names1 the names for
            // which this same lookup failed.
            const StructureField &b = *t2.field(n.name);
            // True for equal codes as well, so it is combined with an inequality below. It only
            // waives Date or Time against DateTime, which then reach neither flag nor typeList.
            const bool differ = TipiDiversi(a.typeCode(), b.typeCode());
            const bool typeDiff = a.typeCode() != b.typeCode() && differ;
            const bool sizeDiff = a.dataSize() != b.dataSize() && differ;
            typesSame = typesSame && !typeDiff;
            sizesSame = sizesSame && !sizeDiff;
            // One list serves both flags, so a field that differs in type and in size is listed
            // once.
            if (typeDiff || sizeDiff) {
                typeList << QStringLiteral("  ") + a.name;
                // The number in parentheses is the data size less one, which for text takes off
                // the terminator: 21 prints as (20).
                typeList << QStringLiteral("\tTabella1 [%1]\t").arg(a.number)
                        + NomeTipoCampo(a.typeCode())
                        + QStringLiteral("\t(%1)").arg(a.dataSize() - 1);
                typeList << QStringLiteral("\tTabella2 [%1]\t").arg(b.number)
                        + NomeTipoCampo(b.typeCode())
                        + QStringLiteral("\t(%1)").arg(b.dataSize() - 1);
            }
            // Index membership and required values only set flags: the summary line is their sole
            // trace, with no list in the detail.
            if (t1.isIndexField(a.name) != t2.isIndexField(b.name))
                indexFieldsSame = false;
            if (a.required != b.required)
                requiredSame = false;
            if (a.defaultText != b.defaultText) {
                defaultList << QStringLiteral("  ") + a.name;
                defaultList << QStringLiteral("\tTabella1  [%1]\t").arg(a.number) + a.defaultText;
                defaultList << QStringLiteral("\tTabella2  [%1]\t").arg(b.number) + b.defaultText;
            }
        }
        out << QStringLiteral("  Nomi o sequenza campi\t") + okOr(namesSame);
        out << QStringLiteral("  Dimensioni campi\t") + okOr(sizesSame);
        out << QStringLiteral("  Tipo campi\t\t") + okOr(typesSame);
        out << QStringLiteral("  Campi indice\t\t") + okOr(indexFieldsSame);
        out << QStringLiteral("  Valori richiesti\t") + okOr(requiredSame);
        out << QStringLiteral("  Default campi\t\t") + okOr(defaultList.isEmpty());
    } else {
        out << QStringLiteral("Numero campi\t\t: diverso");
    }
}

// Writes the detail heading even when nothing differs, then a section for each kind of finding,
// opened by a carriage-return line.
void dettaglioConfronto(
    const TableStructure &t1, const TableStructure &t2, const Confronto &c, QStringList &out)
{
    const QStringList &keyList = c.keyList, &nameList = c.nameList, &optionList = c.optionList;
    const QList<NamedPosition> &missing1 = c.missing1, &missing2 = c.missing2;
    const QStringList &typeList = c.typeList, &defaultList = c.defaultList;
    const QString &firstDifference = c.firstDifference;
    const bool sameCount = c.sameCount;
    const bool namesSame = c.namesSame;
    out << CrLine << CrLine << QStringLiteral("Dettaglio: ----------------------------------");
    const auto missingLists = [&]() {
        // Both headings are written even when the list under them is empty.
        out << QStringLiteral("  Elenco dei campi della Tabella1 non presenti nella Tabella2");
        for (const NamedPosition &n : std::as_const(missing1))
            out << QLatin1Char('\t') + positioned(n);
        out << QStringLiteral("  Elenco dei campi della Tabella2 non presenti nella Tabella1");
        for (const NamedPosition &n : std::as_const(missing2))
            out << QLatin1Char('\t') + positioned(n);
    };
    // The blocks in nameList and optionList start at the margin and are shifted two spaces here;
    // those in the other lists already start indented.
    const auto indented = [](const QStringList &lines) {
        QStringList r;
        for (const QString &l : lines)
            r << QStringLiteral("  ") + l;
        return r;
    };
    if (!keyList.isEmpty())
        out << CrLine << QStringLiteral("LISTA CAMPI IN CHIAVE: elenco indici differenti")
            << keyList;
    if (!nameList.isEmpty())
        out << CrLine << QStringLiteral("NOMI INDICE: elenco dei nomi degli indici differenti")
            << indented(nameList);
    if (!optionList.isEmpty())
        out << CrLine << QStringLiteral("OPZIONI INDICE: elenco delle opzioni differenti")
            << indented(optionList);
    // Different counts take precedence over the name section, so firstDifference is not printed
    // then, even if confrontoNomi filled it.
    if (!sameCount) {
        out << CrLine
            << QStringLiteral(
                   "NUMERI CAMPI: numero di campi per tabella ed elenco campi con nomi diversi");
        out << QStringLiteral("  Numero campi Tabella1 :  %1").arg(t1.fields.size());
        out << QStringLiteral("  Numero campi Tabella2 :  %1").arg(t2.fields.size());
        missingLists();
    } else if (!namesSame) {
        out << CrLine << QStringLiteral("NOMI O SEQUENZA CAMPI: elenco campi con nomi diversi");
        if (!firstDifference.isEmpty())
            out << firstDifference;
        missingLists();
    }
    if (!typeList.isEmpty())
        out << CrLine
            << QStringLiteral("TIPO/DIMENSIONI CAMPI: elenco campi con tipo o dimensione diversi")
            << typeList;
    if (!defaultList.isEmpty())
        out << CrLine << QStringLiteral("DEFAULT CAMPI: elenco campi con default diversi")
            << defaultList;
}

} // namespace

QStringList confrontoStrutturaLines(const TableStructure &t1, const TableStructure &t2,
    const QString &name1, const QString &name2, const QDateTime &when)
{
    QStringList out = confrontoStrutturaHeader(name1, name2, when);
    Confronto c;
    confrontoIndici(t1, t2, c, out);
    // Must come before confrontoCampi, which reads namesSame and looks up the names left in
    // names1; it writes no lines itself. The detail comes last because it reads what all three
    // steps left in c.
    confrontoNomi(t1, t2, c);
    confrontoCampi(t1, t2, c, out);
    dettaglioConfronto(t1, t2, c, out);
    return out;
}

// Used for both sides of the directory comparison, so the lock table is neither compared nor
// listed as missing.
QStringList browsableTables(Database &db)
{
    QStringList out;
    for (const QString &t : db.tableNames()) {
        // The engine's own record-lock table on SQLite.
        if (t.compare(QLatin1String("pos_record_locks"), Qt::CaseInsensitive) != 0)
            out << t;
    }
    return out;
}

// Works on upper-case names, so tables whose names differ only in case are paired, and the report
// shows them in capitals. Progress counts the shared tables only, not all those of either
// database.
QStringList confrontoDirectoryLines(Database &db1, const QString &text1, Database &db2,
    const QString &text2, const QDateTime &when, QStringList *partial,
    const std::function<void(int done, int total)> &progress)
{
    QStringList out = confrontoHeader(when,
        QStringLiteral("Confronto struttura tabelle tra DATABASE1 e DATABASE2"),
        QStringLiteral("-----------------------------------------------------"),
        QStringLiteral("DATABASE 1 = ") + text1, QStringLiteral("DATABASE 2 = ") + text2);
    out << CrLine;
    try {
        QStringList list1, list2;
        for (const QString &t : browsableTables(db1))
            list1 << t.toUpper();
        for (const QString &t : browsableTables(db2))
            list2 << t.toUpper();
        list1.sort();
        list2.sort();
        QStringList missing;
        // The tables under a database are the ones it lacks: a name found only in list2 goes under
        // Database 1.
        missing << QStringLiteral("  Database 1:");
        for (const QString &t : std::as_const(list2)) {
            if (!list1.contains(t))
                missing << QLatin1Char('\t') + t;
        }
        missing << QStringLiteral("  Database 2:");
        // After a removal k stays put because the next element slides into its place: dropping B
        // from A, B, C leaves C at index 1. Afterwards list1 holds only names present on both
        // sides, which the structure reads below depend on.
        for (qsizetype k = 0; k < list1.size();) {
            if (!list2.contains(list1[k])) {
                missing << QLatin1Char('\t') + list1[k];
                list1.removeAt(k);
            } else {
                ++k;
            }
        }
        QStringList different;
        for (int i = 0; i < list1.size(); ++i) {
            const QString &t = list1[i];
            const TableStructure a = readTableStructure(db1, t);
            const TableStructure b = readTableStructure(db2, t);
            // Both pointers refer to local objects, so TabellaChiusa cannot come back here.
            if (ConfrontaStrutturaTabelle(&a, &b) != ConfrontoEsito::Uguali)
                different << t;
            if (progress)
                progress(i + 1, int(list1.size()));
        }
        // This heading appears only when some table differs, while the headings of the missing
        // tables are written in either case.
        if (!different.isEmpty()) {
            out << QStringLiteral("Elenco tabelle con struttura diversa:");
            for (const QString &t : std::as_const(different))
                out << QLatin1Char('\t') + t;
        }
        out << CrLine;
        out << QStringLiteral("Elenco tabelle che non esistono nei Database:");
        out << missing;
    } catch (...) {
        // Findings enter out only after the loop, so a failure while reading tables leaves just
        // the heading and the separator in partial. The exception then goes on unchanged to the
        // caller.
        if (partial)
            *partial = out;
        throw;
    }
    return out;
}

void writeReportFile(const QString &path, const QStringList &lines)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier report as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw OperationError(QStringLiteral("StructureCompare.writeReportFile: impossibile "
                                            "scrivere %1: %2")
                                 .arg(path, file.errorString()));
    QByteArray bytes;
    // The file is opened without text mode, so these line ends are written as given on any
    // platform; a CrLine entry comes out as CR CR LF.
    for (const QString &l : lines)
        bytes += l.toUtf8() + "\r\n";
    file.write(bytes);
    // The commit also fails after an earlier write error, so this one check covers the write above
    // too.
    if (!file.commit())
        throw OperationError(QStringLiteral("StructureCompare.writeReportFile: impossibile "
                                            "scrivere %1: %2")
                                 .arg(path, file.errorString()));
}

} // namespace quorlo
