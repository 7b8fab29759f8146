#pragma once

#include "VenditaTavoli.h"

#include <QObject>

// The data of the back office's counter sale and of its rooms-and-tables view, by concern:
// the connections (VenditaConnessioni), the codes and look-ups (VenditaCodici), the lines
// of an open order (VenditaRighe) and the tables and their orders (VenditaTavoli). The sale
// form, its dialogs and the tables view hold this one module.
class TDmVendita : public QObject, public VenditaTavoli {
    Q_OBJECT
public:
    // db: the main database (CUVOMATEURO). Opens the second connection and the module's
    // tables; throws DbError when they cannot be opened.
    TDmVendita(Database *db, Settings settings, QObject *parent = nullptr);
    ~TDmVendita() override;
};
