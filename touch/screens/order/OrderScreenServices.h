#pragma once

#include "OrderRecords.h"
#include "TouchMessageKind.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

class DatiTavoloSource;
class MessageLogSink;
class QWidget;

// The bill screen's inputs and outputs for one opening from the order screen.
struct ContoRequest {
    TFieldsVenditat *bill = nullptr;
    bool eliminaOperazione = false; // out: delete the whole operation
    bool comandaChiusa = false; // out: the order was closed
    // out: the close was refused, handheld lines arrived for the table meanwhile
    bool righePalmari = false;
    bool *mantieniStampato = nullptr; // in/out
    bool *modificato = nullptr; // in/out
    bool *riapri = nullptr; // in/out
    int flag = 1; // in/out, preset to 1
    // The order screen's total, as the bill screen recomputes it.
    std::function<long double()> totale;
    // Lets the bill screen switch the order screen's totals recomputation.
    std::function<void(bool)> setRicalcolo;
    // The order screen's badge rule (the badge customer's discount and what the badge
    // pays) applied to the bill screen's record.
    std::function<void(TFieldsVenditat &)> ricalcolaBadge;
    int tipiDocumento = 0;
    int tavolo = 0;
    int tipoComanda = 0;
    bool comandaTavolo = false;
    int documento = 0;
    QString caption;
    QWidget *parent = nullptr;
};

// A touch search's answer: the chosen code and the element kind of the list it was
// chosen from.
struct SearchChoice {
    QString code;
    int kind = 0;
};

// The operations the order screen calls on the other screens and on the parts of the
// order module that are wired by the program. Each one left empty switches its feature
// off: the button that needs it is hidden, a value reads as 0 or "not in use".
struct OrderScreenServices {
    // Touch message box: answers mrOk ("Ok") or mrNo ("Annulla").
    std::function<ModalResult(TouchMessageKind kind, const QString &text)> message;
    // Where the touch message box logs when message is not set (nullptr: not logged).
    MessageLogSink *messageLog = nullptr;
    // The tables and bookings of the table-data dialog (not owned; nullptr: no table
    // is found).
    DatiTavoloSource *datiTavolo = nullptr;

    // ---- the rooms screen
    std::function<bool()> menuDelGiornoInUso;
    std::function<QDate()> dataMenuDelGiorno;
    std::function<int()> listino;
    std::function<void(int)> setListino;
    // Writes the price list chosen to the back-office INI ([Vendita] Listino).
    std::function<void(int)> scriviListino;

    // ---- table state and queries of the order module
    // True when covers were asked; articolo gets the cover article, coperti the answer.
    std::function<bool(int tavolo, QString &articolo, int &coperti)> chiediCoperti;
    std::function<void(
        int coperti, const QString &articolo, int &course, bool &flag, int tipoComanda)>
        aggiungiCoperti;
    std::function<void(int tavolo, int &course, bool &modified, int tipoComanda)> caricaMenuTavolo;
    std::function<void(int &articolo, QString &descrizione, const QDate &date)> getArticoloLegato;
    std::function<bool(int articolo)> isArticoloMenuGiorno;
    std::function<void(int operazione)> scriviLogComanda;
    // First and last order time of the table's open order; false when there is none.
    std::function<bool(int tavolo, QDateTime &first, QDateTime &last)> getTempiComanda;
    std::function<void(int &course, bool &modified, int tavolo, const QString &menu)>
        generaMenuCoperti;
    // Stock: description, stock and the quantity in open orders; false when the
    // article's stock is not managed.
    std::function<bool(int articolo, QString &descrizione, int &giacenza)> getGiacenzaArticolo;
    std::function<int(int articolo)> getQtaSuTavoli;
    // The last load from the warehouse; false when the stock is not managed.
    std::function<bool(
        const QString &articolo, QString &descrizione, QDateTime &data, double &quantita)>
        getDatiUltimoCarico;
    std::function<double(int articolo, const QDateTime &data)> getQtaVendutaDal;

    // ---- searches; false when cancelled
    std::function<bool(const QString &kindCode, bool categoryGroup, const QString &start,
        bool small, SearchChoice &choice)>
        cercaArticolo;
    std::function<bool(int preset, bool small, int &chosen)> cercaCameriere;
    std::function<bool(int preset, bool small, int &chosen)> cercaListino;
    std::function<bool(int &operazione)> cercaVendita;
    std::function<QString(int operatore)> nomeCameriere;

    // ---- bill, recall, export, drawer, regroup
    std::function<ModalResult(ContoRequest &)> wnContoShow;
    // The amount of the split-bill part being billed, the order's total while a split bill
    // is settled (the order module's split-bill flag).
    std::function<long double()> totaleContiDivisi;
    // A closed sale back into the order: its header into the bill, its lines into the
    // work table (course: the order's course counter).
    std::function<void(TFieldsVenditat &bill, int operazione, int &course, bool testBills)>
        richiamaOperazione;
    std::function<int(const TFieldsVenditat &)> numeroDocumento;
    // "Esp. riga": checks the current row, asks and sends it; modified set once sent.
    std::function<void(int tavolo, int operatore, bool &modified)> esportaRiga;
    // "Esp. tutto": asks what to send and sends it; modified set when the order changed.
    std::function<void(const TFieldsVenditat &bill, int tavolo, bool &modified)> esportaTutto;
    std::function<void(int cassetto)> apriCassetto;
    // "Raggruppa": merges the order's equal lines and saves it as the table's open order;
    // stato gets the table's new state.
    std::function<void(TFieldsVenditat &bill, int tavolo, QString &stato)> raggruppaESalvaComanda;

    // ---- customer pole display
    std::function<void()> displayBenvenuto;
    std::function<void(long double totale, long double contanti, long double resto)> displayTotale;
    std::function<void()> clearDisplayCliente;
};
