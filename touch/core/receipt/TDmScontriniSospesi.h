#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

class Database;

// The fiscal receipts of this till that are registered and not printed yet: an "SC" sale
// of Venditat (FRAZIONAMENTO 1) with DOCUMENTOSTAMPATO "N". The close registers a fiscal
// receipt so; it is marked "S" only once it is confirmed: by the fiscal printer's end
// of its job (driver 8), or once its command file was handed over (other drivers).
//
// Each receipt keeps the name of the job file it was first given, written down in the
// list "ScontriniSospesi.txt" of the job folder before the job goes to the printer: a
// job handed over again (after a printer that did not answer, a kill of the till or of
// the printer) has the same name, so the printer knows it and prints it once. Names
// only grow, also with a clock set back: a name is never given to a second receipt.
// The list is rewritten whole through a temporary file, so a kill leaves the old list
// or the new one.
class TDmScontriniSospesi {
public:
    // cartella: the job folder, with its trailing '/'.
    TDmScontriniSospesi(Database &cuvo, int cassa, const QString &cartella);

    // The pending receipts from the sales, with the names of the list (at start).
    void Carica();
    // In sale order.
    QList<int> Numeri() const { return m_sospesi.keys(); }
    bool IsEmpty() const { return m_sospesi.isEmpty(); }
    bool Contiene(int numero) const { return m_sospesi.contains(numero); }
    // A receipt just registered, not printed yet. A sale registered again keeps its job
    // name, its job file is made again from the sale as it is now.
    void Aggiungi(int numero);
    // The job file of the receipt (its full path); empty when none was named yet.
    QString NomeJob(int numero) const;
    // Names the receipt's job file and writes the name down; the full path.
    QString NuovoNomeJob(int numero);
    // The receipt whose job file this is; 0 for none.
    int NumeroDelJob(const QString &nome) const;
    // The printer printed it: DOCUMENTOSTAMPATO "S", and it leaves the list.
    void SegnaStampato(int numero);
    // The sale is gone: it leaves the list.
    void Rimuovi(int numero);

    QString FileElenco() const;

private:
    void leggiElenco();
    void scriviElenco() const;

    Database &m_cuvo;
    int m_cassa;
    QString m_cartella;
    // numero -> job file name, without its folder (empty: not named yet)
    QMap<int, QString> m_sospesi;
    QDateTime m_ultimo;
};
