/*
 * Checks the catalogue of table definitions without opening a database. The shared instance is
 * compared with a hand-written list of tables and keys, then searched for definitions that
 * contradict themselves, then sampled field by field. Adding a clashing table is tried on a local
 * catalogue, so the shared one stays as it was. The last test reads the text listing of one alias.
 */
#include "Catalogue.h"
#include "CatalogueListing.h"
#include "tables/FieldHelpers.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// One table as a test looks it up. The key is in upper case and in key order, because it is
// compared as a list; an empty list means that the table must have no primary key.
struct Expected {
    const char *alias;
    const char *table;
    QStringList key;
};

// Tables of the sale, configuration, touch, handheld, temporary and warehouse
// areas with their aliases and keys (spelt in a different case on purpose).
const QList<Expected> expectedTables = {
    {Alias::Mat, "TEMPVENDITAT", {"PROGRESSIVO", "FRAZIONAMENTO"}},
    {Alias::Mat, "TEMPVENDITAD", {"PROGRESSIVO", "FRAZIONAMENTO", "RIGA"}},
    {Alias::Mat, "W_VARIANTI", {"PROGRESSIVO", "FRAZIONAMENTO", "RIGA", "ID_VARIANTE"}},
    {Alias::Mat, "W_MESSAGGI", {"PROGRESSIVO", "FRAZIONAMENTO", "RIGA", "ID_MESSAGGIO"}},
    {Alias::Mat, "VenditaT", {"PROGRESSIVO", "FRAZIONAMENTO"}},
    {Alias::Prova, "VENDITAT", {"PROGRESSIVO", "FRAZIONAMENTO"}},
    {Alias::Mat, "VenditaD", {"PROGRESSIVO", "FRAZIONAMENTO", "RIGA"}},
    {Alias::Prova, "VENDITAD", {"PROGRESSIVO", "FRAZIONAMENTO", "RIGA"}},
    {Alias::Mat, "M_VARIANTI", {"PROGRESSIVO", "FRAZIONAMENTO", "RIGA", "ID_VARIANTE"}},
    {Alias::Prova, "M_Varianti", {"PROGRESSIVO", "FRAZIONAMENTO", "RIGA", "ID_VARIANTE"}},
    {Alias::Mat, "T_TAVOLO", {"ID"}},
    {Alias::Mat, "T_ERRORS", {"AUTOINC"}},
    {Alias::Mat, "Tab_numv", {"CASSA"}},
    {Alias::Mat, "TAB_NUMR", {"PROGRESSIVO"}},
    {Alias::Mat, "TAB_NUMF", {"PROGRESSIVO"}},
    {Alias::Mat, "TAB_NUMT", {}},
    {Alias::Mat, "TAB_NUMP", {}},
    {Alias::Mat, "M_PRENOTAZIONI_T", {"ID"}},
    {Alias::Mat, "CLIENTE", {"ID"}},
    {Alias::Mat, "m_log", {"ID"}},
    {Alias::Mat, "STAMPANTI", {"ID"}},
    {Alias::Config, "Utenti", {"LOGIN"}},
    {Alias::Config, "PROFILI", {"ID"}},
    {Alias::Config, "MENU", {"ID_MENU"}},
    {Alias::Config, "FUNZIONI", {"ID_MENU", "ID_FUNZIONE"}},
    {Alias::Config, "CONFMENU", {"ID_PROFILO", "ID_MENU"}},
    {Alias::Config, "CONFFUNZ", {"ID_PROFILO", "ID_MENU", "ID_FUNZIONE"}},
    {Alias::Config, "CONFFLAG", {"ID_PROFILO", "NOMEFORM"}},
    {Alias::Config, "FLAG", {"NOMEFORM", "ID_FLAG"}},
    {Alias::Tap, "A_gruppi", {"ID_CODICE"}},
    {Alias::Tap, "A_ELEMENTI", {"CA_GRUPPO", "ID_CODICE"}},
    {Alias::Tap, "Z_PARAMS", {"ID_CODICE"}},
    {Alias::Tap, "A_TASTI", {"IDTASTO"}},
    {Alias::Palm, "T_PALM_PARAM", {"ID_PALMARE"}},
    {Alias::Palm, "A_PALM_ARTICOLI", {"ID_PALMARE", "ID_PROGRESSIVO"}},
    {Alias::Palm, "A_PALM_VARIANTI", {"ID_PALMARE", "ID_PROGRESSIVO"}},
    {Alias::Palm, "A_PALM_MESSAGGI", {"ID_PALMARE", "ID_PROGRESSIVO"}},
    {Alias::Palm, "T_PALM_TASTI", {"ID_PALMARE", "ID_TASTO"}},
    {Alias::Palm, "T_PALM_SALE", {"ID_PALMARE", "CT_SALA"}},
    {Alias::Temp, "CLIENTERICCUMULATIVAT", {"PROGRESSIVO", "FRAZIONAMENTO"}},
    {Alias::Temp, "RICEVUTACUMULATIVAT", {"PROGRESSIVO"}},
    {Alias::Temp, "RICEVUTACUMULATIVAD", {"PROGRESSIVO", "ARTICOLO", "PREZZOUNITARIO"}},
    {Alias::Temp, "M_COMANDA_TOUCH", {"NR_PROGR_PADRE", "NR_PROGRESSIVO"}},
    {Alias::Warehouse, "M_SALDI", {}},
    {Alias::Warehouse, "A_LINK_CUVODESK_MAGAZZINO", {}},
};

} // namespace

// Looks each table up by alias and name, in a spelling that may differ from the definition's, so
// the lookup has to ignore case. Tables not in the list are not reported here.
TEST(Catalogue, HoldsEachTableInItsAliasWithItsKey)
{
    const Catalogue &c = Catalogue::instance();
    for (const Expected &e : expectedTables) {
        SCOPED_TRACE(std::string(e.alias) + " " + e.table);
        const TableDef *t = c.table(e.alias, e.table);
        // Stops the test at the first missing table, since the lines below read through the
        // pointer.
        ASSERT_NE(t, nullptr);
        QStringList key;
        for (const QString &k : t->primaryKey)
            key << k.toUpper();
        // The order counts as well as the names: RIGA before PROGRESSIVO would fail for
        // TEMPVENDITAD.
        EXPECT_EQ(key, e.key);
    }
    // Test-bill copies are the same definition, not a second one.
    EXPECT_EQ(c.table(Alias::Mat, "Venditad"), c.table(Alias::Prova, "Venditad"));
    // A lookup must not fall back to another alias: the open-order header is in Mat but not in
    // Prova, and M_COMANDA_TOUCH is in Temp but not in Mat.
    EXPECT_EQ(c.table(Alias::Prova, "TempVenditat"), nullptr);
    EXPECT_EQ(c.table(Alias::Mat, "M_COMANDA_TOUCH"), nullptr);
}

// Every table of every area: unique field names, keys and indexes on existing
// fields, sizes where the kind needs one.
TEST(Catalogue, DefinitionsAreConsistent)
{
    const Catalogue &c = Catalogue::instance();
    // Without this an empty catalogue would pass, as the loop below would have nothing to check.
    ASSERT_FALSE(c.tables().isEmpty());
    for (const TableDef &t : c.tables()) {
        SCOPED_TRACE(t.name.toStdString());
        EXPECT_FALSE(t.aliases.isEmpty());
        // Names are collected in upper case, so two fields of a table that differ only in case
        // count as a duplicate.
        QSet<QString> names;
        for (const FieldDef &f : t.fields) {
            EXPECT_FALSE(names.contains(f.name.toUpper())) << "doppio " << f.name.toStdString();
            names.insert(f.name.toUpper());
            // Alpha needs a length above 0. Memo may carry one or not, as DD_NOTA does with 200,
            // so it is left out of both checks. The other kinds must have 0, so a size given to a
            // Long by mistake shows up here.
            if (f.kind == FieldKind::Alpha) {
                EXPECT_GT(f.size, 0) << f.name.toStdString();
            } else if (f.kind != FieldKind::Memo) {
                EXPECT_EQ(f.size, 0) << f.name.toStdString();
            }
        }
        // A table without a key passes, since the loop does not run; an index without fields does
        // not pass, because it could not be created.
        for (const QString &k : t.primaryKey)
            EXPECT_NE(t.field(k), nullptr) << "chiave " << k.toStdString();
        for (const IndexDef &i : t.indexes) {
            EXPECT_FALSE(i.fields.isEmpty());
            for (const QString &f : i.fields)
                EXPECT_NE(t.field(f), nullptr)
                    << "indice " << i.name.toStdString() << " " << f.toStdString();
        }
    }
}

// Samples single fields whose kind or size is easily got wrong. The table is found by alias and
// name and the field by name; then both kind and size must match, so an Alpha of 60 in place of
// 120 fails for DESCRIZIONE.
TEST(Catalogue, FieldsFromTheirParts)
{
    const Catalogue &c = Catalogue::instance();
    struct Case {
        const char *alias, *table, *field;
        FieldKind kind;
        int size;
    };
    const Case cases[] = {
        {Alias::Mat, "Venditad", "DESCRIZIONE", FieldKind::Alpha, 120}, // the larger of 60 and 120
        {Alias::Mat, "TempVenditad", "FL_PREZZOVARIATO", FieldKind::Alpha, 1},
        {Alias::Mat, "Venditat", "NOMEBADGE", FieldKind::Alpha, 50},
        {Alias::Mat, "Venditat", "NR_FATTURATICKET4PRO", FieldKind::Long, 0},
        {Alias::Mat, "TempVenditat", "DITTATICKET3", FieldKind::Long, 0},
        {Alias::Mat, "T_tavolo", "ID_ALTERNATIVO", FieldKind::Alpha, 5},
        {Alias::Mat, "T_tavolo", "DT_OCCUPATO", FieldKind::Timestamp, 0},
        {Alias::Mat, "T_Errors", "AUTOINC", FieldKind::AutoInc, 0},
        {Alias::Mat, "Cliente", "ID_TAV_MOD_ACQUI", FieldKind::Long, 0},
        {Alias::Mat, "Cliente", "FL_ESPDALTLARGHRIEPART", FieldKind::Alpha, 1},
        {Alias::Mat, "Cliente", "DT_FATTURATICKETFINOAL", FieldKind::Date, 0},
        {Alias::Mat, "Stampanti", "SCASSETTO", FieldKind::Alpha, 30},
        {Alias::Mat, "M_Prenotazioni_T", "DD_NOTA", FieldKind::Memo, 200},
        {Alias::Config, "CONFFLAG", "FLAG12", FieldKind::Alpha, 1},
        {Alias::Tap, "A_GRUPPI", "BL_PICTURE", FieldKind::Blob, 0},
        {Alias::Palm, "T_PALM_PARAM", "CD_IP", FieldKind::Alpha, 15},
        {Alias::Temp, "M_COMANDA_TOUCH", "DD_DESCRIZIONE_ELEMENTO", FieldKind::Alpha, 120},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.table) + "." + k.field);
        const TableDef *t = c.table(k.alias, k.table);
        ASSERT_NE(t, nullptr);
        // The name is put in lower case so that the field lookup, like the table lookup, is shown
        // to ignore case.
        const FieldDef *f = t->field(QString::fromLatin1(k.field).toLower());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->kind, k.kind);
        EXPECT_EQ(f->size, k.size);
    }
    // Order as the owner lists it: the key first in the open-order header.
    const TableDef *header = c.table(Alias::Mat, "TempVenditat");
    // A position test, which the lookups by name above cannot replace: they would pass with the
    // fields in any order.
    EXPECT_EQ(header->fields.at(0).name, "PROGRESSIVO");
    EXPECT_EQ(header->fields.at(1).name, "FRAZIONAMENTO");
}

// A name has to be unique within an alias, not across the catalogue, and case does not make it
// different.
TEST(Catalogue, RefusesASecondTableOfTheSameNameInAnAlias)
{
    Catalogue c;
    c.add({{Alias::Mat}, "Tab_numr", {CatalogueFields::longInt("PROGRESSIVO")}, {}, {}});
    // The same name under another alias is accepted, so two tables are now held.
    c.add({{Alias::Prova}, "TAB_NUMR", {CatalogueFields::longInt("PROGRESSIVO")}, {}, {}});
    // Temp is free but Mat already has Tab_numr, so one clash among the aliases is enough to
    // refuse the whole definition. The two checks that follow show that nothing of it stays
    // behind: still 2 tables, and Temp is not among the aliases.
    EXPECT_THROW(c.add({{Alias::Temp, Alias::Mat}, "TAB_NUMR", {}, {}, {}}), std::runtime_error);
    EXPECT_EQ(c.tables().size(), 2);
    EXPECT_EQ(c.aliases(), (QStringList {Alias::Mat, Alias::Prova}));
}

// Line breaks are part of the expected texts, so whole lines are compared: "Alpha 50" would not
// pass for "Alpha 5". A table with two aliases shows both in its heading, even though only Mat was
// asked for.
TEST(Catalogue, ListingShowsTablesFieldsAndIndexes)
{
    const QString text = catalogueListing(Catalogue::instance(), Alias::Mat);
    EXPECT_TRUE(text.contains("T_tavolo [CUVOMATEURO] chiave ID\n"));
    EXPECT_TRUE(text.contains("\n  ID_ALTERNATIVO Alpha 5\n"));
    EXPECT_TRUE(text.contains("\n  indice SALA (ID_SALA;ID)\n"));
    EXPECT_TRUE(text.contains("Venditat [CUVOMATEURO, CUVOPROVAEURO]"));
    EXPECT_FALSE(text.contains("UTENTI"));
}
