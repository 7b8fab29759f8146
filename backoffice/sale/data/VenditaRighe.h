#pragma once

#include "VenditaCodici.h"

#include <QString>
#include <memory>

class Dataset;
class Table;

// The lines of an open order: their changed prices, their variants and messages, the
// writers on a line the caller holds, and the deletes of a line's or a part's variants and
// messages.
class VenditaRighe : public VenditaCodici {
public:
    // Opens the variants' tables on no operation.
    VenditaRighe(Database *db, Settings settings);
    ~VenditaRighe() override;

    bool PrezzoRigaVariato(int progressivo, int frazionamento, int riga);
    bool PrezzoVarianteVariato(int progressivo, int frazionamento, int riga, int variante);
    bool EsisteVarianteRiga(int progressivo, int frazionamento, int riga, int variante);
    bool EsisteMessaggioRiga(int progressivo, int frazionamento, int riga, int messaggio);

    // Writers on a row the caller holds.
    void SetDescrizioneArticolo(Dataset &ds);
    void SetDescrizioneVariante(Dataset &ds);
    void SetDescrizioneMessaggio(Dataset &ds);
    void SetPrezzoVariante(Dataset &ds);
    static void SetPrezzoVariato(Dataset &ds);
    static void SetFlagPrezzoVariato(Dataset &ds, const QString &flag);
    static void SetIdVariante(Dataset &ds, int id);
    static void SetIdMessaggio(Dataset &ds, int id);
    static void SetChiaveRiga(Dataset &ds, int progressivo, int frazionamento, int riga);
    static void SetFlagVariantiMessaggi(Dataset &ds, const QString &flag);
    void AggiornaPrezzoRiga(
        Dataset &ds, int progressivo, int frazionamento, int riga, int listino, int articolo);

    // Variants of a line and of a part (TtWVarianti ranged).
    void FiltraVariantiRiga(int progressivo, int frazionamento, int riga);
    void FiltraVariantiConto(int progressivo, int frazionamento);
    double GetTotaleVariantiRiga(int progressivo, int frazionamento, int riga);
    // The source line's variants copied to the target line, in one transaction (joining the
    // caller's when it has one).
    void CopiaVariantiScalare(int fraz, int riga, int frazSorg, int rigaSorg, int progressivo);
    // tabella: "W_Varianti", "W_Messaggi" or "M_Varianti"; on the second connection.
    void DeleteVariantiMessaggi(
        const QString &tabella, int progressivo, int frazionamento, int riga);
    void DeleteVariantiMessaggiConteggi(const QString &tabella, int progressivo, int frazionamento);

    Table &TtWVarianti() const { return *m_ttWVarianti; }
    Table &TtWVariantiScalare() const { return *m_ttWVariantiScalare; }

private:
    std::unique_ptr<Table> m_ttWVarianti;
    std::unique_ptr<Table> m_ttWVariantiScalare;
};
