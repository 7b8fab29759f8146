#pragma once

#include <QDateTime>
#include <QList>

class Database;

// The selection of the sale header editor.
struct SelezioneVendite {
    QDateTime inizio;
    QDateTime fine;
    QString tipoDocumento; // empty: every type
    int cassa = 0; // 0: every till
    int progressivo = 0; // > 0: that operation only, the rest ignored
};

// One closed-sale header (one part of a split sale).
struct TestataVendita {
    int PROGRESSIVO = 0;
    int FRAZIONAMENTO = 0;
    int CASSA = 0;
    QDateTime DATAINSERIMENTO;
    QString TIPODOCUMENTO;
    int NUMEROFATTURA = 0;
    int NUMERORICEVUTA = 0;
    QDateTime DATAEMISSIONEDOC;
    // The receipt number for "RI", the invoice number for "FA", 0 otherwise.
    int numeroDocumento() const;
};

// Changes to the headers of closed sales: document type and number, the dates and the
// operation number, which moves every part of the sale with its lines and variants.
class TDmModVendita {
public:
    static const QString NumeroObbligatorio;
    static const QString NumeroInUso;

    explicit TDmModVendita(Database &db);

    // No filter at all (no number, type, till nor a period whose start precedes its end):
    // nullopt, the selection stays as it was.
    std::optional<QList<TestataVendita>> Seleziona(const SelezioneVendite &s) const;

    // Writes the header `modificata` of the part `originale` (its key as read), the
    // document number typed (an integer for "RI" and "FA", else refused). A new
    // operation number moves every part of the sale, its lines and its variants to it
    // in the same transaction; a number already in use is refused. Returns the header
    // as written.
    TestataVendita Salva(
        const TestataVendita &originale, TestataVendita modificata, const QString &numeroDoc);

private:
    Database &m_db;
};
