/*
 * Runs the wizard's fiscal-printer pages on one TKvoElami component, which the constructor creates
 * and ties to the back-office INI. EntraOpzioni starts the component and reads its options, font
 * and mode into an Opzioni value; SalvaOpzioni takes the edited choices back and stores them. The
 * model text the printer reports is reduced by CrfModello to a small code, and that code decides
 * whether the mode can be used. InformazioniStampante and InviaStampa start the component
 * themselves, so they do not depend on EntraOpzioni having run. The test receipts are filled by a
 * free function that needs no printer.
 */
#include "TDmFiskora.h"

#include "ElamiTipi.h"
#include "OperationError.h"
#include "TCrfInfo.h"
#include "TKvoElami.h"
#include "TScontrino.h"
#include "WizardPrompter.h"

#include <stdexcept>

namespace {

// Must match the number of texts in DescrizioniOpzioni: the index of a text there is the option
// number passed to HasOption and SetOption.
constexpr int NumeroOpzioni = 3;

} // namespace

// Fills the receipt according to the kind it was built with; a kind other than the two handled
// here ends in an OperationError with nothing added.
void ScontrinoFillTest(TScontrino &s)
{
    if (s.Tipo() == stFiscale) {
        s.SetApertura();
        s.SetTavolo(QStringLiteral("1"), 2);
        // The amounts are kept to a few cents while still covering a decimal quantity, a quantity
        // above one and a negative price. Price times quantity over the five lines gives 0.01 +
        // 0.02 + 0.09 + 0.01 - 0.06 = 0.07.
        s.SetArticolo(QStringLiteral("Articolo uno di quattro, qta uno"), 1, 0.01L, 1, 0);
        s.SetArticolo(QStringLiteral("Articolo due di quattro, Qta decim."), 1, 0.04L, 0.5, 0);
        s.SetArticolo(QStringLiteral("Articolo tre di quattro, Qta tre"), 1, 0.03L, 3, 0);
        s.SetArticolo(QStringLiteral(" Variante con prez. art. tre"), 1, 0.01L, 1, 0);
        s.SetArticolo(QStringLiteral("Articolo quattro di quattro, Qta due"), 1, -0.03L, 2, 0);
        s.SetSconto(QStringLiteral("*** Descrizione ***"), 0.01L);
        s.SetMaggiorazione(QStringLiteral("*** Descrizione ***"), 0.05L);
        s.SetCliente(QStringLiteral("*** Ragione sociale cliente ***"), QStringLiteral("1234"),
            QString(), QStringLiteral("1234567890"));
        s.SetSaldoPunti(500, -20.2, 10.1);
        s.SetPagamento(2, 0.05L);
        s.SetPagamento(3, 0.02L);
        s.SetPagamento(1, 0.01L);
        s.SetPagamento(0, 0);
        s.SetChiusura();
        return;
    }
    if (s.Tipo() == stNonFiscale) {
        static const char *const stili[] = {"norm.", "sottol.", "grass.", "grass. e sottol."};
        static const char *const dimensioni[]
            = {"nor.", "doppia larg.", "doppia alt.", "doppia larg. e alt."};
        s.SetApertura();
        s.SetRigaLibera(QStringLiteral("Elenco caratteri supportati:"), 0);
        // Prints a label in attribute 0 and then a sample line in the attribute it describes. The
        // code is 4 * dim + stile, so "sottol." with "doppia alt." is 4 * 2 + 1 = 9, and the codes
        // run from 0 to 15. The order of the two text arrays therefore has to follow the code.
        for (int dim = 0; dim < 4; ++dim) {
            for (int stile = 0; stile < 4; ++stile) {
                s.SetRigaLibera(
                    QStringLiteral("Sty: %1, Dim: %2")
                        .arg(QLatin1String(stili[stile]), QLatin1String(dimensioni[dim])),
                    0);
                s.SetRigaLibera(
                    QStringLiteral(" Codice: %1").arg(4 * dim + stile), qint16(4 * dim + stile));
            }
        }
        s.SetChiusura();
        return;
    }
    throw OperationError(QStringLiteral("TScontrino.FillTest: ScontrinoTestTipo da implementare."));
}

TDmFiskora::TDmFiskora(
    FiscalDriver *driver, const QString &iniFile, WizardPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_kvo(std::make_unique<TKvoElami>(driver))
    , m_prompter(prompter)
{
    m_kvo->setObjectName(QStringLiteral("KvoElami"));
    m_kvo->SetIniFileName(iniFile);
}

// Defined here because the header only forward-declares TKvoElami, and unique_ptr needs the
// complete type to delete it.
TDmFiskora::~TDmFiskora() = default;

QStringList TDmFiskora::DescrizioniOpzioni()
{
    return {QStringLiteral("Gestisci la ri-stampa dello scontrino interrotta da un errore "
                           "(consigliato)"),
        QStringLiteral("Gestisci la stampa sospesa a causa di un errore (consigliato)"),
        QStringLiteral("Salva il file scontrino dopo la stampa")};
}

QStringList TDmFiskora::DescrizioniTest()
{
    return {QStringLiteral("Scontrino fiscale con articoli, storno, magg. sconto, tipi "
                           "pagamento, info punti e cliente"),
        QStringLiteral("Scontrino non fiscale con elenco attributi dei font supportati")};
}

QString TDmFiskora::DescrizioneCrfInfo(int item)
{
    // Indexed directly by the item number, so the order is fixed. If CrfInfoItemsMax grows, a text
    // has to be added here, or the check below would let an index past the end through.
    static const char *const testi[] = {"Nessuna", "Generale: Matricola fiscale di macchina",
        "Generale: Tipo di macchina", "Generale: Data di fiscalizzazione",
        "Generale: Data trasformazione in Euro con macchina fiscalizzata",
        "Generale: Identificativo versione modulo fiscale", "Generale: Nazionalità modulo fiscale",
        "Generale: Numero linee intestazione", "Generale: Numero frasi di cortesia",
        "Generale: Larghezza rotolo carta", "Generale: Numero di caratteri per riga",
        "Generale: Numero di font disponibili", "Generale: Font corrente",
        "Generale: Data e ora corrente", "Generale: Modo Gestionale attivato"};
    if (item < 0 || item > CrfInfoItemsMax)
        throw OperationError(
            QStringLiteral("Item di TCrfInfoItems non gestito: ") + QString::number(item));
    // The texts hold an accented letter, so they are decoded as UTF-8 and not as Latin-1.
    return QString::fromUtf8(testi[item]);
}

// Compares the whole name after trimming and upper-casing, so " prt100fx " gives 3. Similar names
// can belong to different codes: "CRF 4040" gives 4 but "CRF 4080" gives 5.
int TDmFiskora::CrfModello(const QString &model)
{
    const QString m = model.trimmed().toUpper();
    if (m == QLatin1String("CRF PJ"))
        return 1;
    if (m == QLatin1String("CRF EJ"))
        return 2;
    if (m == QLatin1String("PRT100F") || m == QLatin1String("PRT100FX"))
        return 3;
    if (m == QLatin1String("CRF 4040") || m == QLatin1String("CRF 4095")
        || m == QLatin1String("CRF 5090"))
        return 4;
    if (m == QLatin1String("CRF 4080") || m == QLatin1String("CRF LOGIC"))
        return 5;
    return 0;
}

QString TDmFiskora::NomeCrfModello(int code)
{
    static const char *const nomi[]
        = {"cmNone", "cmPJ", "cmEJ", "cmPrt100f", "cmNettuna", "cmLogic"};
    // The array is in the order of CrfModello's codes; a code outside 0 to 5 falls back to
    // "cmNone" instead of reading past the end.
    return code >= 0 && code <= 5 ? QLatin1String(nomi[code]) : QLatin1String(nomi[0]);
}

TDmFiskora::Opzioni TDmFiskora::EntraOpzioni()
{
    // Comes first because the options, the font count and the model below are read from the
    // started component.
    m_kvo->Inizializza();
    Opzioni o;
    for (int i = 0; i < NumeroOpzioni; ++i)
        o.opzioni.append(m_kvo->HasOption(i));
    bool ok = false;
    const int fonts = m_kvo->CrfInfo().Value(ciiFontDisponibili).toInt(&ok);
    // The font count arrives as text. An empty, non-numeric or non-positive value becomes 1, so
    // the page has at least one font to offer.
    o.numeroFont = ok && fonts > 0 ? fonts : 1;
    o.fontCorrente = m_kvo->FontConfigurato();
    const int modello = CrfModello(m_kvo->CrfInfo().Value(ciiModello));
    // Only codes 3 and 4 offer the mode; for other models it is shown as off, whatever the
    // component holds.
    o.modoAbilitato = modello == 3 || modello == 4;
    o.modo = o.modoAbilitato && m_kvo->Modo();
    return o;
}

void TDmFiskora::SalvaOpzioni(const QList<bool> &opzioni, int fontCorrente, bool modo)
{
    // If the component is not active, the stored settings are left as they are, since the model
    // needed below comes from its information.
    if (!m_kvo->IsAttivo())
        return;
    // value(i) yields false for an index beyond the list, so a short list switches the remaining
    // options off.
    for (int i = 0; i < NumeroOpzioni; ++i)
        m_kvo->SetOption(i, opzioni.value(i));
    m_kvo->SetFontConfigurato(fontCorrente);
    const int modello = CrfModello(m_kvo->CrfInfo().Value(ciiModello));
    // Applies the same model rule as EntraOpzioni, so a true passed for another model is stored as
    // false. Saving comes last, after the setters have run.
    m_kvo->SetModo((modello == 3 || modello == 4) && modo);
    m_kvo->SaveToIniFile();
}

QString TDmFiskora::FormatCrfInfoRiga(int item) const
{
    QString riga = DescrizioneCrfInfo(item) + QStringLiteral(" = ") + m_kvo->CrfInfo().Value(item);
    // The model line also shows how the name was classified, ending for example in "CRF 4040
    // (cmNettuna)". With no information loaded the suffix is left out, as it would claim "cmNone"
    // for a printer that was not read.
    if (item == ciiModello && !m_kvo->CrfInfo().IsEmpty())
        riga += QStringLiteral(" (")
            + NomeCrfModello(CrfModello(m_kvo->CrfInfo().Value(ciiModello))) + QLatin1Char(')');
    return riga;
}

QString TDmFiskora::InformazioniStampante()
{
    m_kvo->Inizializza();
    QStringList righe;
    // Starts at 1 because item 0 is the "Nessuna" placeholder.
    for (int item = 1; item <= CrfInfoItemsMax; ++item)
        righe << FormatCrfInfoRiga(item);
    return righe.join(QLatin1Char('\r'));
}

void TDmFiskora::InviaStampa(int tipo)
{
    TScontrino scontrino(tipo);
    // Filled before the component is started, so an unsupported kind throws without touching the
    // printer.
    ScontrinoFillTest(scontrino);
    m_kvo->Inizializza();
    m_kvo->Stampa(scontrino);
    m_prompter.Informazione(QStringLiteral("Stampa inviata"));
}
