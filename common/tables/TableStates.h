#pragma once

#include <QString>

// The states of a table. T_tavolo.FL_STATO stores the text; the rooms screens, the
// table-change message (TableChange::PackTableState) and the filters use the number,
// which therefore stays as it is.
enum class TableState {
    Libero = 0, // "L": free
    Comanda = 1, // "C": an order is open
    Riservato = 2, // "R": booked
    Fine = 3, // "T": the bill is printed, the table is being closed
    Unito = 4, // "U": joined to another table
    ComandaFine = 5, // "CT": order or bill printed (a filter, never stored)
    Tutti = 6, // any other text; the filter that shows every table
};

// The state of an FL_STATO text (exact, case-sensitive); Tutti for any other text.
TableState TableStateCode(const QString &text);
// The FL_STATO text of a state; empty for Tutti.
QString TableStateText(TableState state);
