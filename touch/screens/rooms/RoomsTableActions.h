#pragma once

#include "ModalResult.h"
#include "TDmModificaTavolo.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// What the table actions of the rooms screen (join, divide, joined tables, move,
// restore, repeat) need beyond the screen's data: the table lock of this station, the
// rooms data module's operations and the dialogs of the actions. The program wires the
// real modules and dialogs (TouchTableActions); a screen without it offers only the
// order modes.
class RoomsTableActions {
public:
    virtual ~RoomsTableActions() = default;

    // ---- the table lock (the sale-station side; secondo -1 for none): who refused it,
    // a database failure raised
    [[nodiscard]] virtual TDmModificaTavolo::Esito BloccaTavolo(int tavolo, int secondo) = 0;
    [[nodiscard]] virtual bool SbloccaTavolo() = 0;

    // ---- the rooms data module; refusals are EUnione or EProgComanda
    virtual void UnisciTavoli(int destinazione, int sorgente) = 0;
    virtual void DividiTavolo(int tavolo, int principale) = 0;
    // The tables joined to tavolo set free and its joined seats cleared; the freed tables.
    virtual QList<int> DividiTavoliUniti(int tavolo) = 0;
    virtual QString GetDescrizioneTavoliUniti(int tavolo) = 0;
    virtual void GetUltimaComandaTavolo(int &operazione, int &frazionamento, int tavolo) = 0;
    // False when the bill is not there to copy.
    [[nodiscard]] virtual bool RipetiComanda(int &operazione, int frazionamento) = 0;
    virtual QString GetStatoComanda(int operazione, int frazionamento, int tavolo) = 0;
    // False when the table's row could not be written (it keeps its values).
    [[nodiscard]] virtual bool UpdateTavolo(const QVariantMap &valori, int tavolo) = 0;
    // The open order's header, lines, variants and messages; false when they could not go.
    [[nodiscard]] virtual bool DeleteComanda(int frazionamento, int operazione) = 0;
    virtual int GetNrCopertiTavolo(int tavolo) = 0;
    // Table names in use; a typed name or number as a table ID (0: no table).
    virtual bool HasIdAlternativi() = 0;
    virtual int GetIdTavolo(const QString &testo) = 0;

    // ---- dialogs; each returns the modal result (mrOk, or mrCancel for "Annulla")
    // The touch keyboard (title, label) with the text.
    virtual ModalResult Tastiera(QString &testo, const QString &titolo, const QString &etichetta)
        = 0;
    // The join number pad: the destination for the source.
    virtual ModalResult UnioneTavoli(int &destinazione, int sorgente, const QString &titolo) = 0;
    // The move dialog for the source (its 800 x 600 layout on request); mrOk when the lines
    // moved, with the destination.
    virtual ModalResult SpostamentoComanda(int &destinazione, int sorgente, bool risoluzione800x600)
        = 0;
    // The join menu at 800 x 600: the chosen mode, or the current one on "Annulla".
    virtual int BtUnione(int top, int left, int modo) = 0;
};
