#pragma once

#include "TDatiStampaListatoConti.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QVariant>
#include <optional>

class Database;

// One closed sale of the bills listing, with its covers and its booking.
struct ListatoContiRow {
    int PROGRESSIVO = 0;
    int FRAZIONAMENTO = 0;
    QString TIPOCONTO;
    int CASSA = 0;
    int NTAVOLO = 0;
    // The covers of the sale's first cover line, whole; none without one. The parts of a
    // bill divided in equal parts add up to the bill's covers (CopertiVendite).
    std::optional<double> LKP_COPERTO;
    double IMPORTO = 0;
    double CLK_MAGGSCONTO = 0; // surcharge less discount
    double IMPORTONETTO = 0;
    double IMPBADGE = 0;
    double IMPBUONO = 0;
    double IMPTICKET = 0;
    double IMPCARTACREDITO = 0;
    double IMPCONTANTISENZARESTO = 0; // cash kept, change deducted
    QString TIPODOCUMENTO;
    QDateTime DATA; // document date, entry date for test bills
    int CLIENTEBADGE = 0;
    int NUMEROBADGE = 0;
    // The booking the sale came from (empty without one).
    QString NR_TICKET;
    QString DD_NOME;
    // What the bill holds beyond its covers' booked menu; none without a booking whose
    // service has a menu price.
    std::optional<double> CLK_EXTRA;
};

// The bills listing's data: the closed sales of a period, by cash desk, with the covers,
// bookings and menu prices read from the main database by the sales' numbers. Reads only.
//
// With kind "CP" and test bills saved (saveTestBills), the sales come from the test-bill
// database by their entry date (test-bill mode). A query that fails throws, with
// the database's text.
class TDmListatoConti {
public:
    // prova may be null: then the test bills are those of the main database.
    TDmListatoConti(Database &main, Database *prova, bool saveTestBills);

    // Which database the sales are read from, and so the mode.
    bool ChooseBillsDatabase(const TDatiStampaListatoConti &dati) const;
    void OpenBillsQuery(const TDatiStampaListatoConti &dati);
    bool testBillMode() const { return m_testBills; }

    const QList<ListatoContiRow> &rows() const { return m_rows; }
    // DESCRIZIONE of a cash desk (empty when missing).
    QString deskDescription(int cassa) const { return m_desks.value(cassa); }

private:
    // The listing's sales: the condition on Venditat, its bound values, and the date
    // column the period is read on.
    struct Selection {
        QString date;
        QString where;
        QVariantMap params;
    };
    Selection selection(const TDatiStampaListatoConti &dati) const;
    void readSales(Database &db, const Selection &sel, int ordinamento);
    struct Booking {
        QString ticket;
        QString nome;
        std::optional<int> servizio;
    };
    // The first booking of each sale among those whose `column` (ID or NR_OPERAZIONE)
    // is one of `keys`, by sale number.
    QHash<int, Booking> readBookingRows(const QString &column, const QList<int> &keys);
    // A sale's first cover line: its quantity and the share it stands for.
    struct CoverLine {
        QVariant qta;
        QVariant conteggiata;
    };
    void readCoversAndBookings(const Selection &sel);
    // The cover lines and bookings of sales of this database, each looked up by its key;
    // coperto: the cover article, none without one.
    void readSaleCoversAndBookings(const Selection &sel, std::optional<int> coperto,
        QHash<quint64, CoverLine> &covers, QHash<int, Booking> &bookings);
    // The same for test bills, whose numbers are looked up in slices.
    void readTestBillCoversAndBookings(std::optional<int> coperto,
        QHash<quint64, CoverLine> &covers, QHash<int, Booking> &bookings);
    // Each booked row's ticket, name and the extra over its service's menu price.
    void applyBookings(const QHash<int, Booking> &bookings);

    Database &m_main;
    Database *m_prova;
    bool m_saveTestBills;
    bool m_testBills = false;
    QList<ListatoContiRow> m_rows;
    QMap<int, QString> m_desks;
};
