#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class Database;
class MemTable;
class Query;
class SectionDataset;
class Table;
class TDmFileIni;

// The sector printing of kitchen orders: whether the station prints orders by sector
// ([Stampa Settori] UsaStampaSettori), the printer and line settings of each sector
// ([Settore<n>], n from 0 to 100), the sectors themselves (TAB_CDC), the sector printing
// each room's summary ticket (T_SALA.SETTORESTAMPA) and a test ticket per sector through
// the shared sector printing. Posting a section writes it at once.
class TDmSettore : public QObject {
    Q_OBJECT
public:
    TDmSettore(Database &db, TDmFileIni &fileIni, QObject *parent = nullptr);
    ~TDmSettore() override;

    static const QStringList &SezioniSettore();

    SectionDataset &CdsIniCuvodeskStampaSettori() { return *m_stampaSettori; }
    SectionDataset &CdsIniCuvodeskSettori() { return *m_settori; }
    Table &tabT_Settori() { return *m_tabSettori; }
    Table &tblT_Sala() { return *m_sala; }
    // The rooms that have a sector, with the sector's description (SETTORE).
    Query &tblT_SalaSettore() { return *m_salaSettore; }
    MemTable &cdsDatiProvaStampa() { return *m_prova; }

    void LoadSettori();
    // Page 3 left: true for "Sì". A "Sì" after an earlier "No" of the same run loads the
    // sections again, so the answer is written.
    void LeavePage3(bool usaStampaSettori);
    void SetUsaStampaSettori(bool value);
    void AssociaStampante(const QString &printer, int sector);
    void RimuoviStampante(int sector);
    // Mode 0: the current room of tblT_Sala gets the current sector of tabT_Settori;
    // mode 1: the room selected in tblT_SalaSettore loses its sector.
    void AssociaSala(int mode);
    void StampaProvaSettore(int sector);
    bool LocateSettore(int sector);
    bool LocateTabSettore(int id);
    void SetFiltroSettori(bool on);
    void PostAll();
    // "Aggiungi" of page 3.2: the typed printer for the chosen sector.
    void Aggiungi(const QString &printer, int sector);
    // Next on page 3.3: the chosen sector's record made current, or refused.
    void CheckSettoreScelto(int sector);
    // A new TAB_CDC row (page 3.1).
    void NuovoSettore();

private:
    void loadIni();
    void refreshSalaSettore();

    Database &m_db;
    TDmFileIni &m_fileIni;
    bool m_loading = false;
    std::unique_ptr<SectionDataset> m_stampaSettori;
    std::unique_ptr<SectionDataset> m_settori;
    std::unique_ptr<Table> m_tabSettori;
    std::unique_ptr<Table> m_sala;
    std::unique_ptr<Query> m_salaSettore;
    std::unique_ptr<MemTable> m_prova;
};
