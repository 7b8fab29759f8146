#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

class Database;
class ReceiptSettings;

// The files a printed sale leaves beside its document: the bill log of every printed
// sale ([Log Conti] Path) and the export of a test bill for the hotel program
// ([Hotel] PathFileHotel).
class TDmSaleLogs : public QObject {
    Q_OBJECT
public:
    // cuvo: the closed sales; prova: the test-bill database.
    TDmSaleLogs(Database &cuvo, Database &prova, const ReceiptSettings &settings,
        QObject *parent = nullptr);

    // The bill log of the closed sale (numero, 1) of the document kind; nothing when
    // [Log Conti] Path is empty. Its name is never one an earlier sale took.
    // Throws std::runtime_error when the file cannot be written.
    void ScriviLogConto(int numero, const QString &tipoDocumento);
    QString UltimoLogConto() const { return m_ultimoLog; }
    // One record per line of the test bill (numero, 1), appended to H<numero>.<ext>.
    // Throws std::runtime_error "Impossibile creare " + folder, or on a file error.
    void EsportaProvaHotel(int numero);

    // One line of the bill log.
    static QString RigaLogConto(int cassa, const QDate &data, const QString &tipoDocumento,
        int articolo, double quantita, double prezzo);
    // One hotel record as the hotel program reads it: its bytes in Windows-1252, one a
    // character, so that every column stands where the layout puts it.
    static QByteArray RecordHotel(int numero, const QDate &data, int clienteAlbergo, int tavolo,
        int articolo, const QString &descrizione, double quantita, double prezzo);

    std::function<QDateTime()> Adesso;

private:
    Database &m_cuvo;
    Database &m_prova;
    const ReceiptSettings &m_settings;
    QString m_ultimoLog;
};
