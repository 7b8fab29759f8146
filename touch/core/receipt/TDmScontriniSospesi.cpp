/*
 * Tracks the fiscal receipts still to be printed in two places besides the Venditat table: the map
 * m_sospesi and a text list on disk, which holds the job names. Carica comes first, as it reads
 * the last name time and fills the map from the table. Later changes to the map are written to the
 * list at once, and a receipt leaves both when its sale is marked printed or is removed.
 */
#include "TDmScontriniSospesi.h"

#include "AuditStamp.h"
#include "Database.h"
#include "FiscalExchange.h"
#include "OperationError.h"
#include "SystemClock.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>

namespace {

// The time of a job file's name.
const char *const kOraNomeJob = "yyyyMMddHHmmsszzz";

} // namespace

TDmScontriniSospesi::TDmScontriniSospesi(Database &cuvo, int cassa, const QString &cartella)
    : m_cuvo(cuvo)
    , m_cassa(cassa)
    , m_cartella(cartella.endsWith(QLatin1Char('/')) ? cartella : cartella + QLatin1Char('/'))
{
}

QString TDmScontriniSospesi::FileElenco() const
{
    return m_cartella + QStringLiteral("ScontriniSospesi.txt");
}

void TDmScontriniSospesi::leggiElenco()
{
    bool ok = false;
    const QString testo = QString::fromUtf8(FiscalExchange::readFile(FileElenco(), &ok));
    // A list that cannot be read is no error here: Carica still finds the pending receipts in the
    // table, just without names.
    if (!ok)
        return;
    const QStringList righe = testo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &riga : righe) {
        if (riga.startsWith(QStringLiteral("ULTIMO "))) {
            m_ultimo = QDateTime::fromString(riga.mid(7).trimmed(), QLatin1String(kOraNomeJob));
            continue;
        }
        // A line is number;name, so "12;" is receipt 12 with no name yet. Without a ';' sep is -1
        // and the line is dropped, as is one whose number is not above 0.
        const qsizetype sep = riga.indexOf(QLatin1Char(';'));
        bool numeroOk = false;
        const int numero = riga.left(sep).toInt(&numeroOk);
        if (sep > 0 && numeroOk && numero > 0)
            m_sospesi.insert(numero, riga.mid(sep + 1).trimmed());
    }
}

void TDmScontriniSospesi::scriviElenco() const
{
    QString testo;
    if (m_ultimo.isValid())
        testo += QStringLiteral("ULTIMO ") + m_ultimo.toString(QLatin1String(kOraNomeJob))
            + QLatin1Char('\n');
    for (auto it = m_sospesi.cbegin(); it != m_sospesi.cend(); ++it)
        testo += QString::number(it.key()) + QLatin1Char(';') + it.value() + QLatin1Char('\n');
    if (!QDir().mkpath(m_cartella) || !FiscalExchange::writeFile(FileElenco(), testo.toUtf8()))
        throw OperationError(
            QStringLiteral("Impossibile scrivere l'elenco degli scontrini fiscali da stampare %1")
                .arg(QDir::toNativeSeparators(FileElenco())));
}

void TDmScontriniSospesi::Carica()
{
    m_sospesi.clear();
    leggiElenco();
    // The table decides what is pending, the list only lends the names: with 5 and 7 listed but 7
    // and 9 unprinted, 7 keeps its name, 9 enters with an empty one and 5 goes.
    const QMap<int, QString> nomi = m_sospesi;
    m_sospesi.clear();
    QSqlQuery q
        = m_cuvo.exec(QStringLiteral("SELECT PROGRESSIVO FROM Venditat WHERE CASSA = :C AND "
                                     "FRAZIONAMENTO = 1 AND TIPODOCUMENTO = 'SC' AND "
                                     "DOCUMENTOSTAMPATO = 'N' ORDER BY PROGRESSIVO"),
            {{QStringLiteral("C"), m_cassa}});
    while (q.next()) {
        const int numero = q.value(QStringLiteral("PROGRESSIVO")).toInt();
        m_sospesi.insert(numero, nomi.value(numero));
    }
    // Entries of receipts printed since (the kill came between the mark and the list) go.
    if (nomi != m_sospesi)
        scriviElenco();
}

void TDmScontriniSospesi::Aggiungi(int numero)
{
    const QString nome = m_sospesi.value(numero);
    if (!nome.isEmpty()) {
        // Printed already, the printer knows the name; otherwise the file holds the
        // sale as it was before and is made again.
        QFile::remove(m_cartella + nome);
        return;
    }
    if (m_sospesi.contains(numero))
        return;
    m_sospesi.insert(numero, QString());
    scriviElenco();
}

QString TDmScontriniSospesi::NomeJob(int numero) const
{
    const QString nome = m_sospesi.value(numero);
    return nome.isEmpty() ? QString() : m_cartella + nome;
}

QString TDmScontriniSospesi::NuovoNomeJob(int numero)
{
    QDateTime ora = SystemClock::now();
    // With the last name at 10:00:00.500 and the clock at 09:59:00.000, the search starts at
    // 10:00:00.501.
    if (m_ultimo.isValid() && ora <= m_ultimo)
        ora = m_ultimo.addMSecs(1);
    QString nome;
    // A file of that name left behind by another program is not taken over either.
    for (;; ora = ora.addMSecs(1)) {
        nome = QStringLiteral("Scontrino ") + ora.toString(QLatin1String(kOraNomeJob))
            + QStringLiteral(".xml");
        if (!QFile::exists(m_cartella + nome))
            break;
    }
    const QDateTime ultimoPrima = m_ultimo;
    const QString nomePrima = m_sospesi.value(numero);
    m_ultimo = ora;
    m_sospesi.insert(numero, nome);
    // When the list cannot be written, the last time and the earlier name are put back, so memory
    // does not run ahead of the disk.
    try {
        scriviElenco();
    } catch (...) {
        m_ultimo = ultimoPrima;
        m_sospesi.insert(numero, nomePrima);
        throw;
    }
    return m_cartella + nome;
}

int TDmScontriniSospesi::NumeroDelJob(const QString &nome) const
{
    const QString file = QFileInfo(nome).fileName();
    for (auto it = m_sospesi.cbegin(); it != m_sospesi.cend(); ++it) {
        // Unnamed receipts are passed over, or an empty nome would match the first of them. The
        // folder in nome plays no part.
        if (!it.value().isEmpty() && it.value() == file)
            return it.key();
    }
    return 0;
}

void TDmScontriniSospesi::SegnaStampato(int numero)
{
    {
        // The sale is marked and committed before the list changes. A stop in between leaves a
        // stale entry, which Carica drops; the other order could lose the job name of a sale still
        // marked 'N'.
        Transaction tx(m_cuvo);
        QVariantMap p = AuditStamp::values(AuditStamp::operatorName(&m_cuvo));
        p.insert(QStringLiteral("P"), numero);
        m_cuvo.exec(
            QStringLiteral("UPDATE Venditat SET DOCUMENTOSTAMPATO = 'S', UTENTE = :UTENTE, "
                           "DATAMODIFICA = :DATAMODIFICA, STATORECORD = :STATORECORD WHERE "
                           "PROGRESSIVO = :P AND FRAZIONAMENTO = 1 AND DOCUMENTOSTAMPATO = 'N'"),
            p);
        tx.commit();
    }
    m_cuvo.flushTable(QStringLiteral("Venditat"));
    Rimuovi(numero);
}

void TDmScontriniSospesi::Rimuovi(int numero)
{
    if (m_sospesi.remove(numero) > 0)
        scriviElenco();
}
