#pragma once

#include <QDateTime>
#include <QList>
#include <optional>

class Database;

// One open document of a customer buying on account: a closed sale charged to the
// customer's badge and not yet settled.
struct CreditoRow {
    int PROGRESSIVO = 0;
    int FRAZIONAMENTO = 0;
    QDateTime DATAINSERIMENTO;
    QString TIPODOCUMENTO;
    double IMPORTO = 0; // IMPBADGE
    int CLIENTE = 0;
    int BADGE = 0;
    bool DA_CHIUDERE = false;
    double IMPSCALATO() const { return DA_CHIUDERE ? IMPORTO : 0; }
};

// The credits settlement: the open documents of a customer, the ticking of the oldest
// ones a payment covers, the remainder (a deposit on account or a discount) and the
// registration of the settlement.
class TDmCrediti {
public:
    enum class Resto { Acconto, Sconto };

    struct Saldo {
        double totale = 0; // I: every open document
        double scalato = 0; // T: the ticked ones
        Resto tipo = Resto::Acconto;
        double resto = 0; // R, in cents
        double daSaldare = 0; // what stays due, never below 0
    };

    struct Versamento {
        int cliente = 0;
        int carta = 0; // credit-card kind, 0: none
        QDate data;
        Resto tipo = Resto::Acconto;
        double resto = 0; // X
        double importo = 0; // V
    };

    explicit TDmCrediti(Database &db);

    // The customer's deposit (ACCONTO), none when the customer does not exist.
    std::optional<double> CaricaCliente(int cliente) const;
    // The customer's open documents, oldest first.
    QList<CreditoRow> DocumentiAperti(int cliente) const;

    // Ticks the longest run of oldest documents whose total does not exceed the
    // available amount; ticks already set stay set.
    static void SpuntaDocumentiVecchi(QList<CreditoRow> &rows, double disponibile);
    static Saldo CalcolaSaldo(const QList<CreditoRow> &rows, double disponibile);

    // In one transaction: the ticked documents closed on the payment's date, the
    // payment added to the customer's payment row of that day, the customer's deposit
    // and prepaid balance updated. Returns the amount of the documents closed. A failure
    // writes nothing and reaches the caller.
    double RegistraSaldo(const Versamento &v, const QList<CreditoRow> &rows);

private:
    void stamp(const QString &table, QString &set, QVariantMap &params) const;

    Database &m_db;
};
