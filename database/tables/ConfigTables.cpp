// Users, profiles and the menu catalogue of the configuration database.
#include "FieldHelpers.h"

using namespace CatalogueFields;

// Registers the tables under the Config alias alone. The two wide ones, UTENTI and CONFFLAG, get
// their numbered fields from loops, so their lists must be complete before add() is called.
void addConfigTables(Catalogue &c)
{
    const QStringList cfg = {Alias::Config};

    // PASSWORD holds the stored password form, longer than the 18 typed characters.
    QList<FieldDef> utenti = {alpha("LOGIN", 20), alpha("NOMEUTENTE", 50), longInt("PROFILO"),
        alpha("PASSWORD", 128), logical("MODISTRU")};
    for (const char *org :
        {"CENTRODIGESTIONE", "CENTRODICOSTO", "GRUPPO", "QUALIFICA", "CATEGORIAGIURIDICA"})
        utenti << longInt(org);
    // Adds LIBERO1 to LIBERO7, which brings UTENTI to 17 fields: 5 fixed, 5 from the loop above
    // and these 7.
    for (int n = 1; n <= 7; ++n)
        utenti << field(QStringLiteral("LIBERO%1").arg(n), FieldKind::Long, 0);
    c.add({cfg, "UTENTI", utenti, {"LOGIN"}, {}});

    c.add({cfg, "PROFILI", {longInt("ID"), alpha("DESCRIZIONE", 60)}, {"ID"}, {}});
    c.add({cfg, "MENU", {longInt("ID_MENU"), alpha("DESCRIZIONE", 60)}, {"ID_MENU"},
        {indexOn("NOME_MENU", {"DESCRIZIONE"})}});
    // ID_FUNZIONE is unique only within its menu: (1, 5) and (2, 5) are two different rows, so a
    // lookup needs both values.
    c.add({cfg, "FUNZIONI",
        {longInt("ID_MENU"), longInt("ID_FUNZIONE"), alpha("DESCRIZIONE", 60),
            alpha("NOMEFORM", 40)},
        {"ID_MENU", "ID_FUNZIONE"}, {indexOn("DESCRIZIONE", {"DESCRIZIONE"})}});
    c.add({cfg, "CONFMENU", {longInt("ID_PROFILO"), longInt("ID_MENU"), longInt("POS_MENU")},
        {"ID_PROFILO", "ID_MENU"}, {}});
    // The positions are outside the key, so the key does not stop two functions of a profile from
    // having the same position.
    c.add({cfg, "CONFFUNZ",
        {longInt("ID_PROFILO"), longInt("ID_MENU"), longInt("ID_FUNZIONE"), longInt("POS_MENU"),
            longInt("POS_FUNZIONE")},
        {"ID_PROFILO", "ID_MENU", "ID_FUNZIONE"}, {}});

    QList<FieldDef> confflag
        = {longInt("ID_PROFILO"), alpha("NOMEFORM", 40), flag("VARIAZIONE"), flag("INSERT")};
    // FLAG1 to FLAG12 follow the 4 fixed fields, 16 in all.
    for (int n = 1; n <= 12; ++n)
        confflag << field(QStringLiteral("FLAG%1").arg(n), FieldKind::Alpha, 1);
    c.add({cfg, "CONFFLAG", confflag, {"ID_PROFILO", "NOMEFORM"}, {}});

    c.add({cfg, "FLAG", {alpha("NOMEFORM", 40), longInt("ID_FLAG"), alpha("DESCRIZIONE", 60)},
        {"NOMEFORM", "ID_FLAG"}, {}});
}
