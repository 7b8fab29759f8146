/*
 * Writes the restaurant's tables as the XML files the handheld reads. Each export method opens a
 * dataset, describes the output as a list of columns (label, kind and a function giving the value
 * for the current record) and hands both to EsportaTabella, which builds one document, saves it in
 * m_folder and notes its path in m_written. EsportaTabelle runs them all and returns those paths
 * for copying. The folder, handheld ID, menu date and menu flag must be set before it is called,
 * and ImpostaFiltroVarianti run if the full variants filter is wanted.
 */
#include "THandheldExport.h"

#include "Database.h"
#include "HandheldXml.h"
#include "OperationError.h"
#include "Query.h"
#include "Table.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <stdexcept>

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// A text column of a given size keeps no more than that.
QVariant sized(const QString &value, int size)
{
    return value.left(size);
}

} // namespace

THandheldExport::THandheldExport(Database &mat, Database &tap, Database &palm, QObject *parent)
    : QObject(parent)
    , m_mat(mat)
    , m_tap(tap)
    , m_palm(palm)
{
}

QStringList THandheldExport::FileNames()
{
    // These names are repeated as literals in the export methods, in the same order; a file
    // renamed in one place has to be renamed in the other.
    return {text("t_articoli.xml"), text("t_tavolo.xml"), text("t_sale.xml"),
        text("t_varianti.xml"), text("t_tasti.xml"), text("t_preferenze.xml"),
        text("t_messaggi.xml"), text("m_articolo_variante.xml"), text("m_articolo_messaggio.xml")};
}

QStringList THandheldExport::MenuFileNames()
{
    // EsportaTabelle deletes the files listed here when menus are off. A file added to exportMenus
    // must be added here too, or its old copy would stay in the folder.
    return {text("t_menu.xml"), text("t_menu_articoli.xml"), text("t_menu_gruppi.xml")};
}

void THandheldExport::log(const QString &line) const
{
    if (m_log)
        m_log(line);
}

void THandheldExport::ImpostaFiltroVarianti()
{
    // The lowest and highest ID in T_Opera_var set the range of variants left out. With IDs from
    // 100 to 120 the filter keeps ID <= 100 or ID > 220, so 101 to 220 are not exported.
    quint16 first = 0;
    quint16 last = 0;
    QSqlQuery q = m_mat.exec(text("SELECT ID FROM T_Opera_var ORDER BY ID"));
    bool any = false;
    while (q.next()) {
        // Held as 16-bit unsigned numbers, as the variant generators number them.
        if (!any)
            first = static_cast<quint16>(q.value(QStringLiteral("ID")).toLongLong());
        last = static_cast<quint16>(q.value(QStringLiteral("ID")).toLongLong());
        any = true;
    }
    // Zero means that the table has no rows, or that its first ID is 0 once cut to 16 bits (65536
    // becomes 0). The filter then asks only for a description, without looking at FL_PALMARE.
    if (first != 0) {
        m_filtroVarianti
            = text("(DESCRIZIONE <> '') and (FL_PALMARE = 'S') and ((ID <= %1) or (ID > %2))")
                  .arg(first)
                  .arg(int(first) + int(last));
    } else {
        m_filtroVarianti = text("DESCRIZIONE <> ''");
    }
}

int THandheldExport::GetIndiceTasto(int groupId)
{
    // The groups are read once and kept, as this is called for each article and each key.
    // EsportaTabelle clears the map, so every export sees the current order.
    if (!m_groupsRead) {
        QSqlQuery q = m_tap.exec(text("SELECT ID_CODICE, CD_ORDINAMENTO FROM A_GRUPPI"));
        while (q.next())
            m_groupOrder.insert(q.value(QStringLiteral("ID_CODICE")).toInt(),
                q.value(QStringLiteral("CD_ORDINAMENTO")).toInt());
        m_groupsRead = true;
    }
    const auto it = m_groupOrder.constFind(groupId);
    // A group not in A_GRUPPI gets 9999, which puts its key after the usual four-digit ones.
    if (it == m_groupOrder.cend())
        return 9999;
    // Order and group are each padded to at least two digits and joined: order 3 and group 7 give
    // "0307", so 307; order 12 and group 5 give 1205. The padding keeps order 1 with group 12
    // (112) apart from order 11 with group 2 (1102).
    const QString digits = QString::asprintf("%2.2d%2.2d", *it, groupId);
    return digits.toInt();
}

THandheldExport::Column THandheldExport::field(
    Dataset &dataset, const QString &label, const QString &fieldName)
{
    // The kind is looked up when the column is built, which is why the callers open the dataset
    // first. An unknown column is treated as text.
    const int index = dataset.fieldIndex(fieldName);
    const FieldKind kind = index >= 0 ? dataset.fieldDef(index).kind : FieldKind::Alpha;
    return {label, kind, [fieldName](Dataset &d) { return d.value(fieldName); }};
}

THandheldExport::Column THandheldExport::constant(
    const QString &label, FieldKind kind, const QVariant &value)
{
    // The value is copied into the function when the column is built, so it is the same for every
    // record.
    return {label, kind, [value](Dataset &) { return value; }};
}

void THandheldExport::ExportDataSet(Dataset &dataset, const QList<Column> &columns,
    const QString &recordName, HandheldXmlDocument &doc, const RecordHook &onRecord)
{
    // Opens the dataset only if the caller has not, then starts from the first record wherever the
    // cursor was.
    if (!dataset.active())
        dataset.open();
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        // The hook runs before the columns are evaluated, so they can use what it has prepared for
        // this record; exportArticles relies on this.
        if (onRecord)
            onRecord(dataset);
        QList<XmlField> fields;
        for (const Column &c : columns)
            fields.append({c.label, c.kind, c.value(dataset)});
        doc.addRecord(recordName, fields);
    }
}

void THandheldExport::EsportaTabella(Dataset &dataset, const QList<Column> &columns,
    const QString &fileName, const QString &recordName, const QString &listName,
    const RecordHook &onRecord)
{
    log(text("Esportazione della tabella ") + fileName + text(" in corso ..."));
    HandheldXmlDocument doc(listName);
    ExportDataSet(dataset, columns, recordName, doc, onRecord);
    // Two lists take their records from more than one source. The extra ones must be added before
    // save() to end up in the same file, and they are chosen by list name, so changing that name
    // in the caller would drop them without an error.
    if (listName == text("listaarticoli"))
        appendSetMenuArticles(doc);
    else if (listName == text("listatasti"))
        appendKeypadKeys(doc);
    const QString path = QDir(m_folder).filePath(fileName);
    doc.save(path);
    log(text("Esportazione della tabella ") + fileName + text(" terminato."));
    // Noted only after save() has returned: a file whose export threw is not offered for copying.
    m_written << path;
    log(QString());
}

void THandheldExport::exportArticles()
{
    Table buttons(&m_tap, text("A_ELEMENTI"));
    buttons.setFilter(text("CT_CATEGORIA = 1 AND FL_PALMARE = 'S'"));
    buttons.setFiltered(true);
    buttons.setIndexFieldNames(text("CA_GRUPPO;CD_ORDINAMENTO"));
    buttons.open();

    // The button's article, or the article of the day that takes its place; its data
    // from the article master.
    struct Article {
        // One instance is shared by reference between the hook that fills it and the columns that
        // read it. This holds because EsportaTabella finishes before the method returns.
        int code = 0;
        QString chiusura;
        QString descrizione;
        QString classe;
    } article;
    const auto readArticle = [this, &article](Dataset &d) {
        int code = d.value(text("ID_CODELEM")).toString().trimmed().toInt();
        // With a menu date set, an article linked for that day replaces the button's own. If
        // article 12 is linked to 45, the record carries code 45 and the data of 45, while
        // "progressivo" still comes from the button.
        if (m_menuDate.isValid()) {
            QSqlQuery q = m_mat.exec(text("SELECT CT_ARTICOLO_LEGATO FROM A_MenuD_GG "
                                          "WHERE DT_VALIDITA = :D AND ID_ARTICOLO = :A"),
                {{text("D"), m_menuDate}, {text("A"), code}});
            if (q.next())
                code = q.value(QStringLiteral("CT_ARTICOLO_LEGATO")).toInt();
        }
        // Reset for every record, otherwise an article missing from TAB_ARTI would show the data
        // of the one before it. Such an article goes out with "N", "<nessuno>" and no class.
        article = {code, text("N"), text("<nessuno>"), QString()};
        QSqlQuery a = m_mat.exec(
            text("SELECT FLAGLT, DESCRIZIONEBREVE, CLASSMERCEOLOGICA FROM TAB_ARTI WHERE ID = :ID"),
            {{text("ID"), code}});
        if (a.next()) {
            article.chiusura = a.value(QStringLiteral("FLAGLT")).toString();
            // An empty short description keeps the "<nessuno>" placeholder, whereas FLAGLT is
            // taken over even when empty.
            if (!a.value(QStringLiteral("DESCRIZIONEBREVE")).toString().isEmpty())
                article.descrizione = a.value(QStringLiteral("DESCRIZIONEBREVE")).toString();
            article.classe = a.value(QStringLiteral("CLASSMERCEOLOGICA")).toString();
        }
    };
    EsportaTabella(buttons,
        {constant(text("palmare"), FieldKind::Long, m_handheldId),
            {text("indicetasto"), FieldKind::Long,
                [this](Dataset &d) {
                    return QVariant(GetIndiceTasto(d.value(text("CA_GRUPPO")).toInt()));
                }},
            field(buttons, text("progressivo"), text("ID_CODICE")),
            {text("codice"), FieldKind::Long,
                [&article](Dataset &) { return QVariant(article.code); }},
            constant(text("tipo"), FieldKind::Alpha, text("A")),
            {text("chiusura"), FieldKind::Alpha,
                [&article](Dataset &) { return QVariant(article.chiusura); }},
            {text("descrizione"), FieldKind::Alpha,
                [&article](Dataset &) { return QVariant(article.descrizione); }},
            {text("ClassMerceologica"), FieldKind::Alpha,
                [&article](Dataset &) { return QVariant(article.classe); }},
            field(buttons, text("visibile"), text("FL_PALMARE"))},
        text("t_articoli.xml"), text("articolo"), text("listaarticoli"), readArticle);
}

void THandheldExport::appendSetMenuArticles(HandheldXmlDocument &doc)
{
    // Adds the articles that menus refer to with group 0, so that the handheld knows them even
    // without a button. They are marked not visible and have key index 0. DISTINCT gives one
    // record for an article found in several menus; one that also has a button appears a second
    // time here.
    Query q(&m_mat);
    q.setSql(text("SELECT DISTINCT MD.CM_MENU_GRUPPO, TA.ID as ID_PROGRESSIVO, TA.ID, "
                  "  TA.DESCRIZIONEBREVE, TA.CLASSMERCEOLOGICA "
                  "FROM MENUD MD, TAB_ARTI TA "
                  "WHERE MD.APF = TA.ID "
                  "  AND MD.CM_MENU_GRUPPO = 0 "
                  "ORDER BY MD.CM_MENU_GRUPPO, TA.ID"));
    q.open();
    ExportDataSet(q,
        {constant(text("palmare"), FieldKind::Long, m_handheldId),
            field(q, text("indicetasto"), text("CM_MENU_GRUPPO")),
            field(q, text("progressivo"), text("ID_PROGRESSIVO")),
            field(q, text("codice"), text("ID")),
            constant(text("tipo"), FieldKind::Alpha, text("A")),
            constant(text("chiusura"), FieldKind::Alpha, text("N")),
            field(q, text("descrizione"), text("DESCRIZIONEBREVE")),
            field(q, text("ClassMerceologica"), text("CLASSMERCEOLOGICA")),
            constant(text("visibile"), FieldKind::Alpha, text("N"))},
        text("articolo"), doc);
}

void THandheldExport::appendKeypadKeys(HandheldXmlDocument &doc)
{
    // Adds the keypad keys to the list of group keys under the same record name; "tipo" tells them
    // apart, "L" here and "E" for groups. The "indice" column holds the handheld's ID, not a
    // position.
    Table keys(&m_tap, text("A_TASTI"));
    keys.setFilter(text("FL_PALMARE = 'S'"));
    keys.setFiltered(true);
    keys.setIndexFieldNames(text("IDTASTO"));
    keys.open();
    ExportDataSet(keys,
        {constant(text("indice"), FieldKind::Long, m_handheldId),
            field(keys, text("descrizione"), text("TASTI")),
            constant(text("tipo"), FieldKind::Alpha, text("L")),
            field(keys, text("codice"), text("IDTASTO"))},
        text("tasti"), doc);
}

int THandheldExport::menuNumber(const QString &table, const QVariant &code) const
{
    // Menu codes are stored as text but go out as numbers: " 12 " gives 12, while "A1" or an empty
    // code throws. The exception comes while records are being built, so it stops the whole export
    // before that file is saved.
    bool ok = false;
    const int n = code.toString().trimmed().toInt(&ok);
    if (!ok)
        throw OperationError(
            text("THandheldExport.EsportaTabelle: %1: il codice di menù \"%2\" non è un "
                 "numero, come il palmare richiede")
                .arg(table, code.toString()));
    return n;
}

// The tables of the rooms the handhelds serve, and those rooms.
void THandheldExport::exportTablesAndRooms()
{
    // The sub-select uses the same FL_PALMARE condition as the room list below. The two must stay
    // alike, or tables would be sent whose room the handheld does not have.
    Query tables(&m_mat);
    tables.setSql(text("select * from T_TAVOLO t "
                       "where t.ID_SALA in ("
                       "select s.ID from T_SALA s "
                       "where s.FL_PALMARE = 'S'"
                       ") order by t.ID"));
    tables.open();
    EsportaTabella(tables,
        {field(tables, text("sala"), text("ID_SALA")), field(tables, text("idtavolo"), text("ID")),
            field(tables, text("coperti"), text("NR_POSTI")),
            {text("descrizione"), FieldKind::Alpha,
                [](Dataset &d) {
                    // The alternative name is preferred and the ID stands in when it is empty.
                    // Either is cut to five characters: "TERRAZZA" becomes "TERRA".
                    const QString alternative = d.value(text("ID_ALTERNATIVO")).toString();
                    return sized(
                        alternative.isEmpty() ? d.value(text("ID")).toString() : alternative, 5);
                }},
            field(tables, text("stato"), text("STATORECORD")),
            field(tables, text("articolocoperto"), text("CT_ARTICOLO_COPERTO"))},
        text("t_tavolo.xml"), text("tavolo"), text("listatavoli"));

    Table rooms(&m_mat, text("T_SALA"));
    rooms.setFilter(text("FL_PALMARE = 'S'"));
    rooms.setFiltered(true);
    rooms.setIndexFieldNames(text("ID"));
    rooms.open();
    EsportaTabella(rooms,
        {field(rooms, text("idsala"), text("ID")),
            field(rooms, text("descrizione"), text("DESCRIZIONE"))},
        text("t_sale.xml"), text("sala"), text("listasale"));
}

// The variants, and the key groups in their order.
void THandheldExport::exportVariantsAndKeys()
{
    Table variants(&m_mat, text("T_VARIANTI"));
    // The fallback applies when ImpostaFiltroVarianti has not been called; an empty filter would
    // otherwise let variants without a description through.
    variants.setFilter(m_filtroVarianti.isEmpty() ? text("DESCRIZIONE <> ''") : m_filtroVarianti);
    variants.setFiltered(true);
    variants.setIndexFieldNames(text("DESCRIZIONEBREVE;ID"));
    variants.open();
    EsportaTabella(variants,
        {field(variants, text("codice"), text("ID")),
            constant(text("tipo"), FieldKind::Alpha, text("V")),
            field(variants, text("descrizione"), text("DESCRIZIONE"))},
        text("t_varianti.xml"), text("variante"), text("listavarianti"));

    // Groups are not filtered on FL_PALMARE, so each one gets a key, even if none of its articles
    // is exported.
    Table groups(&m_tap, text("A_GRUPPI"));
    groups.setIndexFieldNames(text("CD_ORDINAMENTO"));
    groups.open();
    EsportaTabella(groups,
        {constant(text("indice"), FieldKind::Long, m_handheldId),
            field(groups, text("descrizione"), text("DD_DESCRIZIONE")),
            constant(text("tipo"), FieldKind::Alpha, text("E")),
            {text("codice"), FieldKind::Long,
                [this](Dataset &d) {
                    // The same function gives the articles their "indicetasto", and that is what
                    // ties an article to its key: group 7 with order 3 is 307 in both files. A
                    // change to the numbering has to reach both.
                    return QVariant(GetIndiceTasto(d.value(text("ID_CODICE")).toInt()));
                }}},
        text("t_tasti.xml"), text("tasti"), text("listatasti"));
}

// The handheld's own settings.
void THandheldExport::exportPreferences()
{
    Table preferences(&m_palm, text("T_PALM_PARAM"));
    // Limits the file to the row of this handheld, so setHandheldId must have been called; with an
    // ID that has no row the list comes out empty.
    preferences.setFilter(text("ID_PALMARE = %1").arg(m_handheldId));
    preferences.setFiltered(true);
    preferences.open();
    EsportaTabella(preferences,
        {field(preferences, text("password"), text("CD_PASSWORD")),
            field(preferences, text("storno"), text("CD_STORNO")),
            field(preferences, text("livello"), text("CD_LIVELLO")),
            field(preferences, text("indirizzoip"), text("CD_IP")),
            field(preferences, text("porta"), text("CD_PORTA")),
            field(preferences, text("cameriere"), text("CT_CAMERIERE")),
            field(preferences, text("operatorevpiu"), text("CD_CON")),
            field(preferences, text("operatorevmeno"), text("CD_SENZA")),
            field(preferences, text("operatorevmolto"), text("CD_MOLTO")),
            field(preferences, text("operatorevpoco"), text("CD_POCO"))},
        text("t_preferenze.xml"), text("preferenza"), text("listapreferenze"));
}

// The messages, and the variants and messages of each product group.
void THandheldExport::exportMessagesAndLinks()
{
    Table messages(&m_mat, text("T_MESSAGGI"));
    messages.setFilter(text("DESCRIZIONE <> ''"));
    messages.setFiltered(true);
    messages.setIndexFieldNames(text("ID"));
    messages.open();
    // Messages hidden from the handheld are exported as well, with their FL_PALMARE value in
    // "visibile"; only those without a description are left out.
    EsportaTabella(messages,
        {field(messages, text("descrizione"), text("DESCRIZIONE")),
            field(messages, text("tipo"), text("TIPOLOGIA")),
            field(messages, text("codice"), text("ID")),
            field(messages, text("visibile"), text("FL_PALMARE"))},
        text("t_messaggi.xml"), text("messaggio"), text("listamessaggi"));

    // Despite the file name, the links are by product class and not by article. The handheld's
    // data join through "ClassMerceologica", which exportArticles writes for each article, so both
    // must keep the same values.
    Table classVariants(&m_mat, text("M_CLASS_MERC_VARIANTE"));
    classVariants.setIndexFieldNames(text("CT_CLASS_MERCEOLOGICA;CT_VARIANTE"));
    classVariants.open();
    EsportaTabella(classVariants,
        {field(classVariants, text("ClassMerceologica"), text("CT_CLASS_MERCEOLOGICA")),
            field(classVariants, text("Codice"), text("CT_VARIANTE"))},
        text("m_articolo_variante.xml"), text("articolovariante"), text("listaarticolovariante"));

    Table classMessages(&m_mat, text("M_CLASS_MERC_MESSAGGIO"));
    classMessages.setIndexFieldNames(text("CT_CLASS_MERCEOLOGICA;CT_MESSAGGIO"));
    classMessages.open();
    EsportaTabella(classMessages,
        {field(classMessages, text("ClassMerceologica"), text("CT_CLASS_MERCEOLOGICA")),
            field(classMessages, text("Codice"), text("CT_MESSAGGIO"))},
        text("m_articolo_messaggio.xml"), text("articolomessaggio"),
        text("listaarticolomessaggio"));
}

// The set menus, their articles and their groups.
void THandheldExport::exportMenus()
{
    // The menu ID passes through menuNumber here and again as "idmenu" in the articles file.
    // Converting both the same way keeps the link: "7" and " 7" both become 7.
    Table menus(&m_mat, text("MENUT"));
    menus.setIndexFieldNames(text("ID"));
    menus.open();
    EsportaTabella(menus,
        {{text("id"), FieldKind::Long,
             [this](
                 Dataset &d) { return QVariant(menuNumber(text("MENUT"), d.value(text("ID")))); }},
            {text("descrizione"), FieldKind::Alpha,
                [](Dataset &d) { return sized(d.value(text("DESCRIZIONE")).toString(), 60); }}},
        text("t_menu.xml"), text("menu"), text("listamenu"));

    // Takes in all the menu rows, including those of group 0, whose articles appendSetMenuArticles
    // has put in the article list.
    Table menuItems(&m_mat, text("MenuD"));
    menuItems.setIndexFieldNames(text("IDMENU;APF"));
    menuItems.open();
    EsportaTabella(menuItems,
        {{text("idmenu"), FieldKind::Long,
             [this](Dataset &d) {
                 return QVariant(menuNumber(text("MenuD"), d.value(text("IDMENU"))));
             }},
            field(menuItems, text("idarticolo"), text("APF")),
            field(menuItems, text("idgruppo"), text("CM_MENU_GRUPPO"))},
        text("t_menu_articoli.xml"), text("articolomenu"), text("listaarticolimenu"));

    // Its "id" is what "idgruppo" in the articles file refers to; both are written as stored,
    // without conversion.
    Table menuGroups(&m_mat, text("M_MENU_GRUPPO"));
    menuGroups.setIndexFieldNames(text("ID"));
    menuGroups.open();
    EsportaTabella(menuGroups,
        {field(menuGroups, text("id"), text("ID")),
            {text("descrizione"), FieldKind::Alpha,
                [](Dataset &d) { return sized(d.value(text("DESCRIZIONE")).toString(), 50); }},
            field(menuGroups, text("livello"), text("LIVELLO"))},
        text("t_menu_gruppi.xml"), text("menugruppo"), text("listamenugruppi"));
}

QStringList THandheldExport::EsportaTabelle()
{
    // Starts clean on every run: the result lists only this run's files, and the group order is
    // read again in case it changed since the last export.
    m_written.clear();
    m_groupOrder.clear();
    m_groupsRead = false;

    exportArticles();
    exportTablesAndRooms();
    exportVariantsAndKeys();
    exportPreferences();
    exportMessagesAndLinks();

    // Without menus the result is the nine files of FileNames; with them, the three menu files
    // follow. The removal ignores a file that does not exist.
    if (!m_menuGestione) {
        // Not exported: an old copy must not reach the handheld.
        for (const QString &name : MenuFileNames())
            QFile::remove(QDir(m_folder).filePath(name));
        return m_written;
    }
    exportMenus();
    return m_written;
}
