#pragma once

#include "TableStates.h"
#include "VenditaRighe.h"

#include <QList>
#include <QString>

// The rooms' tables and their open orders: a table's state from its open order, covers,
// the open-order checks, the reset of every room and the deletes of an operation's work
// rows.
class VenditaTavoli : public VenditaRighe {
public:
    VenditaTavoli(Database *db, Settings settings);

    bool TavoloInComanda(int tavolo);
    // The last open-order header of the table in key order; 0 and 0 without one.
    void GetIdOpTavolo(int tavolo, int &progressivo, int &frazionamento);
    // The operation the T_tavolo row names; -1 and -1 without the row.
    void GetOpTavolo(int tavolo, int &progressivo, int &frazionamento);
    // Marks the table from its open order: "T" when a line's article frees the table,
    // else "C", with the covers of part 0. An order without lines leaves the row as it is
    // and gives Tutti (no letter).
    TableState OccupaTavolo(int tavolo, int &coperti);
    // Frees the table: "U" for a joined table (its join fields kept), else "L".
    TableState LiberaTavolo(int tavolo, int &coperti);
    bool TavoloUnito(int tavolo);
    // Whether the operation has lines; keeps them for ArticoliFineInComanda.
    bool ComandaConRighe(int progressivo);
    // A line read by ComandaConRighe whose article frees the table (FLAGLT "S").
    bool ArticoliFineInComanda();
    QString GetFlagLTArticolo(int articolo);
    bool EsistonoComandeAperte();
    // Every room back to free and the four open-order tables emptied, for every till, in
    // one transaction.
    void RipristinaSale();
    void DefaultTavoli();
    // tabella: one of the open-order tables (TEMPVENDITAT, TEMPVENDITAD, W_MESSAGGI,
    // W_VARIANTI, any case); another name is refused.
    void DeleteComandeAperte(const QString &tabella);
    // The operation's rows (every part) of an open-order table.
    void DeleteTemp(const QString &tabella, int progressivo);
    // Parts of the operation already closed with a document other than a test bill.
    int GetDocumentiStampati(int progressivo);
    int GetNrRecordDaEsportare(int progressivo, int frazionamento);
    int GetNrCopertiComanda(int progressivo, int frazionamento);
    int GetNrCopertiConto(int progressivo, int frazionamento);
    // ID_MENU of the badge; empty without the badge.
    QString GetMenuBadge(int badge);
    // The table's number, with "/" and its alternative name when it has one.
    QString GetIdTavoloCompleto(int tavolo);
    // A closed sale's header exists (Venditat, by key).
    bool EsisteVenditaChiusa(int progressivo, int frazionamento);
    // The highest operation of the till printed with a document; 0 without one.
    int UltimaOpStampataCassa(int cassa);

private:
    // The lines' articles read by ComandaConRighe.
    QList<int> m_articoliComanda;
};
