#pragma once

#include "ComandaExportText.h"

#include <QObject>
#include <QString>

class Dataset;

// The order export of the open order to the order-printing program's folder: one
// numbered file per export. The order rows are marked sent only once their file is
// written and in place, so a failed write leaves them to be sent again.
class TDmExportComanda : public QObject {
    Q_OBJECT
public:
    // comanda: the open order (M_COMANDA_TOUCH); tabNumt: Tab_numt, the forced table
    // counter (nullptr: no forced tables). Neither is owned.
    TDmExportComanda(Dataset &comanda, ComandaExportLookup &lookup, Dataset *tabNumt = nullptr,
        QObject *parent = nullptr);

    // The settings of the line prefixes and layout, read from the INI files now.
    static ComandaExportParams LeggiParametri();

    // Writes the open order (every row, or only the rows not yet sent) and marks its
    // rows sent. Returns the file written, empty when no file is configured or the
    // order has no rows. Throws std::runtime_error when the file cannot be written.
    QString EsportaComanda(bool tutte, int tavolo, int numeroTestata, bool flagPortata,
        bool modoSconto, double sconto);
    // One article row (NR_PROGRESSIVO = riga) with its children; empty when the row is
    // missing or no file is configured.
    QString EsportaRigaComanda(int riga, int tavolo, int operatore);
    // The export file of a closed sale, its lines already read. No file and no file
    // number when no line prints and there is no voucher.
    QString EsportaVendita(
        const std::vector<RigaVenditaExport> &righe, double buono, int numeroTestata);
    // The next forced table number, stored in Tab_numt at once.
    int GetNumeroTavoloForzato();

private:
    Dataset &m_comanda;
    ComandaExportLookup &m_lookup;
    Dataset *m_tabNumt;
};
