#pragma once

#include "ComandaExportText.h"

class Database;
class TDmTouchTables;

// The export's look-ups over the master tables of the sale database (CUVORO): the
// article, table and variant look-ups of the order module, the rest read here.
class ComandaExportTouchLookup : public ComandaExportLookup {
public:
    // cuvo: the sale database (CUVORO), not owned.
    ComandaExportTouchLookup(TDmTouchTables &dm, Database &cuvo);

    int SettoreStampaArticolo(int articolo) override;
    int SettoreTabArti(int articolo) override;
    int SalaTavolo(int tavolo) override;
    QString IdAlternativoTavolo(int tavolo) override;
    int SettoreSala(int sala, int settore) override;
    int RaggruppamentoArticolo(int articolo) override;
    int DivisoreVarianti(int rigaArticolo) override;
    QList<int> MessaggiArticolo(int articolo) override;
    QString TipologiaMessaggio(int messaggio) override;
    bool IsMessaggioCancella(int messaggio) override;
    int PrimoMessaggioCancella() override;
    QString NomeTavolo(int tavolo) override;
    QString DescrizioneOperatore(int operatore) override;
    QString NomePrenotazione(int tavolo) override;
    QString DataPrenotazione(int tavolo) override;
    std::vector<RigaVenditaExport> RigheVendita(int progressivo, int frazionamento) override;
    // The article prints: it has a print sector, or is forced to the bar or pizza one.
    bool ArticoloStampa(int articolo);

private:
    QVariant valore(const QString &sql, const QVariantMap &params);
    // The booking row of the table's NR_PRENOTAZIONE; null when there is none.
    QVariant prenotazione(int tavolo, const QString &campo);

    TDmTouchTables &m_dm;
    Database &m_cuvo;
};
