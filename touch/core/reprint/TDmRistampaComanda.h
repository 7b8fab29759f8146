#pragma once

#include "PrintedSales.h"
#include "RistampaServices.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class Database;

// The reprint of closed, printed sales: the selection of the sales to list and the
// reprint of one of them with its loyalty points, on the pole display and the document
// or page printer. Reads Venditat narrowed by the selection, never the whole table.
// A failing query counts as no result ("Dati non trovati"); a failing reprint throws
// with the cause's message.
class TDmRistampaComanda : public QObject {
    Q_OBJECT
public:
    TDmRistampaComanda(Database &cuvo, const RistampaSettings &settings, RistampaOutput &output,
        RistampaUi &ui, QObject *parent = nullptr);
    Database &database() const { return m_db; }
    const RistampaSettings &Settings() const { return m_settings; }

    // Each value that is 0 (an invalid date) adds no condition; a table of -1 (a name
    // that names no table) finds nothing. False, after "Dati non trovati", when nothing
    // matches.
    bool Seleziona(int numero, int tavolo, const QDate &dataAl, const QDate &dataDal, int ultime,
        int cameriere);
    void RistampaDocumento(int numero, int frazionamento);
    void SvuotaSelezione() { m_righe.clear(); }

    const QList<RistampaRiga> &MmTtRistampaDoc() const { return m_righe; }
    // A reprint is going out.
    bool StampaInCorso() const { return m_stampa && m_output.Printing(); }

    // The loyalty figures of the sale's reprint (zero when points are not kept for its
    // customer): a customer's latest sale shows what it earned and spent and the
    // balance before it, an older one only the current balance.
    RistampaPunti CalcolaPunti(int numero, int clienteBadge, double importoNetto);
    // The table's name: ID_ALTERNATIVO, else its number.
    QString NomeTavolo(int tavolo);
    // The table named by the text (ID_ALTERNATIVO without case, else its number when
    // that table exists); 0 for an empty text, -1 for a text that names no table.
    int TavoloDaTesto(const QString &testo);
    // Whether some table has a name.
    bool TavoliConNome();

private:
    Database &m_db;
    RistampaSettings m_settings;
    RistampaOutput &m_output;
    RistampaUi &m_ui;
    QList<RistampaRiga> m_righe;
    bool m_stampa = false;
};
