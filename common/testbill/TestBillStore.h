#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>

class Database;

// The test-bill copies. With [Personalizzazioni] SalvaSondeo set, the sale programs keep
// every test bill ("CP") in the test-bill database (Venditat, Venditad, M_Varianti): the
// touch program and the back office write the copy when a test bill closes, the back
// office recalls one into a new bill, and the test-bill reports read and empty them. This
// is the touch program's and the back office's `TDmSondeo`; the test-bill reports' own
// module reaches the copies through it.
//
// Failures: every read and delete that fails throws (DbError, or an OperationError that
// keeps the database's reason). A copy whose deletion fails stays whole, and the caller
// tells the operator: a copy left behind would be recalled or reported as a test bill
// that is no longer one.
class TestBillStore : public QObject {
    Q_OBJECT
public:
    // prova: the test-bill database (CUVOPROVAEURO), nullptr when it is not connected;
    // salvaSondeo: [Personalizzazioni] SalvaSondeo read at start.
    TestBillStore(Database *prova, bool salvaSondeo, QObject *parent = nullptr);
    // The same, owning the database it was given.
    TestBillStore(std::unique_ptr<Database> prova, bool salvaSondeo, QObject *parent = nullptr);
    ~TestBillStore() override;

    Database *database() const { return m_prova; }
    // The copies are kept (SalvaSondeo was set at start).
    bool Attivo() const { return m_attivo; }
    // The copies are kept and the database is connected.
    bool SaveTestBillsEnabled() const { return m_attivo && m_prova; }

    // The three tables of a copy, in the order they are deleted.
    static const QStringList &Tabelle();

    // Deletes every row of the sale (all its parts) from the three tables together. Inside
    // a transaction of the test-bill database it joins it. A failure leaves the copy
    // whole and throws an OperationError with the database's reason.
    void CancellaContoProva(int numero);

    bool EsisteContoProva(int progressivo, int frazionamento);
    // One part of a copy from one table; tabella: one of Tabelle(), anything else is
    // refused. A failure reaches the caller.
    void DeleteContoProva(const QString &tabella, int progressivo, int frazionamento);

    struct Variante {
        QVariantMap campi; // ID_VARIANTE, DESCRIZIONE, PREZZO, FL_PREZZOVARIATO
    };
    struct Riga {
        QVariantMap
            campi; // ARTICOLO, PREZZOUNITARIO, QTAORDINATA, DESCRIZIONE, FL_VARIANTIMESSAGGI
        QList<Variante> varianti;
    };
    // The lines of a copy in RIGA order, each with its variants; none when the copies
    // are not kept.
    QList<Riga> RigheContoProva(int progressivo, int frazionamento);

    // Checks that the three tables are there, reading none of them; throws DbError.
    void CheckTables();
    // Every copy, in one transaction: all or nothing. Throws DbError.
    void EmptyTestBills();

private:
    Database &prova();
    void flush();

    std::unique_ptr<Database> m_owned;
    Database *m_prova;
    bool m_attivo;
};
