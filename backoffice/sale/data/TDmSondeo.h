#pragma once

#include <QList>
#include <QObject>
#include <QVariantMap>
#include <memory>

class Database;

namespace desk {

// The back office's test-bill copies: with [Personalizzazioni] SalvaSondeo set, the test
// bills are kept in the test-bill database (Venditat, Venditad, M_Varianti), where the sale
// form can recall one into a new bill.
class TDmSondeo : public QObject {
    Q_OBJECT
public:
    // prova: the test-bill database (CUVOPROVAEURO), nullptr when it is not connected;
    // salvaSondeo: [Personalizzazioni] SalvaSondeo.
    TDmSondeo(Database *prova, bool salvaSondeo, QObject *parent = nullptr);
    // The same, owning the database it was given.
    TDmSondeo(std::unique_ptr<Database> prova, bool salvaSondeo, QObject *parent = nullptr);
    ~TDmSondeo() override;

    // Test bills are kept (and the database connected).
    bool SaveTestBillsEnabled() const { return m_attivo && m_prova; }
    Database *database() const { return m_prova; }

    bool EsisteContoProva(int progressivo, int frazionamento);
    // tabella: "Venditat", "Venditad" or "M_Varianti". A failure reaches the caller.
    void DeleteContoProva(const QString &tabella, int progressivo, int frazionamento);

    struct Variante {
        QVariantMap campi; // ID_VARIANTE, DESCRIZIONE, PREZZO, FL_PREZZOVARIATO
    };
    struct Riga {
        QVariantMap
            campi; // ARTICOLO, PREZZOUNITARIO, QTAORDINATA, DESCRIZIONE, FL_VARIANTIMESSAGGI
        QList<Variante> varianti;
    };
    // The lines of a test bill in RIGA order, each with its variants.
    QList<Riga> RigheContoProva(int progressivo, int frazionamento);

private:
    std::unique_ptr<Database> m_owned;
    Database *m_prova;
    bool m_attivo;
};

} // namespace desk
