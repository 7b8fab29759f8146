/*
 * Answers the screen's queries straight from two lists, so a test changes a row and the next query
 * sees it. A test fills rooms with aggiungiSala, adjusts single tables through tavolo, and then
 * opens the screen. Lookups by number go through Tavolo and the per-room counts through conta. The
 * plain flags are answers the test chooses, while pulizie and letture count calls for it to check.
 */
#pragma once

#include "RoomsScreenData.h"
#include "TouchCodeTables.h"

// Rooms and tables held in memory, with counts computed from them as the rooms data
// module computes them from T_tavolo.
class FakeRoomsData : public RoomsScreenData {
public:
    QList<SalaRow> sale;
    // Tables of all rooms in one list, tied to their room by idSala.
    QList<TavoloRow> tavoli;
    bool compatta = false;
    bool menuGiorno = false;
    bool stampa = false;
    int pulizie = 0;
    int letture = 0; // reads of every table's state

    // A room with n free tables numbered from `primo`, 4 seats each.
    void aggiungiSala(
        int id, const QString &nome, int n, int primo, const QString &errori = QStringLiteral("N"))
    {
        sale.append({id, nome, errori});
        for (int i = 0; i < n; ++i) {
            TavoloRow t;
            t.id = primo + i;
            t.idSala = id;
            t.nrPosti = 4;
            t.flStato = QStringLiteral("L");
            t.flParcheggiato = QStringLiteral("N");
            tavoli.append(t);
        }
    }
    // Gives the row itself for writing, so use the reference at once: adding a room may move the
    // rows. An unknown number gives one shared spare row that belongs to no room.
    TavoloRow &tavolo(int id)
    {
        for (TavoloRow &t : tavoli)
            if (t.id == id)
                return t;
        static TavoloRow none;
        return none;
    }

    QList<SalaRow> Sale() override { return sale; }
    QList<TavoloRow> TavoliSala(int sala) override
    {
        QList<TavoloRow> r;
        for (const TavoloRow &t : tavoli)
            if (t.idSala == sala)
                r.append(t);
        return r;
    }
    std::optional<TavoloRow> Tavolo(int id) override
    {
        for (const TavoloRow &t : tavoli)
            if (t.id == id)
                return t;
        return std::nullopt;
    }
    // The count lets a test wait until the screen's periodic read has run once more.
    QList<StatoTavolo> StatiTavoli() override
    {
        ++letture;
        QList<StatoTavolo> r;
        for (const TavoloRow &t : tavoli)
            r.append({t.id, t.flStato, t.nrCoperti, t.nrPostiUnione});
        return r;
    }
    int GetSalaTavolo(int id) override
    {
        const auto t = Tavolo(id);
        return t ? t->idSala : 0;
    }
    QString GetSalaErrori(int sala) override
    {
        for (const SalaRow &s : sale)
            if (s.id == sala)
                return s.flSalaErrori;
        return QStringLiteral("N");
    }
    // An unknown table gives -1, which keeps it apart from one with 0 joined seats.
    int GetNrPostiUnione(int id) override
    {
        const auto t = Tavolo(id);
        return t ? t->nrPostiUnione : -1;
    }
    int GetTavoloPrincipale(int id) override
    {
        const auto t = Tavolo(id);
        return t ? t->idTavoloUnione : 0;
    }
    // The alternative name wins when there is one, such as "12B"; otherwise, and for an unknown
    // table, the number itself is the name.
    QString GetNomeTavolo(int id) override
    {
        const auto t = Tavolo(id);
        return t && !t->idAlternativo.isEmpty() ? t->idAlternativo : QString::number(id);
    }
    // Matches the number or the alternative name, ignoring case, and the first match in the list
    // wins. On failure id is 0, not its old value.
    bool FindTavolo(int &id, const QString &text) override
    {
        id = 0;
        for (const TavoloRow &t : tavoli)
            if (QString::number(t.id) == text
                || t.idAlternativo.compare(text, Qt::CaseInsensitive) == 0) {
                id = t.id;
                return true;
            }
        return false;
    }
    // With 8 tables in a room, one "C" and one "T", the occupied count is 2, which the room button
    // shows as 25%.
    int conta(int sala, const std::function<bool(const TavoloRow &)> &test)
    {
        int n = 0;
        for (const TavoloRow &t : tavoli)
            if (t.idSala == sala && test(t))
                ++n;
        return n;
    }
    int GetNrTavoliSala(int sala) override
    {
        return conta(sala, [](const TavoloRow &) { return true; });
    }
    int GetNrTavoliOccupatiSala(int sala) override
    {
        return conta(sala, [](const TavoloRow &t) { return t.flStato == "C" || t.flStato == "T"; });
    }
    // In an errors room each table with an order counts as an error.
    int GetNrTavoliSalaErrori(int sala) override { return GetNrTavoliOccupatiSala(sala); }
    // Counts any document kind that is set, whatever its value.
    int GetNrTavoliContoSala(int sala) override
    {
        return conta(sala, [](const TavoloRow &t) { return !t.flTipoConto.isNull(); });
    }
    bool IsCompattaTavoli() override { return compatta; }
    bool ExistMenuGiorno() override { return menuGiorno; }
    // Looks at room 1 only, so a test that needs open orders puts them there.
    bool ExistComandeAperte() override { return GetNrTavoliOccupatiSala(1) > 0; }
    // Resets state and covers only; joins, parked marks and document kinds stay.
    void PulisciSale() override
    {
        ++pulizie;
        for (TavoloRow &t : tavoli) {
            t.flStato = QStringLiteral("L");
            t.nrCoperti = 0;
        }
    }
    bool StampaDocumentoInCorso() override { return stampa; }
    void SetContiDivisi(bool) override { }
    // Appends to the caller's text: "Tavolo 3" and its line break stay in front of "Ordine 3 (3)".
    void GetHintTavolo(int tavolo, const QString &nome, QString &hint) override
    {
        hint += QStringLiteral("Ordine %1 (%2)").arg(tavolo).arg(nome);
    }
};
