#pragma once

#include "RigaVenduta.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

class Database;
class TDmVendita;

// The bill types of an open order besides the normal bill, without widgets: the single
// bill ("Unico"), the personalised bill ("Personalizzato"), the divided bill ("Diviso",
// n parts of equal share) and the step-by-step bill ("Scalare", the counted quantities
// of each part), with the parts FRAZIONAMENTO 1, 2, ... beside the order header (0).
//
// No transaction stays open while the cashier prepares a bill: each step is committed at
// once, and the rows the bill may change (every row of the operation in TempVenditat,
// TempVenditad, W_Varianti and W_Messaggi) are kept in a snapshot when it starts, which
// Ripristina puts back in one short transaction. The table lock keeps other stations off
// the order meanwhile. The snapshot is also written to a file of the station before the
// first step, so that a program that ends in the middle of a bill leaves the order to be
// put back at its next start (RipristinaInterrotti).
//
// Every statement runs on the sale's second connection (the sale form's datasets), and
// a failure reaches the caller as DbError with the step's writes undone.
class TDmConteggio {
public:
    // The venue's settings of the bill types (Cliente row 1).
    struct Locale {
        int coperto = 0; // CODICECOPERTO
        int articoloBilanciamento = 0; // ARTICOLOVINOSPEC
        QString menuStandard; // MENUSTANDARD
        double maggiorazioneServizio = 0; // PC_MAGG_SERVIZIO
    };

    explicit TDmConteggio(TDmVendita &dm);

    Database &database() const { return m_db; }
    Locale LeggiLocale() const;

    // Snapshot of the operation's rows before the bill type changes them.
    void Istantanea(int progressivo);
    bool haIstantanea() const { return m_progressivo > 0; }
    // The operation as it was at the snapshot, in one transaction; the snapshot is spent.
    void Ripristina();
    // The bill was closed, parked or left open: the snapshot is dropped.
    void Scarta();
    // At the program's start: the orders of the snapshots a program of this station left
    // behind (it ended in the middle of a bill type) put back as they were, each in one
    // transaction, and their snapshots dropped. An order closed since is left as it is.
    // Gives the operations put back.
    static QList<int> RipristinaInterrotti(TDmVendita &dm);

    // The order header's (or a part's) totals for amount T with surcharge U and discount
    // D: the net after the first discount or surcharge, the cash due and the change.
    void ImpostaTotaliConto(
        int progressivo, int frazionamento, double magg, double sconto, double importo);

    // Single bill: every line counted once, at 70 % of its amount to a whole unit when
    // more than one was ordered (the cover at its price), and a balancing line of the
    // venue's article for what is left of the order's amount.
    void ContoUnico(int progressivo);
    // Personalised bill: the lines become the venue's standard menu for `coperti`
    // covers, priced so that the bill reaches `importo` (the header's amount a whole
    // price per head times the covers, with the discount or surcharge that brings it
    // back to `importo`).
    void ContoPersonalizzato(int progressivo, int coperti, double importo);
    // The menu's price: the sum of PREZZO x QN of its items.
    double PrezzoMenu(const QString &menu) const;

    // Divided bill in n parts: every line counted once at its share per bill, the header
    // marked "DI" with NUMEROCONTI n and the whole amount still to bill.
    void PreparaDiviso(int progressivo, int n);
    // The share of part k of n of an amount: the whole share rounded up, and the last
    // part what is left, so that the parts add up to the amount; when that would leave
    // the last part nothing, the cents shared out as evenly as they go. Every part of a
    // divisible amount is above 0; 0 outside 1..n.
    static double QuotaParte(double importo, int n, int k);
    // Whether an amount gives n parts of at least a cent each.
    static bool DivisibileIn(double importo, int n);
    // How the lines of an order (their amounts in cents, in order) are shared out among
    // the n parts of a divided bill whose amount is `totale` cents: the cents of each line
    // in each part (n rows of one entry per line). Each part adds up to its share
    // (QuotaParte), each line's entries to its amount, and no entry is below 0: every part
    // but the last takes each line's amount per bill to a whole unit, what misses of its
    // share or goes beyond it taken from the last lines first, and the last part what is
    // left of each line. A line of no amount (or below 0) goes whole to the first part;
    // when `totale` is not the sum of the lines, the last lines take the difference.
    static QList<QList<qint64>> RipartoDiviso(const QList<qint64> &righe, qint64 totale, int n);
    // The part header k of a divided bill, with its share as the amount.
    void NuovaParteDiviso(int progressivo, int k, int n);
    // The order's counted lines copied into part k, each at its share in the part
    // (RipartoDiviso), quantity 1; a line with nothing in the part is left out of it. Each
    // part line keeps the quantity of the order's line it stands for (QTACONTEGGIATA, its
    // part of the line's quantity) and the line's unit price (PREZZOUNITARIOTOTRIC), so that
    // the parts together count each article once.
    void CopiaParteDiviso(int progressivo, int k, int n);

    // Step-by-step bill: the header marked "SC", the part header k (amount 0).
    void AvviaScalare(int progressivo);
    void NuovaParteScalare(int progressivo, int k);
    // The part's amounts from the counted quantities and the order's remaining amount.
    void RicalcolaScalare(int progressivo, int k);
    // Some line is neither billed nor counted in full.
    bool RestaDaContare(int progressivo) const;
    // Every line counts what is left of it ("Il prossimo è l'ultimo").
    void ContaRimanente(int progressivo);
    // The counted lines (with their variants) copied into part k, and recorded as
    // billed on the order's lines.
    void CopiaParteScalare(int progressivo, int k);

    // The part's header and lines; false when it has no lines and was removed.
    bool ParteConRighe(int progressivo, int k) const;
    void EliminaParte(int progressivo, int k);
    // The highest part of the operation (0 without parts).
    int UltimaParte(int progressivo) const;

    // The step-by-step quantity rules on a line being edited, by the field that changed:
    // a counted quantity above what remains is brought back to it, an ordered quantity
    // below what is counted and billed is raised to it; the warning to show is returned
    // (empty when nothing was corrected). An article changed on a line with counted or
    // billed quantities raises EScalareQta.
    struct RigaScalare {
        double ordinata = 0, consumata = 0, conteggiata = 0;
    };
    static QString CorreggiQuantita(RigaScalare &riga, const QString &campo);

private:
    struct Riga : RigaVenduta {
        double conteggiata = 0, prezzoConto = 0, consumata = 0;
        double importo() const { return qta * prezzo; }
    };
    QList<Riga> righe(int progressivo, int frazionamento) const;
    QVariantMap testata(int progressivo, int frazionamento) const;
    void aggiornaRiga(int progressivo, int frazionamento, int riga, const QVariantMap &valori);
    void aggiornaTestata(int progressivo, int frazionamento, const QVariantMap &valori);
    void inserisciRiga(int progressivo, int frazionamento, int riga, int articolo,
        const QString &descrizione, double qta, double prezzo, double conteggiata = 0,
        double prezzoConto = 0);
    // The cents of each counted line of the order in each part of n.
    QList<QList<qint64>> riparto(const QList<Riga> &lista, int progressivo, int n) const;
    void nuovaParte(int progressivo, int k, const QString &tipoConto, double importo);

    TDmVendita &m_dm;
    Database &m_db;
    int m_progressivo = 0;
    QMap<QString, QList<QVariantMap>> m_istantanea;
};
