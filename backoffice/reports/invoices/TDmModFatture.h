#pragma once

#include "TDmRpFatture.h"

// The operator's own texts of the lines of voucher and badge invoices: the invoices found
// by year, number or customer, their lines with the description the invoice prints, and
// the note (BL_NOTA) that replaces it. Nothing else of the invoice is changed.
class TDmModFatture : public QObject {
    Q_OBJECT
public:
    struct Testata {
        int anno = 0;
        int numero = 0;
        QDate data;
        int cliente = 0;
        QString ragioneSociale;
    };

    explicit TDmModFatture(Database *cuvoro, QObject *parent = nullptr);

    // The "B" invoices of the year and number when both are above 0; otherwise of the
    // year, number and customer given (each when above 0). In invoice order.
    QList<Testata> Cerca(int anno, int numero, int cliente) const;
    // The lines of an invoice that its non-detailed print shows (by the grouping rule of
    // [Personalizzazioni] GruppiFatturaRicevute), with their descriptions, in key order.
    QList<FatturaRiga> Righe(int anno, int numero, int gruppi) const;
    // RAGIONESOCIALE of the customer (empty when there is none).
    QString RagioneSociale(int cliente) const;
    // BL_NOTA of a line := nota (null clears it). Throws DbError.
    void SalvaNota(const FatturaRiga &riga, const QVariant &nota);

private:
    Database *m_db;
};
