/*
 * Opens and configures a cash register through its control, then answers the register's requests
 * for names. Apri opens the port and hands over to imposta; when that succeeds the device is
 * enabled and the window hidden. From then on the control calls back: OnDataRequestEvent reads a
 * kind and a number from the request, has a reply built from the look-ups and writes it over the
 * request text. The control holds a plain pointer to this object from construction to destruction,
 * so control, look-ups and window must all outlive it, while the settings are copied.
 */
#include "RegistratoreCassa.h"

#include "OperationError.h"
#include "Utility.h"
#include "UtilsServerText.h"

#include <QtGlobal>

namespace {

const QString kImpossibileAbilitare
    = QStringLiteral("Impossibile abilitare il registratore di cassa");
const QString kRitentare
    = QStringLiteral("Errore durante l'impostazione della cassa! Ritentare l'operazione?");

// The first digit of s, or the default when s does not start with one.
int tipo(const QString &s, int predefinito)
{
    // The first digit of a number tells what the rest means. The default stands in for text
    // without a leading digit: 1 treats a product as an article, 9 leads a customer to the blank
    // reply.
    return !s.isEmpty() && s.at(0).isDigit() ? s.at(0).digitValue() : predefinito;
}

// Characters from..from+count-1 (1-based) as an integer; 0 when not a number.
int numero(const QString &s, int from, int count)
{
    bool ok = false;
    // For "101999", from 2 and count 5, this reads "01999" and gives 1999. A start past the end of
    // the text yields an empty piece, hence 0.
    const int n = s.mid(from - 1, count).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

RegistratoreCassa::RegistratoreCassa(CashRegisterControl &ecr, EcrLookups &lookups,
    RegistratoreCassaUi &ui, const RegistratoreCassaSettings &settings)
    : m_ecr(ecr)
    , m_lookups(lookups)
    , m_ui(ui)
    , m_settings(settings)
{
    m_ecr.SetEvents(this);
}

RegistratoreCassa::~RegistratoreCassa()
{
    m_ecr.SetEvents(nullptr);
}

QString RegistratoreCassa::TestoStato(int stato)
{
    switch (stato) {
    case CashRegisterControl::Chiuso:
        return QStringLiteral("OCX chiuso");
    case CashRegisterControl::Aperto:
        return QStringLiteral("OCX aperto");
    case CashRegisterControl::Occupato:
        return QStringLiteral("OCX aperto, ma occupato");
    case CashRegisterControl::InErrore:
        return QStringLiteral("OCX in errore");
    default:
        return {};
    }
}

void RegistratoreCassa::mostraStato()
{
    const QString testo = TestoStato(m_ecr.State());
    if (!testo.isEmpty())
        m_ui.MostraStato(testo);
}

void RegistratoreCassa::cancellaOccupato()
{
    // A register in error clears itself.
    if (m_ecr.State() == CashRegisterControl::Occupato)
        m_ecr.ClearBusy();
}

void RegistratoreCassa::Apri()
{
    bool ok = false;
    // Blanks around the number are accepted; an empty setting fails the conversion and throws
    // before the control is touched.
    const int porta = m_settings.COM.trimmed().toInt(&ok);
    if (!ok)
        throw OperationError(
            QStringLiteral("RegistratoreCassa.Apri: [Scontrino] COM '%1' non è un numero intero "
                           "valido")
                .arg(m_settings.COM));
    // The device stays disabled until imposta has succeeded, so it is not enabled with a
    // configuration it refused.
    m_ecr.SetDeviceEnabled(false);
    const int risultato = m_ecr.Open(porta);
    // The pause and the state text come before the result is tested, so that a failed opening also
    // shows its state.
    m_ui.Attendi(m_settings.TempoAttesaMs);
    mostraStato();
    if (risultato != 0)
        return;
    try {
        // After a successful retry the nested Apri has already enabled the device and hidden the
        // window; imposta still returns false here, so neither is done twice.
        if (imposta()) {
            m_ecr.SetDeviceEnabled(true);
            m_ui.Nascondi();
        }
    } catch (const std::exception &e) {
        // The window stays on screen with the register's state.
        qWarning("RegistratoreCassa.Apri: %s", e.what());
    }
}

bool RegistratoreCassa::imposta()
{
    try {
        m_ecr.SetEcrCapability(m_settings.ParamImpostazione);
        m_ui.Attendi(m_settings.TempoAttesaMs);
        mostraStato();
        // The capability step may leave the control busy; that is cleared before the command is
        // sent.
        cancellaOccupato();
        m_ecr.SendCommand(m_settings.ParamImpostazione);
        m_ui.Attendi(m_settings.TempoAttesaMs);
        mostraStato();
        // The result is read after the pause. A non-zero one is thrown so that it takes the same
        // close-and-retry path as an exception from the control.
        if (m_ecr.ResultCode() != 0)
            throw ErroreCassa(kImpossibileAbilitare);
        return true;
    } catch (const std::exception &e) {
        qWarning("RegistratoreCassa.Imposta: %s", e.what());
        m_ecr.Close();
        // Each Yes nests another Apri and imposta inside this one, after the register has been
        // closed.
        if (m_ui.ChiediRitenta(kRitentare))
            Apri();
        return false;
    }
}

void RegistratoreCassa::Chiudi()
{
    m_ecr.Close();
}

void RegistratoreCassa::OnDataRequestEvent(QString &data)
{
    // Skips the first character: a request starting "=PPR" gives "PPR".
    const QString richiesta = data.mid(1, 3);
    const int n = DigitsToInt(data);
    if (n == -1)
        return;
    const QString s = QString::number(n);
    try {
        // data is replaced once the whole reply is built, so after a failed look-up it still holds
        // the request, which the message below quotes. Other kinds of request leave it as it came.
        if (richiesta == QLatin1String("PPR"))
            data = rispostaProdotto(s);
        else if (richiesta == QLatin1String("PCL"))
            data = rispostaCliente(s);
    } catch (const std::exception &e) {
        // Left unanswered: the register must not take an empty text for the name. The
        // cashier learns why the register waits in vain.
        qWarning("RegistratoreCassa.OnDataRequestEvent: %s: %s", qUtf8Printable(data), e.what());
        m_ui.Messaggio(QStringLiteral("Il registratore di cassa ha chiesto una descrizione che "
                                      "non si è potuta leggere (richiesta %1): resta senza "
                                      "risposta.\nDettaglio: %2")
                           .arg(data, QString::fromUtf8(e.what())));
    }
}

QString RegistratoreCassa::rispostaProdotto(const QString &s)
{
    // One type digit, then five digits of code: "101999" is type 1, code 1999.
    const int codice = numero(s, 2, 5);
    QString descrizione;
    switch (tipo(s, 1)) {
    case 1:
        descrizione = m_lookups.DescrizioneArticolo(codice);
        // The article for unpaid sales may have no row of its own; it then gets this fixed text.
        if (descrizione.isEmpty() && codice == m_settings.ArtNonPagato)
            descrizione = QStringLiteral("NON PAGATO");
        break;
    case 2:
        // Code 0 stands for no variant: the reply goes out with an empty description and no
        // look-up.
        if (codice != 0)
            descrizione = m_lookups.DescrizioneVariante(codice);
        break;
    default:
        return {};
    }
    return QStringLiteral("=PPR\\C# ") + s + QStringLiteral("\\DE ") + descrizione;
}

QString RegistratoreCassa::rispostaCliente(const QString &s)
{
    const QString inizio = QStringLiteral("=PCL\\C# ") + s;
    switch (tipo(s, 9)) {
    case 1:
        // The badge number sits in digits 6 to 9, so "100000042" is badge 42; for types 2 and 3
        // the customer code is in digits 2 to 5, so "20123" is customer 123.
        return inizio + QStringLiteral("\\CS  ") + testoBadge(numero(s, 6, 4));
    case 2:
    case 3:
        return inizio + QStringLiteral("\\CS  ") + m_lookups.RagioneSocialeCliente(numero(s, 2, 4));
    default:
        return inizio + QStringLiteral("\\CS   ");
    }
}

// The badge customer's name in 24 columns, "/" and the badge number from column 25.
QString RegistratoreCassa::testoBadge(int badge)
{
    const QString nome = m_lookups.RagioneSocialeCliente(m_lookups.ClienteBadge(badge));
    // Cutting and padding to exactly 24 keeps the "/" in column 25 whatever the length of the
    // name.
    QString riga = nome.left(24).leftJustified(24, QLatin1Char(' '));
    PlaceText(riga, QStringLiteral("/") + QString::number(badge), 25, 0, QLatin1Char(' '));
    return riga;
}

void RegistratoreCassa::OnDataEvent(const QString &)
{
    // The data itself is not used; the event serves to release a busy control.
    cancellaOccupato();
}

void RegistratoreCassa::OnErrorEvent(int resultCode, int errorLocus)
{
    m_ui.Messaggio(QStringLiteral("Ecr error : %1 in %2").arg(resultCode).arg(errorLocus));
}
