/*
 * Turns a closed sale into a command file and sees it on its way to the register.
 * ScriviFileScontrino reads the sale from the database, has ReceiptLines make the lines, writes
 * them under a name that depends on the driver, and then copies the file, sends it over the serial
 * port, starts a program or waits for an answer. That wait is run by a one-second timer, helped by
 * a folder monitor, and both look beside the current file name m_nomeFile, so a new name must not
 * be taken while an answer is still due.
 */
#include "TDmScontrinoFile.h"

#include "CodePage.h"
#include "Database.h"
#include "EventWait.h"
#include "OperationError.h"
#include "QtSerialPort.h"
#include "ReceiptSettings.h"
#include "SystemClock.h"
#include "TDmTouchTables.h"
#include "TouchSaleUtils.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <cmath>
#include <stdexcept>

namespace {

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

QString percorso(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString conPunto(const QString &ext)
{
    // Settings may hold an extension with or without its dot: "ok" and ".ok" both give ".ok", and
    // an empty one stays empty instead of becoming a lone dot.
    if (ext.isEmpty() || ext.startsWith(QLatin1Char('.')))
        return ext;
    return QLatin1Char('.') + ext;
}

// Moves an existing file to the same name with the extension ".~tx".
void salvaPrecedente(const QString &nome)
{
    if (!QFileInfo::exists(nome))
        return;
    const QFileInfo fi(nome);
    const QString copia
        = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".~tx");
    // QFile::rename does not replace an existing file, so the older copy has to go first. One
    // earlier file is kept for each base name.
    QFile::remove(copia);
    QFile::rename(nome, copia);
}

SerialParity parita(const QString &p)
{
    // The first letter decides, whatever its case: "pari" and "Even" give Even, "dispari" and
    // "odd" give Odd. An empty or unknown text means no parity.
    const QString u = p.trimmed().toUpper();
    if (u.startsWith(QLatin1Char('E')) || u.startsWith(QLatin1Char('P')))
        return SerialParity::Even;
    if (u.startsWith(QLatin1Char('O')) || u.startsWith(QLatin1Char('D')))
        return SerialParity::Odd;
    if (u.startsWith(QLatin1Char('M')))
        return SerialParity::Mark;
    if (u.startsWith(QLatin1Char('S')))
        return SerialParity::Space;
    return SerialParity::None;
}

} // namespace

TDmScontrinoFile::TDmScontrinoFile(Database &cuvo, TDmTouchTables &dm,
    const ReceiptSettings &settings, ReceiptUi &ui, QObject *parent)
    : QObject(parent)
    , m_cuvo(cuvo)
    , m_dm(dm)
    , m_settings(settings)
    , m_ui(ui)
{
    Adesso = [] { return SystemClock::now(); };
    m_timerScontrino.setInterval(1000);
    connect(&m_timerScontrino, &QTimer::timeout, this, [this] { ++m_contatoreScontrino; });
    m_tmRitorno.setInterval(1000);
    connect(&m_tmRitorno, &QTimer::timeout, this, &TDmScontrinoFile::tickRitorno);
    // The monitor only shortens the wait for an answer. When the folder does not exist yet at this
    // point it is not watched, and the one-second tick of m_tmRitorno finds the answer alone.
    if (m_settings.Driver() == ReceiptDriver::AnsweredFile) {
        const QString dir = QFileInfo(percorso(m_settings.PathFile())).absolutePath();
        if (QFileInfo(dir).isDir())
            m_monitor.addPath(dir);
        connect(&m_monitor, &QFileSystemWatcher::directoryChanged, this, [this] {
            if (m_tmRitorno.isActive())
                ControllaRisposta();
        });
    }
}

TDmScontrinoFile::~TDmScontrinoFile() = default;

void TDmScontrinoFile::debug(const QString &text)
{
    // The trace is the technician's: a line it cannot write is no fault of the receipt.
    if (m_settings.DebugScrivi())
        (void)AppendToLogFile(QStringLiteral("DebugScontrini.log"),
            QLatin1Char('[') + SystemClock::now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                + QStringLiteral("][DmTouchTables]: ") + text);
}

QString TDmScontrinoFile::cartella() const
{
    return SettingFolder(m_settings.PathFile());
}

void TDmScontrinoFile::copiaInCartella(const QString &nome, const char *operazione) const
{
    const QString copia = cartella() + QFileInfo(nome).fileName();
    // QFile::copy fails when the target exists, so an older file of that name is removed
    // beforehand.
    QFile::remove(copia);
    if (!QFile::copy(nome, copia))
        throw OperationError(
            QStringLiteral("TDmScontrinoFile.%1: impossibile copiare il file in %2")
                .arg(QLatin1String(operazione), copia));
}

// A name of the current second that no earlier file took (in the folder, or in the
// folder the file is copied to): a later second when it is taken, so that two receipts
// of one second never overwrite each other.
QString TDmScontrinoFile::nomeUnico(
    const QString &dir, const QString &dirCopia, const QString &coda)
{
    QDateTime t = Adesso();
    // Steps one second ahead for each name taken: if 10:15:30 is in use, 10:15:31 is tried. The
    // search ends after 3600 steps, one hour.
    for (int i = 0; i < 3600; ++i, t = t.addSecs(1)) {
        const QString base = t.toString(QStringLiteral("yyyyMMddhhmmss"));
        const QString nome = dir + base + coda;
        // The ".~tx" name counts as taken too, because scriviFile moves an earlier file there. The
        // copy folder is looked at as well, since copiaInCartella would replace a file of the same
        // name in it.
        const bool preso = QFileInfo::exists(nome)
            || QFileInfo::exists(nome.left(nome.size() - coda.size()) + QStringLiteral(".~tx"))
            || (!dirCopia.isEmpty() && QFileInfo::exists(dirCopia + base + coda));
        if (!preso)
            return nome;
    }
    return dir + Adesso().toString(QStringLiteral("yyyyMMddhhmmss")) + coda;
}

QString TDmScontrinoFile::GetNomeFileScontrino()
{
    const ReceiptDriver driver = m_settings.Driver();
    switch (driver) {
    case ReceiptDriver::DatedFile: {
        const QString dir = cartella();
        // The identifier is passed as part of the folder text, so it ends up in front of the time
        // in the file name.
        m_nomeFile = nomeUnico(dir + m_settings.IdentificativoScontrino(), {},
            conPunto(m_settings.EstensioneFileScontrino()));
        break;
    }
    case ReceiptDriver::TempFile:
    case ReceiptDriver::TempFileVend:
    case ReceiptDriver::SerialRegister:
    case ReceiptDriver::TempFileVendDept: {
        const QString dir = cartella();
        QDir().mkpath(dir + QStringLiteral("Temp"));
        // These files are made in the Temp subfolder. The serial register reads its file from
        // there and nothing is copied, so it has no second folder to check; for the others the
        // name must also be free in the main folder.
        m_nomeFile = nomeUnico(dir + QStringLiteral("Temp/"),
            driver == ReceiptDriver::SerialRegister ? QString() : dir,
            QLatin1Char('.') + m_settings.COM());
        break;
    }
    default:
        // The remaining drivers use one fixed path, so each receipt takes the place of the
        // previous file, which scriviFile moves aside.
        m_nomeFile = percorso(m_settings.PathFile());
    }
    return m_nomeFile;
}

void TDmScontrinoFile::scriviFile(const QString &nome, const QStringList &righe)
{
    salvaPrecedente(nome);
    QFile f(nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw OperationError(QStringLiteral(
            "TDmScontrinoFile.ScriviFileScontrino: impossibile scrivere il file %1: %2")
                                 .arg(nome, f.errorString()));
    QByteArray bytes;
    for (const QString &r : righe)
        bytes += CodePage::toSingleByte(r) + "\r\n";
    // The flush belongs to the check: buffered bytes may fail only when they reach the disk, and
    // close() would not report that to the caller.
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw OperationError(QStringLiteral(
            "TDmScontrinoFile.ScriviFileScontrino: errore di scrittura del file %1: %2")
                                 .arg(nome, f.errorString()));
    f.close();
}

bool TDmScontrinoFile::LeggiVendita(int numero, ReceiptSale &v, bool tavoloForzato)
{
    ClientiVendita clienti;
    // The header has to be read first: it resets v and fills the table number and the amounts that
    // nomiTavolo and rigaBuono work from. leggiParametri in turn comes before leggiCliente, which
    // needs the value it returns. When the sale is missing, v is left as it was.
    if (!leggiTestata(numero, v, clienti))
        return false;
    nomiTavolo(v, tavoloForzato);
    const QString convenzionato = leggiParametri(v);
    rigaBuono(v);
    leggiRighe(numero, v);
    leggiCliente(v, clienti, convenzionato);
    if (m_settings.GestionePunti() && clienti.badge != 0
        && m_dm.GetRappPuntiEuro(clienti.badge) > 0) {
        v.punti = true;
        if (GetPuntiChiusura)
            GetPuntiChiusura(v.saldoPuntiPrecedente, v.puntiGuadagnati, v.puntiSpesi);
    }
    return true;
}

bool TDmScontrinoFile::leggiTestata(int numero, ReceiptSale &v, ClientiVendita &clienti)
{
    QSqlQuery t = m_cuvo.exec(
        s("SELECT NTAVOLO, IMPBADGE, IMPTICKET, IMPBUONO, IMPORTONETTO, IMPCARTACREDITO, "
          "IMPCONTANTI, IMPEURO, RESTO, IMPORTOSCONTATO, MAGGIORAZIONEIMP, MAGGIORAZIONEPERC, "
          "CLIENTEBUONO, CLIENTEBADGE, CLIENTEINTESTA, NUMEROBADGE FROM Venditat "
          "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1"),
        {{s("P"), numero}});
    if (!t.next())
        return false;
    // Read by column name: the amounts must not shift if the column list changes.
    const auto d = [&t](const char *colonna) { return t.value(s(colonna)).toDouble(); };
    const auto n = [&t](const char *colonna) { return t.value(s(colonna)).toInt(); };
    // Clears what an earlier sale left in v; leggiRighe appends its rows and relies on starting
    // from an empty list.
    v = ReceiptSale {};
    v.progressivo = numero;
    v.nTavolo = n("NTAVOLO");
    v.impBadge = d("IMPBADGE");
    v.impTicket = d("IMPTICKET");
    v.impBuono = d("IMPBUONO");
    v.importoNetto = d("IMPORTONETTO");
    v.impCartaCredito = d("IMPCARTACREDITO");
    v.impContanti = d("IMPCONTANTI");
    v.impEuro = d("IMPEURO");
    v.resto = d("RESTO");
    v.importoScontato = d("IMPORTOSCONTATO");
    v.maggiorazioneImp = d("MAGGIORAZIONEIMP");
    v.maggiorazionePerc = d("MAGGIORAZIONEPERC");
    clienti.buono = n("CLIENTEBUONO");
    clienti.badge = n("CLIENTEBADGE");
    clienti.intesta = n("CLIENTEINTESTA");
    clienti.numeroBadge = n("NUMEROBADGE");
    return true;
}

void TDmScontrinoFile::nomiTavolo(ReceiptSale &v, bool tavoloForzato)
{
    // A forced table is asked for only when the caller allows it, the sale has no table, the
    // setting is on and the hook is set. v.nTavolo stays 0, so the block below does not fill
    // nomeTavolo as well. Callers that just want to read the sale pass false, or the hook is
    // called again.
    if (tavoloForzato && v.nTavolo == 0 && m_settings.ForzaTavolo() && GetNumeroTavoloForzato) {
        const int forzato = GetNumeroTavoloForzato();
        if (SetTavoloChiusura)
            SetTavoloChiusura(forzato);
        m_dm.GetNomeTavolo(forzato, v.nomeTavoloForzato);
    }
    if (m_settings.StampaNrTavolo() && v.nTavolo >= 1)
        m_dm.GetNomeTavolo(v.nTavolo, v.nomeTavolo);
    v.stampaProgressivo = m_settings.StampaProgressivo();
}

QString TDmScontrinoFile::leggiParametri(ReceiptSale &v)
{
    QSqlQuery c = m_cuvo.exec(s("SELECT RAPPCONVENZIONATO, DD_ULTIMA_RIGA_DOC, CONVLIREEURO, "
                                "FL_STAMPA_ELEM_NO_PREZ FROM Cliente WHERE ID = 1"));
    // Without the parameter row the fields keep the defaults given by leggiTestata, and the
    // returned text is empty.
    if (!c.next())
        return {};
    v.stampaSenzaPrezzo = c.value(s("FL_STAMPA_ELEM_NO_PREZ")).toString() == QLatin1String("S");
    v.ultimaRiga = c.value(s("DD_ULTIMA_RIGA_DOC")).toString();
    v.convLireEuro = c.value(s("CONVLIREEURO")).toDouble();
    return c.value(s("RAPPCONVENZIONATO")).toString();
}

// Badge and meal tickets beyond the net: the voucher article's line.
void TDmScontrinoFile::rigaBuono(ReceiptSale &v)
{
    const int articoloBuono = m_settings.ArticoloBuono();
    // With 10.00 on the badge, 5.00 in tickets and a net of 12.00, the voucher line gets 3.00. The
    // net counts by its size, so -12.00 gives the same. Nothing is added when the result is 0 or
    // less, or when no voucher article is set.
    const double buono = v.impBadge + v.impTicket - std::fabs(v.importoNetto);
    if (articoloBuono != 0 && buono > 0) {
        v.descrizioneBuono = m_dm.GetDescrizioneArticolo(articoloBuono);
        v.importoBuonoArticolo = buono;
        v.repartoBuono = std::max(1, m_dm.GetRepartoArticolo(articoloBuono));
    }
}

void TDmScontrinoFile::leggiRighe(int numero, ReceiptSale &v)
{
    QSqlQuery r = m_cuvo.exec(
        s("SELECT RIGA, ARTICOLO, DESCRIZIONE, PREZZOUNITARIO, QTAORDINATA FROM Venditad "
          "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1 ORDER BY RIGA"),
        {{s("P"), numero}});
    QList<int> numeriRiga;
    while (r.next()) {
        ReceiptRow row;
        numeriRiga << r.value(s("RIGA")).toInt();
        row.reparto = m_dm.GetRepartoArticolo(r.value(s("ARTICOLO")).toInt());
        row.descrizione = r.value(s("DESCRIZIONE")).toString();
        row.prezzoUnitario = r.value(s("PREZZOUNITARIO")).toDouble();
        row.qtaOrdinata = r.value(s("QTAORDINATA")).toDouble();
        v.righe << row;
    }
    QSqlQuery va = m_cuvo.exec(s("SELECT RIGA, ID_VARIANTE, DESCRIZIONE, PREZZO FROM M_Varianti "
                                 "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1 AND PREZZO <> 0 "
                                 "ORDER BY RIGA, ID_VARIANTE"),
        {{s("P"), numero}});
    while (va.next()) {
        const qsizetype i = numeriRiga.indexOf(va.value(s("RIGA")).toInt());
        if (i < 0)
            continue;
        v.righe[i].varianti << ReceiptVariant {va.value(s("DESCRIZIONE")).toString(),
            va.value(s("PREZZO")).toDouble(),
            m_dm.GetRepartoVariante(va.value(s("ID_VARIANTE")).toInt())};
    }
}

// The customer of the voucher or the badge, else the one the document is made out to.
void TDmScontrinoFile::leggiCliente(
    ReceiptSale &v, const ClientiVendita &clienti, const QString &convenzionato)
{
    // The voucher's customer wins over the badge's. The badge fields further down are therefore
    // filled only when there is no voucher customer, even if the sale also names a badge.
    const int cliente = clienti.buono != 0 ? clienti.buono : clienti.badge;
    ReceiptCustomer &cu = v.cliente;
    QString indirizzo;
    if (cliente != 0) {
        cu.tipo = ReceiptCustomer::Tipo::BuonoOBadge;
        m_dm.GetIntestazioneCliente(cu.nome, indirizzo, cliente, cu.credito, cu.codiceFiscale);
        const bool badge = clienti.buono == 0;
        const int numeroBadge = clienti.numeroBadge;
        // The invoice note goes first: a badge customer whose relation equals RAPPCONVENZIONATO
        // gets it even with credit left. The credit note is for badge customers with a credit
        // above 0.
        if (m_dm.GetRapportoCliente(cliente) == convenzionato)
            cu.nota = ReceiptCustomer::Nota::Fattura;
        else if (badge && cu.credito > 0)
            cu.nota = ReceiptCustomer::Nota::Credito;
        if (badge) {
            cu.rapportoBadge = m_dm.GetRapportoCliente(cliente);
            cu.numeroBadge = numeroBadge;
        }
        if (badge && numeroBadge != 0) {
            cu.testoBadge = QStringLiteral("Badge nr. ") + QString::number(numeroBadge);
            const QString nome = m_dm.GetNomeBadge(numeroBadge);
            cu.nomeBadge = nome;
            if (!nome.isEmpty())
                cu.testoBadge += QStringLiteral(" - ") + nome;
        }
    } else if (clienti.intesta != 0) {
        cu.tipo = ReceiptCustomer::Tipo::Intestatario;
        m_dm.GetIntestazioneCliente(
            cu.nome, indirizzo, clienti.intesta, cu.credito, cu.codiceFiscale);
    }
}

QString TDmScontrinoFile::TipoDocumento(int numero)
{
    QSqlQuery q = m_cuvo.exec(
        s("SELECT TIPODOCUMENTO FROM Venditat WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 1"),
        {{s("P"), numero}});
    return q.next() ? q.value(QStringLiteral("TIPODOCUMENTO")).toString() : QString();
}

void TDmScontrinoFile::ScriviFileScontrino(int numero)
{
    // A wait still running for the previous receipt ends here, even if the sale then turns out to
    // be missing; otherwise its time-out could ask for a reprint during this one.
    m_scaduto = false;
    m_tmRitorno.stop();
    ReceiptSale vendita;
    if (!LeggiVendita(numero, vendita))
        return;
    const ReceiptDriver driver = m_settings.Driver();
    const QString nome = GetNomeFileScontrino();
    if (driver == ReceiptDriver::AnsweredFile) {
        // Answers of an earlier receipt do not answer this one.
        const QFileInfo fi(nome);
        // Done before the command file is written: the register may answer as soon as it sees the
        // file, and a later removal could delete that new answer.
        const QString base = fi.path() + QLatin1Char('/') + fi.completeBaseName();
        QFile::remove(base + conPunto(m_settings.EstensioneFileOk()));
        QFile::remove(base + conPunto(m_settings.EstensioneFileErr()));
    }
    const ReceiptCommandFile file = ReceiptLines::RigheFileScontrino(driver, vendita);
    scriviFile(nome, file.righe);
    debug(QStringLiteral("scritto ") + nome);

    if (driver == ReceiptDriver::TempFile || driver == ReceiptDriver::TempFileVend
        || driver == ReceiptDriver::SerialRegister || driver == ReceiptDriver::TempFileVendDept) {
        // Without a sale line nothing is copied or sent, and the file in Temp is simply removed
        // below.
        if (file.rigaVendita) {
            if (driver == ReceiptDriver::SerialRegister) {
                InviaFileRegistratore(nome);
            } else {
                copiaInCartella(nome, "ScriviFileScontrino");
            }
        }
        // The file in Temp is kept only if it had a sale line and copies are wanted. When the copy
        // to the folder throws, this step is not reached and the file stays.
        if (!(file.rigaVendita && m_settings.SalvaCopia()))
            QFile::remove(nome);
        return;
    }
    passaAlProgramma(driver);
}

void TDmScontrinoFile::passaAlProgramma(ReceiptDriver driver)
{
    const QString programma = percorso(m_settings.PathPrgStampa());
    if (driver == ReceiptDriver::File) {
        if (!programma.isEmpty() && QFileInfo::exists(programma)) {
            // splitCommand respects quotes, so a parameter with spaces can be set in one piece.
            // The command file's path is added as the last argument.
            QStringList args = QProcess::splitCommand(m_settings.ParametriStampa());
            args << percorso(m_settings.PathFile());
            m_ui.StartProgram(programma, args, false);
        }
    } else if (driver == ReceiptDriver::AnsweredFile) {
        iniziaAttesa();
    } else if (driver == ReceiptDriver::DatedFile) {
        // The program is started only when its window is not open already, so a running one is
        // left to go on. Its single argument carries the port settings and no file name, for
        // example "1:9600,N,8,1:50:10".
        if (!programma.isEmpty() && QFileInfo::exists(programma)
            && !m_ui.IsWindowOpen(m_settings.NameDriverCassaMed())) {
            const QString param = QStringLiteral("%1:%2,%3,%4,%5:%6:%7")
                                      .arg(m_settings.COM())
                                      .arg(m_settings.BitPerSecondo())
                                      .arg(m_settings.Parita())
                                      .arg(m_settings.BitDiDati())
                                      .arg(m_settings.BitDiStop())
                                      .arg(m_settings.IntFile())
                                      .arg(m_settings.TimeOut());
            m_ui.StartProgram(programma, {param}, true);
        }
    }
}

void TDmScontrinoFile::ApriCassettoFile()
{
    const ReceiptDriver driver = m_settings.Driver();
    // Also changes the current file name, as for a receipt, but starts no program and no wait for
    // an answer.
    const QString nome = GetNomeFileScontrino();
    scriviFile(nome, {QStringLiteral("APCAS:")});
    if (driver == ReceiptDriver::TempFileVend || driver == ReceiptDriver::TempFileVendDept) {
        copiaInCartella(nome, "ApriCassettoFile");
        if (!m_settings.SalvaCopia())
            QFile::remove(nome);
    }
}

bool TDmScontrinoFile::ApriComScontrino()
{
    const QString com = m_settings.COM().trimmed();
    if (com.isEmpty())
        return false;
    bool ok = false;
    // A plain number selects the port; a text that does not convert gives port 1.
    int numero = com.toInt(&ok);
    if (!ok)
        numero = 1;
    // A port left open by an earlier receipt is closed, so that the settings below take effect on
    // a fresh opening. The port object itself is made once and used again.
    if (m_porta && m_porta->isOpen())
        m_porta->close();
    if (!m_porta)
        m_porta = CreaPorta ? CreaPorta() : std::make_unique<QtSerialPort>();
    SerialSettings ss;
    ss.deviceName = m_settings.DispositivoCom(numero);
    ss.baudRate = m_settings.BitPerSecondo();
    ss.dataBits = m_settings.BitDiDati();
    ss.parity = parita(m_settings.Parita());
    m_porta->setSettings(ss);
    if (!m_porta->open()) {
        m_ui.ShowMessage(
            TouchMessageKind::Errore, QStringLiteral("errore nell'apertura della com scontrino"));
        return false;
    }
    return true;
}

void TDmScontrinoFile::InviaFileRegistratore(const QString &file)
{
    // The port stays open after the file is sent, so the next receipt normally skips this opening.
    if (!m_porta || !m_porta->isOpen()) {
        if (!ApriComScontrino())
            return;
    }
    debug(QStringLiteral("dopo apertura comm in stampa"));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        debug(QStringLiteral("eccezione in stampa scontrino"));
        return;
    }
    const int intervallo = m_settings.IntFile();
    while (!f.atEnd()) {
        QByteArray riga = f.readLine();
        // The CR and LF written by scriviFile are stripped, so the port's write gets the bare text
        // of the line.
        while (riga.endsWith('\n') || riga.endsWith('\r'))
            riga.chop(1);
        if (!m_porta->write(riga)) {
            debug(QStringLiteral("eccezione in stampa scontrino"));
            break;
        }
        // Pauses this many milliseconds after each line. The sleep blocks the thread, so no timers
        // or events are served meanwhile.
        if (intervallo >= 1)
            QThread::msleep(static_cast<unsigned long>(intervallo));
    }
    f.close();
}

void TDmScontrinoFile::AttendiIntervalloMinimo()
{
    const int minimo = m_settings.IntervalloMinimoStampa();
    // There is nothing to wait for before the first receipt, as RiavviaIntervalloMinimo starts the
    // timer. With a minimum of 5 and a call 2 seconds after a receipt, the wait lasts until the
    // fifth tick, about 3 seconds more. The limit of 6000 ms leaves a second to spare for a late
    // tick.
    if (m_settings.Driver() != ReceiptDriver::File || !m_timerScontrino.isActive() || minimo <= 0)
        return;
    // The interval's timer counts the seconds: it is served, a touch is not.
    EventWait::until(
        [this, minimo] { return !m_timerScontrino.isActive() || m_contatoreScontrino >= minimo; },
        minimo * 1000 + 1000, 50);
}

void TDmScontrinoFile::RiavviaIntervalloMinimo()
{
    if (m_settings.Driver() != ReceiptDriver::File)
        return;
    m_contatoreScontrino = 0;
    // Starting a running QTimer restarts its current second too, so the count begins from this
    // receipt.
    m_timerScontrino.start();
}

void TDmScontrinoFile::iniziaAttesa()
{
    m_contatoreRitorno = 0;
    m_scaduto = false;
    m_tmRitorno.start();
}

void TDmScontrinoFile::tickRitorno()
{
    // The answer is looked for before the second is counted, so one that arrives during the last
    // second still counts. ControllaRisposta stops the timer when it finds an answer, which ends
    // this tick.
    ControllaRisposta();
    if (!m_tmRitorno.isActive())
        return;
    ++m_contatoreRitorno;
    // With a setting of 10, the tenth tick without an answer ends the wait; with 0 the first one
    // does.
    if (m_contatoreRitorno < m_settings.SecondiAttesaStampa())
        return;
    // The timer stops before the box is shown, or ticks served while it is open could bring up
    // further boxes. The reprint comes last because it may start a new wait, which must not be
    // stopped from here.
    m_tmRitorno.stop();
    m_scaduto = true;
    m_ui.ShowMessage(TouchMessageKind::Errore,
        QStringLiteral("ATTENZIONE!!! Verificare il settaggio e collegamento del registratore di "
                       "cassa. Premere OK per "
                       "ristampare"));
    if (RistampaScontrino)
        RistampaScontrino();
}

void TDmScontrinoFile::ControllaRisposta()
{
    if (!m_tmRitorno.isActive())
        return;
    const QFileInfo fi(m_nomeFile);
    // The answers share the command file's folder and base name: for "scontrino.txt" and the
    // extension "ok", the file looked for is "scontrino.ok".
    const QString base = fi.path() + QLatin1Char('/') + fi.completeBaseName();
    const QString ok = base + conPunto(m_settings.EstensioneFileOk());
    const QString err = base + conPunto(m_settings.EstensioneFileErr());
    // An empty extension switches this answer off; without the test, the base name alone would be
    // looked for. The wait stops before the file is removed, since the removal changes the watched
    // folder and calls the monitor again. If both answers exist, the good one wins.
    if (!m_settings.EstensioneFileOk().isEmpty() && QFileInfo::exists(ok)) {
        m_tmRitorno.stop();
        QFile::remove(ok);
        return;
    }
    if (!m_settings.EstensioneFileErr().isEmpty() && QFileInfo::exists(err)) {
        // A refused receipt ends the wait without setting m_scaduto, which stands for a missing
        // answer. The file is removed before the reprint so that it cannot be taken as the answer
        // to the new attempt.
        m_tmRitorno.stop();
        QFile::remove(err);
        m_ui.ShowMessage(TouchMessageKind::Errore,
            QStringLiteral("ATTENZIONE!!! Scontrino annullato. Controllare il registratore di "
                           "cassa e premere OK per "
                           "ristampare"));
        if (RistampaScontrino)
            RistampaScontrino();
    }
}
