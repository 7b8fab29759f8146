#pragma once

#include "TableStates.h"

#include <QString>

// Code tables of the touch sale: order-line element kinds (FT_CATEGORIA,
// CT_CATEGORIA), banquet kinds (DD_TIPO_ATTIVITA), bill kinds (DD_TIPO_CONTO) and the
// table states of T_tavolo.FL_STATO. Kinds outside a table give the "none" entry.

// Element kinds: 0 none, 1 article, 2 variant, 3 message, 4 set menu.
int GetElementoTipoCodice(int kind);
// The kind whose code equals code; 0 when none.
int GetElementoTipoIndice(int code);
QString GetElementoTipoNome(int kind);
QString GetElementoTipoSigla(int kind);
QString GetElementoCodiceSigla(int code);

// Banquet kinds: 0 "", 1 "PA", 2 "BR", 3 "BE", 4 "BH".
QString GetTipoBanchettoCodice(int kind);
// Exact, case-sensitive; 0 when none.
int GetTipoBanchettoIndice(const QString &code);

// Bill kinds: 0 "", 1 "NO" normal, 2 "AS" take-away.
QString GetTipoContoCodice(int kind);
int GetTipoContoIndice(const QString &code);

// Table states: TableState (TableStates.h).
// Tags of the rooms screen's state filter: 1 "Liberi", 2 "Comanda", 3 "Fine",
// 4 "Riservati", 5 "Comanda e Fine", anything else "Tutti".
TableState TableStateFromFilterTag(int tag);
