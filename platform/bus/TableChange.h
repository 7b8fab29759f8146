#pragma once

#include <QString>

// The table-change message "WIN_MSG_TAVOLI": a program that changed a table tells
// the table views of this PC to repaint it. wParam is the table ID; lParam the
// packed table state (rooms views) or the table's document kind (the touch
// program's order screen). It is posted, never sent: nobody waits for the views.
namespace TableChange {

inline const QString MessageName = QStringLiteral("WIN_MSG_TAVOLI");
// The table views that listen to it.
inline const QString VistaTavoliClass = QStringLiteral("TWnVistaTavoli"); // back office
inline const QString SaleTouchClass = QStringLiteral("TWnSaleTouch"); // touch rooms screen
inline const QString TouchComandaClass = QStringLiteral("TWnTouchComanda"); // touch order screen
// The handheld server's window: it hears the sale stations' changes to replay the
// handheld lines parked for a table they held, and relays them to the other PCs.
inline const QString HandheldServerClass = QStringLiteral("TWnMonitor");

// The registered number of the message; 0 when it could not be registered.
quint32 messageId();

// State code (masked with 0x7F) + covers * 256 + joined seats * 65536, as a 32-bit
// value. The fields are added as they are: covers above 255 spill into the seats.
qint32 PackTableState(int stateCode, int covers, int joinedSeats);

struct TableState {
    int stateCode = 0;
    int covers = 0;
    int joinedSeats = 0;
    bool operator==(const TableState &) const = default;
};
// The receivers' reading: joined seats the top 16 bits, covers the next 8, the
// state code the low 8.
TableState unpackTableState(qint64 lParam);

// Posts the change of a table: the packed state to every back-office rooms view and
// every touch rooms screen (several stations may run on one PC), then, when
// documentKind is above 0, the document kind to every touch order screen. Nothing is
// posted when msgId is 0 or a view is not running. (The relay client passes no
// document kind.)
void postTableChange(quint32 msgId, int tableId, qint32 packedState, int documentKind = 0);
// A sale station's change of a table: the packed state to the rooms views of the other
// programs of this PC and to the handheld server's window.
void postStationChange(quint32 msgId, int tableId, qint32 packedState);

} // namespace TableChange
