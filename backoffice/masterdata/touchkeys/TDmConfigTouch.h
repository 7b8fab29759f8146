#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class Database;
class Table;

namespace desk {
class TDmTouchLookup;
}

// The touch keyboard of the order screen as the back office lays it out: the group
// keys (A_GRUPPI, in CD_ORDINAMENTO order), the element keys of the current group
// (A_ELEMENTI, detail on CA_GRUPPO) and the key sizes and fonts (Z_PARAMS), all on the
// touch-layout database. New groups and elements go to the end; a moved key ends right
// after the key it was dropped on, the keys in between shifting by one in a single
// transaction.
class TDmConfigTouch : public QObject {
    Q_OBJECT
public:
    // Kinds of key for the font and colour operations.
    enum Bottone { Gruppo = 0, Elemento = 1 };

    TDmConfigTouch(Database *touch, desk::TDmTouchLookup *lookup, QObject *parent = nullptr);
    ~TDmConfigTouch() override;

    Table &TtGruppi() const { return *m_gruppi; }
    Table &TtElementi() const { return *m_elementi; }
    Table &TtParams() const { return *m_params; }

    // MAX(ID_CODICE) + 1 of the groups, of one group's elements; 1 when there are none.
    int GetNuovoIdGruppo() const;
    int GetNuovoIdElemento(int gruppo) const;

    // Every group (element of the group) at a position in [from, to] moves one place
    // later (up) or earlier; positions no key holds are skipped.
    void SpostaOrdineGruppi(int from, int to, bool up);
    void SpostaOrdineElementi(int gruppo, int from, bool up, int to);
    // Deletes the group's elements.
    void DeleteElementiGruppo(int gruppo);

    // A group dragged from position `from` and dropped on the group at position `to`:
    // it ends right after that group. Nothing happens when from equals to.
    void SpostaGruppo(int idGruppo, int from, int to);
    // The same for an element of a group.
    void SpostaElemento(int gruppo, int idElemento, int from, int to);

    // A search-grid row added to the current group as its last element: kind 1
    // article, 2 variant, 3 message, 4 set menu. False when there is no current group
    // or the row could not be posted (the insert is then cancelled and the cause logged).
    [[nodiscard]] bool AggiungiElemento(int kind, const QVariant &id);

    // The colours of the two colour buttons, given to new groups and elements.
    void setColoreNuovo(Bottone kind, int colour);
    // A colour chosen for the current group or element: the row goes into edit and
    // takes it when it differs (not posted). Nothing without a current row.
    void ImpostaColore(Bottone kind, int colour);

    // The font of the key kind in Z_PARAMS; `set` when both name and size are there.
    struct Font {
        QString name;
        int size = 0;
        bool set = false;
    };
    Font FontBottoni(Bottone kind) const;
    // Writes a chosen font into the current Z_PARAMS row and posts it.
    void ImpostaFontBottoni(Bottone kind, const QString &name, int size);

    // The current group's picture: loaded from a bitmap file (false when the file does
    // not exist) or cleared; the row is left in edit.
    bool CaricaImmagine(const QString &fileName);
    void CancellaImmagine();

private:
    void shift(const QString &table, const QString &where, const QVariantMap &params, int from,
        int to, bool up);
    void editCurrent(Table &t);

    Database *m_db;
    desk::TDmTouchLookup *m_lookup;
    Table *m_gruppi, *m_elementi, *m_params;
    // Colour numbers keep red in the low byte: the start colour is RGB D2FFFF.
    int m_coloreGruppo = 0xFFFFD2;
    int m_coloreElemento = 0xFFFFD2;
};
