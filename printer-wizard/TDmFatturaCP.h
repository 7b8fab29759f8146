#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class Database;
class MemTable;
class SectionDataset;
class Table;
class TComList;
class TDmFileIni;
class WizardPrompter;

// The receipt/invoice ("R/F", section 0 [Stampe documenti vendita]) and test-bill ("CP",
// section 1 [Stampe vendita CP]) printers of the back-office INI, the choice of which of
// them the station uses ([Generale] TipoStampaRicFat_CP), the printer models of table
// STAMPANTI (a few control codes shown as numbers: cut, first-line feed, roll, page
// skip, the four print modes) and the courtesy line of CLIENTE. Posting a printer
// section writes it at once and marks its port in the COM list; posting the model row
// encodes the numbers back into its code strings.
class TDmFatturaCP : public QObject {
    Q_OBJECT
public:
    TDmFatturaCP(Database &db, TDmFileIni &fileIni, TComList &com, WizardPrompter &prompter,
        QObject *parent = nullptr);
    ~TDmFatturaCP() override;

    static const QStringList &Sezioni();

    SectionDataset &cdsIniCuvodesk() { return *m_sezioni; }
    SectionDataset &cdsIniCuvodeskGenerale() { return *m_generale; }
    Table &tblStampanti() { return *m_stampanti; }
    Table &tblCliente() { return *m_cliente; }
    MemTable &cdsStampanteCorrente() { return *m_corrente; }
    MemTable &cdsStampanteFont() { return *m_font; }

    void EnsureClienteRow();
    void LoadFatturaCP();
    bool LocateSezione(int section);
    bool LocateStampante(int model);
    // 1 single sheet ("S"), 2 continuous form ("M"), 3 double roll ("D"), 0 unknown.
    int TipoStampante();
    QString TipoStampanteText();
    void ApplyStampanteScelta();
    int GetComSezione();
    void UpdateComSezione();
    void ClearPortaSezione(int section);
    void DecodeStampante();
    void FlushCdsStampanti();
    void PostAll();

    // Page 2 left with the choice made (0 to 3): posted, the unchosen printers' ports
    // emptied.
    void LeavePage2();
    // A sheet page entered for a section: the section and its model made current; the
    // warning when the model is not in the table.
    void EnterSheet(int section);
    // The COM list's choice for the current section's printer.
    void SetPortaStampante(const QString &name);
    // A font grid cell typed: the number given by the text's first character.
    static int FontCellValue(const QString &text);

private:
    void afterPostSezione();
    void couple();

    Database &m_db;
    TDmFileIni &m_fileIni;
    TComList &m_com;
    WizardPrompter &m_prompter;
    bool m_loading = false;
    std::unique_ptr<SectionDataset> m_sezioni;
    std::unique_ptr<SectionDataset> m_generale;
    std::unique_ptr<Table> m_stampanti;
    std::unique_ptr<Table> m_cliente;
    std::unique_ptr<MemTable> m_corrente;
    std::unique_ptr<MemTable> m_font;
};
