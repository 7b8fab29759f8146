/*
 * Keeps one in-memory record per serial port, with a flag for each kind of printer that uses it.
 * The static functions find the ports that can be opened, and the constructor turns their names
 * into records. SetComUsata then marks a port, and conflictOf judges the combination of flags on
 * that record, both for this check and for the calculated text column. The selected port is simply
 * the table's current record, so locating or marking a port moves the selection.
 */
#include "TComList.h"

#include "EditScope.h"
#include "OperationError.h"
#include "UtilsServerText.h"
#include "WizardPrompter.h"

#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <stdexcept>

QString PrinterKindName(int kind)
{
    switch (kind) {
    case PkFiscale:
        return QStringLiteral("Fiscale (CRF)");
    case PkRicevuta:
        return QStringLiteral("Ricevuta/fattura");
    case PkContoProva:
        return QStringLiteral("Conto Prova");
    default:
        return QStringLiteral("<sconosciuta>");
    }
}

TComList::TComList(const QStringList &portNames, QObject *parent)
    : QObject(parent)
    , m_cds(std::make_unique<MemTable>())
{
    MemTable &c = *m_cds;
    c.addField(QStringLiteral("id"), FieldKind::Long);
    c.addField(QStringLiteral("nr_com"), FieldKind::Long);
    c.addField(QStringLiteral("dd_com"), FieldKind::Alpha, 6);
    c.addField(QStringLiteral("fl_crf"), FieldKind::Logical);
    c.addField(QStringLiteral("fl_ricevuta"), FieldKind::Logical);
    c.addField(QStringLiteral("fl_cp"), FieldKind::Logical);
    c.addField(QStringLiteral("fl_settore"), FieldKind::Logical);
    c.addCalculatedField(QStringLiteral("clk_conflitti"), FieldKind::Alpha, 100);
    c.addIndex(QStringLiteral("id"), QStringLiteral("id"), true, true);
    // Recomputed from the record's own flags, so the text follows each change of a mark without
    // being stored.
    c.events().onCalcFields = [](Dataset &d) {
        d.setValue(QStringLiteral("clk_conflitti"),
            conflictOf(d.fieldByName(QStringLiteral("fl_crf")).asBoolean(),
                d.fieldByName(QStringLiteral("fl_ricevuta")).asBoolean(),
                d.fieldByName(QStringLiteral("fl_cp")).asBoolean())
                .text);
    };
    c.open();
    int id = 0;
    for (const QString &name : portNames) {
        const int number = DigitsToInt(name);
        try {
            c.append();
            c.setValue(QStringLiteral("id"), ++id);
            c.setValue(QStringLiteral("nr_com"), number);
            c.setValue(QStringLiteral("dd_com"), QStringLiteral("COM%1").arg(number));
            // No printer holds a port until SetComUsata marks it.
            for (const char *flag : {"fl_crf", "fl_ricevuta", "fl_cp", "fl_settore"})
                c.setValue(QLatin1String(flag), false);
            c.post();
        } catch (const std::exception &e) {
            // The port is left out of the list; the others are offered.
            qWarning("TComList: porta %s non elencata: %s", qUtf8Printable(name), e.what());
            c.cancel();
        }
    }
    // Appending leaves the cursor on the last port; the selection starts on the first.
    c.first();
}

TComList::~TComList() = default;

QStringList TComList::ComNames(
    const QStringList &systemNames, const std::function<bool(const QString &)> &canOpen)
{
    // Anchored at both ends, so ttyUSB0 is not a COM port. The captured number counts from 0 and
    // COM names from 1: ttyS0 becomes COM1.
    static const QRegularExpression ttyS(QStringLiteral("^ttyS(\\d+)$"));
    QList<int> numbers;
    for (const QString &name : systemNames) {
        const QRegularExpressionMatch m = ttyS.match(name);
        // The name is matched first, so canOpen is never tried on a port that would be left out
        // anyway.
        if (m.hasMatch() && canOpen(name))
            numbers.append(m.captured(1).toInt() + 1);
    }
    // Sorted as numbers before the names are made; as text, COM10 would come before COM2.
    std::sort(numbers.begin(), numbers.end());
    QStringList names;
    for (int n : numbers)
        names.append(QStringLiteral("COM%1").arg(n));
    return names;
}

QStringList TComList::AvailablePorts()
{
    QStringList system;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        system.append(info.portName());
    // A port held by another program cannot be opened and is left out.
    return ComNames(system, [](const QString &name) {
        QSerialPort port(name);
        if (!port.open(QIODevice::ReadWrite))
            return false;
        // The opening was only a test; the port is released at once for whoever uses it next.
        port.close();
        return true;
    });
}

QString TComList::flagField(int kind)
{
    switch (kind) {
    case PkFiscale:
        return QStringLiteral("fl_crf");
    case PkRicevuta:
        return QStringLiteral("fl_ricevuta");
    case PkContoProva:
        return QStringLiteral("fl_cp");
    case PkSettore:
        return QStringLiteral("fl_settore");
    default:
        throw OperationError(
            QStringLiteral("Tipo stampante %1 non previsto. Errore in TFmCom.SetComUsata().")
                .arg(kind));
    }
}

int TComList::GetSelectedComNumber()
{
    // 0 stands for no selection. It cannot be mistaken for a port from ComNames, whose numbers
    // start at 1.
    return m_cds->isEmpty() ? 0 : m_cds->fieldByName(QStringLiteral("nr_com")).asInteger();
}

QString TComList::GetSelectedComName()
{
    return m_cds->isEmpty() ? QString() : m_cds->fieldByName(QStringLiteral("dd_com")).asString();
}

bool TComList::LocateCom(int number)
{
    // When the wanted port is already current, no search is made and the cursor stays put.
    if (!m_cds->isEmpty() && GetSelectedComNumber() == number)
        return true;
    return m_cds->locate(QStringLiteral("nr_com"), {number});
}

bool TComList::LocateComByName(const QString &name)
{
    const int number = DigitsToInt(name);
    return number > 0 && LocateCom(number);
}

ComConflict TComList::conflictOf(bool crf, bool ricevuta, bool cp)
{
    QStringList users;
    if (crf)
        users << PrinterKindName(PkFiscale);
    if (ricevuta)
        users << PrinterKindName(PkRicevuta);
    if (cp)
        users << PrinterKindName(PkContoProva);
    // Each printer has its own decimal digit: fiscal 1, receipt 10, Conto Prova 100. Fiscal with
    // receipt gives 11, a conflict, as does every sum in which the fiscal printer is not alone.
    // Receipt with Conto Prova gives 110, which is only a warning. A single printer, or none,
    // falls to the default. fl_settore takes no part in the sum.
    const int value = (crf ? 1 : 0) + (ricevuta ? 10 : 0) + (cp ? 100 : 0);
    switch (value) {
    case 11:
    case 101:
    case 111:
        return {QStringLiteral("Conflitto tra le seguenti stampanti: ")
                + users.join(QStringLiteral(", ")),
            1};
    case 110:
        return {QStringLiteral("Nessun conflitto se stampante ric/fatt a doppio rotolo o slip "
                               "utilizzata anche per i Conti Prova"),
            2};
    default:
        return {QStringLiteral("Nessuno"), 0};
    }
}

ComConflict TComList::CheckConflitti()
{
    if (m_cds->isEmpty())
        return {QStringLiteral("Nessuno"), 0};
    return conflictOf(m_cds->fieldByName(QStringLiteral("fl_crf")).asBoolean(),
        m_cds->fieldByName(QStringLiteral("fl_ricevuta")).asBoolean(),
        m_cds->fieldByName(QStringLiteral("fl_cp")).asBoolean());
}

void TComList::SetComUsata(int kind, int port)
{
    // Resolved first, so an unknown kind throws before any record is touched.
    const QString flag = flagField(kind);
    MemTable &c = *m_cds;
    // Port 0 frees the kind: its flag is cleared on every record that has it, and the cursor
    // returns to the first port.
    if (port == 0) {
        for (c.first(); !c.eof(); c.next()) {
            if (c.fieldByName(flag).asBoolean())
                postField(c, flag, false);
        }
        c.first();
        return;
    }
    // Besides checking that the port exists, this makes it the current record, which the mark and
    // the conflict check below both work on.
    if (!LocateCom(port))
        throw RefusedError(QStringLiteral("La porta COM%1 non esiste nel sistema oppure è "
                                          "utilizzata da una stampante di Windows. Errore "
                                          "in TFmCom.SetComUsata().")
                               .arg(port));
    // Marked before the check, because CheckConflitti reads the flags from the record and must
    // count the new printer too. Marks the kind has on other ports are not removed here; a caller
    // that moves a printer clears the kind first.
    postField(c, flag, true);
    const ComConflict conflict = CheckConflitti();
    if (conflict.code == 1)
        throw RefusedError(QStringLiteral("Stampante %1: la porta COM%2 è già utilizzata. %3")
                               .arg(PrinterKindName(kind))
                               .arg(port)
                               .arg(conflict.text));
    // A shared port is accepted; the warning is shown only when a prompter has been set.
    if (conflict.code == 2 && m_prompter)
        m_prompter->Avviso(QStringLiteral("Stampante %1: attenzione per la porta COM%2: %3")
                               .arg(PrinterKindName(kind))
                               .arg(port)
                               .arg(conflict.text));
}
