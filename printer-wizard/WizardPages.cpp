/*
 * Builds the wizard's fixed list of pages and answers which page comes after or before a given
 * one. The constructor appends the entries in the order of the Page enum, and the other methods
 * use a page's enum value as its index in that list. The answers to the radio groups reach the
 * enabled flags through the four methods at the end. next() and prior() read the flags afresh on
 * each call, so an answer takes effect at the following move.
 */
#include "WizardPages.h"

namespace {

// This text and UnitsText are shared by the R/F and CP pages, which one loop of the constructor
// builds.
const QString LayoutText = QStringLiteral(
    "Il layout della stampa di seguito è diviso logicamente in tre sezioni: intestazione, corpo "
    "e piè di pagina. Di seguito si potrà scegliere cosa stampare, in quale posizione  e "
    "allineamento rispetto alle colonne di riferimento di ciascuna sezione.");
const QString UnitsText = QStringLiteral(
    "Le unità di misura utilizzate sono: le righe per i parametri a sinistra (es. margine alto) "
    "che si riferiscono alla pagina; i caratteri per i parametri riferiti alla riga singola (es. "
    "rientro).");

} // namespace

// The order of the add() calls must match the Page enum, since only its position ties an entry to
// its enum value. A page inserted here but not at the same place in the enum would shift the
// titles and flags of the pages after it. The start, the end and the three pages that ask the main
// questions begin enabled; the rest wait for the answers.
WizardPages::WizardPages()
{
    const auto add = [this](const QString &title, const QString &subtitle, bool enabled) {
        m_pages.append({title, subtitle, enabled});
    };
    add(QStringLiteral("Benvenuto"), QString(), true);
    add(QStringLiteral("1. Stampante fiscale Olivetti"),
        QStringLiteral("Di seguito si può indicare se al PC è collegata una stampante fiscale "
                       "(CRF) Olivetti."),
        true);
    add(QStringLiteral("1.1. Tipo interfaccia"),
        QStringLiteral("Indica il tipo di interfaccia con la stampante fiscale e la porta a cui è "
                       "connessa."),
        false);
    add(QStringLiteral("1.2. Parametri vari"),
        QStringLiteral("Di seguito si può parametrizzare lo scontrino e il cassetto."), false);
    add(QStringLiteral("1.3. Plurex"),
        QStringLiteral("L'applicazione Plurex ha una propria gestione della configurazione. Di "
                       "seguito vengono riportati i parametri principali che devono coincidere "
                       "con quelli impostati nelle pagine precedenti."),
        false);
    add(QStringLiteral("1.3. Fiskora"), QStringLiteral("Configurazione Fiskora."), false);
    add(QStringLiteral("1.4. Fiskora Test"),
        QStringLiteral("Esegui i seguenti test con l'Fiskora."), false);
    add(QStringLiteral("2. Stampante per R/F e/o CP"),
        QStringLiteral("Scegli una delle seguenti possibili configurazioni per la stampa della "
                       "Ricevuta/fattura (R/F) e/o Conto Prova (CP)."),
        true);
    // Each string holds the section digit at index 0 and the name from index 3: "1. R/F" gives the
    // prefix "2.1." and the name "R/F", so the first title is "2.1.1. R/F Modello". Each pass adds
    // five pages, filling enum values 8 to 12 and then 13 to 17.
    for (const char *who : {"1. R/F", "2. CP"}) {
        const QString prefix = QStringLiteral("2.%1.").arg(QLatin1Char(who[0]));
        const QString name = QLatin1String(who + 3);
        add(prefix + QStringLiteral("1. ") + name + QStringLiteral(" Modello"),
            QStringLiteral("Scegli la marca della stampante dall'elenco sottostante."), false);
        add(prefix + QStringLiteral("2. ") + name + QStringLiteral(" Parametri"),
            QStringLiteral("Imposta i parametri della stampante."), false);
        add(prefix + QStringLiteral("3. ") + name + QStringLiteral(" Layout"), LayoutText, false);
        add(prefix + QStringLiteral("4. ") + name + QStringLiteral(" Impaginazione"), UnitsText,
            false);
        add(prefix + QStringLiteral("5. ") + name + QStringLiteral(" Parametri avanzati"),
            QStringLiteral("Attenzione: la configurazione dei seguenti parametri richiede "
                           "conoscenze tecniche adeguate."),
            false);
    }
    add(QStringLiteral("3. Stampanti di settore"),
        QStringLiteral("Di seguito si può indicare se al PC sono collegate stampanti di settore."),
        true);
    add(QStringLiteral("3.1. Gestione settori"),
        QStringLiteral("Verifica gli attuali settori ed, eventualmente, modifica la descrizione "
                       "e/o aggiungine di nuovi."),
        false);
    add(QStringLiteral("3.2. Associazione stampanti a settore"),
        QStringLiteral("Indica a quale stampante un settore deve essere collegato."), false);
    add(QStringLiteral("3.3. Configurazione stampanti di settore"),
        QStringLiteral("Consente di modificare i parametri di ogni singolo settore."), false);
    add(QStringLiteral("3.4. Configurazione stampanti di settore"),
        QStringLiteral("Consente di modificare i parametri del settore selezionato nella pagina "
                       "precedente."),
        false);
    add(QStringLiteral("3.5. Configurazione tagliando riepilogativo"),
        QStringLiteral("Parametri per le configurazione del tagliando riepilogativo."), false);
    add(QStringLiteral("Fine"),
        QStringLiteral("Configurazione terminata. Premi il tasto [Chiudi] per chiudere la "
                       "procedura."),
        true);
}

int WizardPages::tag(int page)
{
    if (page >= RFModello && page <= RFAvanzati)
        return 0;
    if (page >= CPModello && page <= CPAvanzati)
        return 1;
    return -1;
}

int WizardPages::sheet(int page)
{
    const int t = tag(page);
    // Counts from the first page of the section: CPLayout is 15 and CPModello 13, which gives
    // sheet 2.
    return t < 0 ? -1 : page - (t == 0 ? RFModello : CPModello);
}

int WizardPages::next(int page) const
{
    // The search starts past the given page, whose own flag does not matter. With the flags as
    // built, next(Fiscale) passes over 2 to 6 and returns 7, StampanteRFCP.
    for (int p = page + 1; p < m_pages.size(); ++p) {
        if (m_pages.at(p).enabled)
            return p;
    }
    return page;
}

int WizardPages::prior(int page) const
{
    for (int p = page - 1; p >= 0; --p) {
        if (m_pages.at(p).enabled)
            return p;
    }
    return page;
}

void WizardPages::FiscaleScelto(bool presente)
{
    setEnabled(TipoInterfaccia, presente);
    setEnabled(ParametriVari, presente);
}

void WizardPages::DriverScelto(int driver)
{
    // Drivers 5 and 7 open the Plurex page and 8 both Fiskora pages. Any other number closes all
    // three, so changing the driver also closes what the former one opened.
    setEnabled(Plurex, driver == 5 || driver == 7);
    setEnabled(Fiskora, driver == 8);
    setEnabled(FiskoraTest, driver == 8);
}

void WizardPages::StampaRFCPScelta(int choice)
{
    // Choice 1 opens the R/F pages, 2 the CP pages and 3 both; any other value closes all ten.
    for (int p = RFModello; p <= RFAvanzati; ++p)
        setEnabled(p, choice == 1 || choice == 3);
    for (int p = CPModello; p <= CPAvanzati; ++p)
        setEnabled(p, choice == 2 || choice == 3);
}

void WizardPages::SettoriScelti(bool presenti)
{
    // Relies on these five pages being adjacent in the enum. Settori, which comes just before
    // them, is left alone.
    for (int p = GestioneSettori; p <= TagliandoRiepilogativo; ++p)
        setEnabled(p, presenti);
}
