/*
 * Packs a table's state into one message parameter and posts it to the window classes that show or
 * relay tables. Callers get the number from messageId() once and pass it to the post functions,
 * which do nothing when it is 0.
 */
#include "TableChange.h"

#include "LocalBus.h"

quint32 TableChange::messageId()
{
    return LocalBus::registerMessage(MessageName);
}

// State 4, covers 4 and 10 joined seats give 4 + 1024 + 655360 = 656388. With 300 covers the
// receiver reads 44 covers and one seat too many.
qint32 TableChange::PackTableState(int stateCode, int covers, int joinedSeats)
{
    // Wrapping 32-bit arithmetic, as the receivers expect.
    const quint32 packed
        = (quint32(stateCode) & 0x7Fu) + quint32(covers) * 256u + quint32(joinedSeats) * 65536u;
    return qint32(packed);
}

TableChange::TableState TableChange::unpackTableState(qint64 lParam)
{
    // Cutting to 32 bits drops the sign extension that a negative packed value, from 32768 seats
    // up, gains as a 64-bit parameter.
    const quint32 v = quint32(lParam);
    return {int(v & 0xFFu), int((v >> 8) & 0xFFu), int(v >> 16)};
}

void TableChange::postTableChange(quint32 msgId, int tableId, qint32 packedState, int documentKind)
{
    if (msgId == 0)
        return;
    LocalBus::postMessageToAll(VistaTavoliClass, msgId, tableId, packedState);
    LocalBus::postMessageToAll(SaleTouchClass, msgId, tableId, packedState);
    if (documentKind > 0)
        LocalBus::postMessageToAll(TouchComandaClass, msgId, tableId, documentKind);
}

void TableChange::postStationChange(quint32 msgId, int tableId, qint32 packedState)
{
    if (msgId == 0)
        return;
    // The station's own screens repaint from the action itself.
    LocalBus::postMessageToOthers(VistaTavoliClass, msgId, tableId, packedState);
    LocalBus::postMessageToOthers(SaleTouchClass, msgId, tableId, packedState);
    LocalBus::postMessageToOthers(HandheldServerClass, msgId, tableId, packedState);
}
