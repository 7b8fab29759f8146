#pragma once

#include "TDataForm.h"

#include <QList>
#include <QPair>
#include <QString>

class Database;
class Dataset;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class TDeskPrompter;

// "Ticket": the meal tickets that pay a sale or a deposit, per issuer up to four face values
// with the number of each; on OK at most four (issuer, face value, count) slots and their
// total IMPTICKET go into the record given (left in edit, not posted).
class TWnTicketSelf : public TDataForm {
    Q_OBJECT
public:
    struct Coppia {
        int ditta = 0;
        double valore = 0;
        int numero = 0;
    };
    static constexpr int MaxSlot = 4;

    // The slots written into the record: the pairs with a face value or a count, in order.
    // False (the record untouched) when they are more than four: no ticket is dropped.
    static bool ScriviSlot(Dataset &record, const QList<Coppia> &coppie);

    TWnTicketSelf(Database &db, Dataset &record, bool mostraImporto, TDeskPrompter *prompter,
        QWidget *parent = nullptr);
    static int ShowTicketSelf(Database &db, Dataset &record, bool mostraImporto,
        TDeskPrompter *prompter, QWidget *parent = nullptr);

    // The pairs typed, issuer rows from the top and pairs from the left.
    QList<Coppia> Coppie() const;
    void Totali();
    void Conferma();

    QLabel *PnImporto;
    QTableWidget *SG;
    QPushButton *BbOk, *BitBtn1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The builders of the constructor: the issuers' grid, the record's slots in it, the buttons.
    void creaGriglia(const QList<QPair<int, QString>> &ditte);
    void caricaSlot();
    QHBoxLayout *creaBottoni();

    Dataset &m_record;
    int m_ditte = 0;
};
