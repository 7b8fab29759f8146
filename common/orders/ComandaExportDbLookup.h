#pragma once

#include "ComandaExportText.h"

#include <QVariant>

class Database;

// The export's look-ups read from the master tables of the sale database (CUVORO). A
// program with its own cached look-ups overrides those it has.
class ComandaExportDbLookup : public ComandaExportLookup {
public:
    // cuvo: the sale database (CUVORO), not owned; cassa: the till whose TAB_CASS row
    // gives the bar and pizza sectors of the articles forced to them.
    explicit ComandaExportDbLookup(Database &cuvo, int cassa = 0);

    // Tab_arti.SETTORESTAMPA; the till's bar or pizza sector for an article forced to it;
    // 0 for an article printed on several sectors or missing.
    int SettoreStampaArticolo(int articolo) override;
    int SettoreTabArti(int articolo) override;
    int SalaTavolo(int tavolo) override;
    QString IdAlternativoTavolo(int tavolo) override;
    int SettoreSala(int sala, int settore) override;
    int RaggruppamentoArticolo(int articolo) override;
    // 0: the rows of an order are the program's own; a program that has them overrides.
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
    virtual bool ArticoloStampa(int articolo);

protected:
    QVariant valore(const QString &sql, const QVariantMap &params);
    // The first value of a statement reading a row by its ID (bound as :ID).
    QVariant perId(const QString &sql, int id);
    Database &database() const { return m_cuvo; }

private:
    // The booking row of the table's NR_PRENOTAZIONE; null when there is none.
    QVariant prenotazione(int tavolo, const QString &campo);

    Database &m_cuvo;
    int m_cassa;
};
