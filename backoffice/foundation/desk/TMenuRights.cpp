/*
 * Decides which menu entries an operator sees and turns a chosen entry into a form. TMenuCatalogue
 * holds the fixed items; TMenuRights::load() places them in numbered slots, ten to a button
 * position, either in catalogue order or as the profile's rows say. itemsOf() and allows() then
 * read those slots, dropping items the catalogue lacks or the caller's test refuses. TMenuDispatch
 * maps form names to factories, and its has() fits as that test. load() has to run first, since
 * the slots start out empty.
 */
#include "TMenuRights.h"

#include "Database.h"
#include "OperationError.h"

#include <QSqlQuery>
#include <stdexcept>

namespace {
using TMenuCatalogue::Item;

// Built once and kept for the whole run, so pointers to its items stay valid. The number also
// fixes the home menu: item 21 gives (21 - 1) / 10 + 1 = 3, "&Tabelle". Unused numbers such as 15
// to 20 are simply absent.
const QList<Item> &items()
{
    static const QList<Item> list = [] {
        const struct {
            int k;
            const char *caption;
            const char *form;
        } rows[] = {
            {1, "Vendita al banco", "FRM_VENDITA"},
            {2, "Gestione menù", "FRM_GESTMENU"},
            {3, "Menu' del giorno", "WnMenuGiorno"},
            {4, "Uscita di cassa", "WnUscite"},
            {5, "Crediti", "WnCrediti"},
            {6, "Stampa estratto conto cliente/Listato di controllo", "WnRpEstrattoConto"},
            {7, "Stampa del giornale", "WnRpGiornale"},
            {8, "Struttura Menù del Giorno", "WnStruMenu"},
            {9, "Modifica versamenti", "FmVersamenti"},
            {10, "Modifica operazioni di vendita", "FmModVendita"},
            {11, "Articoli", "FRM_ARTICOLI"},
            {12, "Clienti", "FRM_CLIENTI"},
            {13, "Varianti", "WnVarianti"},
            {14, "Legame articolo - messaggi", "WnArtMess"},
            {21, "Tabelle varie", "FRM_TABELL1"},
            {22, "Tabelle numeratori", "FRM_TABELL2"},
            {31, "Stampa riepilogo incassi", "WnPrintRiepIncassi"},
            {32, "Stampa riepilogativa venduto", "WnPrintRiepilogoVenduto"},
            {33, "Stampa ricevute accantonate", "WnPrintRicevutePark"},
            {34, "Ristampa documento", "WnRistampaComanda"},
            {35, "Stampa anagrafica articoli", "WnRpArticoli"},
            {36, "Stampa listato conti", "WnRpListatoConti"},
            {37, "Stampa lista badge", "WnRpListaBadge"},
            {38, "Stampa \"Menu' del giorno\"", "WnRpMenuGiorno"},
            {39, "Stampa spese", "WnRpUscite"},
            {40, "Stampa Listato Carte di Credito", "WnRpListatoCarteCredito"},
            {41, "Elaborazione dati fatture buoni/badge", "WnElaboraFatture"},
            {42, "Stampa fatture buoni/badge", "WnPrintFattureBadgeBuoni"},
            {43, "Elaborazione dati fatture ticket", "FRM_ELABORAFATTURATICKET"},
            {44, "Stampa fatture ticket", "WnPrintFattureTicket"},
            {45, "Stampa fatture versamenti", "WnPrintFattureVersamenti"},
            {46, "Stampa listato fatture", "WnRpListatoFatture"},
            {47, "Stampa listato ticket", "WnRpListatoTicket"},
            {48, "Stampa ricevute bancarie", "WnRpRiBa"},
            {49, "Stampa dati fatturazione buoni/badge", "WnPrintFattBadge"},
            {50, "Personalizza fatture elaborate", "fmModFatture"},
            {51, "Parametri generali della procedura", "FRM_PARGENE"},
            {52, "Esportazione tabelle", "WnExportDati"},
            {53, "Informazioni su...", "WnAbout"},
            {54, "Archiviazione/Recupero storico", "WnArchiviazione"},
            {55, "Gestione profili utente", "FRM_PROFILI"},
            {56, "Impostazione password", "FRM_PASSWORD"},
            {57, "Configuratore Tessaro", "WnConfigTouch"},
            {58, "Visualizzatore eventi", "FmViewLog"},
            {59, "Configurazione ed esportazione dati ai palmari", "WnConfPalm"},
            {60, "Utilità scontrini", "fmUtyScontrini"},
            {61, "Caricamento ticket esterni", "WnCaricaTicket"},
            {62, "Visualizzazione Tavoli", "WnVistaTavoli"},
        };
        QList<Item> l;
        for (const auto &r : rows)
            l.append(Item {r.k, QString::fromUtf8(r.caption), QLatin1String(r.form)});
        return l;
    }();
    return list;
}
} // namespace

namespace TMenuCatalogue {

// The ampersand marks the keyboard shortcut letter. The empty result for other numbers also serves
// allows() as the sign that a position shows no menu.
QString menuCaption(int m)
{
    static const char *const captions[] = {
        "&Vendita", "&Anagrafiche", "&Tabelle", "&Stampe", "&Fatturazione", "Ut&ilità", "A&ltre"};
    return m >= 1 && m <= 7 ? QString::fromUtf8(captions[m - 1]) : QString();
}

const Item *item(int k, bool configuraPalmare)
{
    // Checked here so that load(), itemsOf() and allows() all treat item 59 alike.
    if (k == 59 && !configuraPalmare)
        return nullptr;
    for (const Item &i : items()) {
        if (i.k == k)
            return &i;
    }
    return nullptr;
}

// The item for the handhelds is included whatever the setting, so its form can be registered even
// while the menu hides it. The two names added at the end belong to no menu item.
QStringList formNames()
{
    QStringList l;
    for (const Item &i : items())
        l << i.formName;
    l << QStringLiteral("FRM_FORNITORI") << QStringLiteral("FRM_REPDOCUMENTI");
    return l;
}

} // namespace TMenuCatalogue

void TMenuRights::load(Database *rrConfig, int profilo, bool configuraPalmare)
{
    // Cleared first so that nothing of an earlier profile remains. If a query throws, the item
    // slots are still empty and allows() refuses every form.
    m_menus.fill(0);
    m_items.fill(0);
    m_palmare = configuraPalmare;
    // Each menu and item sits in the place of its own number, and numbers without a catalogue item
    // stay 0. The database is not used on this path.
    if (profilo <= 0) {
        for (int i = 1; i <= 7; ++i)
            m_menus[size_t(i)] = i;
        for (int k = 1; k <= 100; ++k) {
            if (TMenuCatalogue::item(k, configuraPalmare))
                m_items[size_t(k)] = k;
        }
        return;
    }
    const QVariantMap p {{QStringLiteral("P"), profilo}};
    QSqlQuery menus
        = rrConfig->exec(QStringLiteral("SELECT POS_MENU, ID_MENU FROM CONFMENU "
                                        "WHERE ID_PROFILO = :P ORDER BY ID_PROFILO, ID_MENU"),
            p);
    while (menus.next()) {
        const int pos = menus.value(QStringLiteral("POS_MENU")).toInt();
        // Rows with a position outside 1..9 are ignored, as is a null one, which reads as 0. If
        // two rows share a position, the one with the higher ID_MENU wins because it is read last.
        if (pos >= 1 && pos <= 9)
            m_menus[size_t(pos)] = menus.value(QStringLiteral("ID_MENU")).toInt();
    }
    QSqlQuery funcs = rrConfig->exec(
        QStringLiteral("SELECT POS_MENU, POS_FUNZIONE, ID_MENU, ID_FUNZIONE FROM CONFFUNZ "
                       "WHERE ID_PROFILO = :P ORDER BY ID_PROFILO, ID_MENU, ID_FUNZIONE"),
        p);
    while (funcs.next()) {
        const int pos = funcs.value(QStringLiteral("POS_MENU")).toInt();
        const int fpos = funcs.value(QStringLiteral("POS_FUNZIONE")).toInt();
        // The slot says where the item is shown, the value which item it is, so an item can appear
        // under a foreign menu. POS_MENU 2 and POS_FUNZIONE 3 give slot 13; ID_MENU 5 and
        // ID_FUNZIONE 1 give item (5 - 1) * 10 + 1 = 41. The value is not checked here; itemsOf()
        // drops numbers the catalogue lacks.
        if (pos >= 1 && pos <= 9 && fpos >= 1 && fpos <= 10)
            m_items[size_t(pos - 1) * 10 + size_t(fpos)]
                = (funcs.value(QStringLiteral("ID_MENU")).toInt() - 1) * 10
                + funcs.value(QStringLiteral("ID_FUNZIONE")).toInt();
    }
}

int TMenuRights::menuAt(int position) const
{
    return position >= 1 && position <= 9 ? m_menus[size_t(position)] : 0;
}

int TMenuRights::itemAt(int slot) const
{
    return slot >= 1 && slot <= 100 ? m_items[size_t(slot)] : 0;
}

// Position 3 covers slots 21 to 30. The returned pointers refer to the static catalogue, so they
// outlive this object and must not be deleted.
QList<const TMenuCatalogue::Item *> TMenuRights::itemsOf(
    int position, const std::function<bool(const QString &)> &available) const
{
    QList<const TMenuCatalogue::Item *> l;
    if (position < 1 || position > 9)
        return l;
    for (int s = (position - 1) * 10 + 1; s <= position * 10 && s <= 100; ++s) {
        const int k = m_items[size_t(s)];
        const TMenuCatalogue::Item *i = k > 0 ? TMenuCatalogue::item(k, m_palmare) : nullptr;
        // An empty `available` accepts every form.
        if (i && (!available || available(i->formName)))
            l.append(i);
    }
    return l;
}

// Applies the same filter as the menu display, so a form without a factory is refused when
// `available` tests for one. The name comparison is case-sensitive.
bool TMenuRights::allows(
    const QString &formName, const std::function<bool(const QString &)> &available) const
{
    for (int pos = 1; pos <= 7; ++pos) {
        // A position whose menu number has no caption is skipped, so items stored under it do not
        // count.
        if (!TMenuCatalogue::menuCaption(menuAt(pos)).isEmpty()) {
            for (const auto *i : itemsOf(pos, available)) {
                if (i->formName == formName)
                    return true;
            }
        }
    }
    return false;
}

void TMenuDispatch::registerForm(const QString &formName, Factory factory)
{
    // Rejects a misspelt name at registration, where otherwise the form would just be missing from
    // the menu.
    if (!TMenuCatalogue::formNames().contains(formName))
        throw OperationError(
            QStringLiteral("TMenuDispatch.registerForm: form \"%1\" sconosciuto").arg(formName));
    // Registering a name again replaces its factory. The factory must be callable, because
    // create() invokes it unchecked and an empty std::function throws std::bad_function_call.
    m_factories[formName] = std::move(factory);
}

bool TMenuDispatch::has(const QString &formName) const
{
    return m_factories.contains(formName);
}

// The parent goes straight to the factory, which decides how the widget is built and attached.
QWidget *TMenuDispatch::create(const QString &formName, QWidget *parent) const
{
    const auto it = m_factories.constFind(formName);
    return it == m_factories.constEnd() ? nullptr : it.value()(parent);
}
