#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class SectionDataset;
class TComList;
class TDmFileIni;
class WizardPrompter;

// The bridge program's folder as derived from the exchange folder.
struct PlurexFolder {
    QString folder;
    bool found = false;
};

// The fiscal printer pages: whether a fiscal printer is attached (sale INI [Generale]
// VisualizzaScontrino, the cash drawer btnAperturaCassetto), through which driver, on
// which COM port and with which receipt options ([Scontrino]), and the serial section
// of the bridge program's Davolo.ini ([PORTASERIALE]). Posting a record writes its
// section at once; loading writes nothing. The fiscal printer's port is kept marked in
// the COM list.
class TDmFiscale : public QObject {
    Q_OBJECT
public:
    TDmFiscale(
        TDmFileIni &fileIni, TComList &com, WizardPrompter &prompter, QObject *parent = nullptr);
    ~TDmFiscale() override;

    SectionDataset &cdsTessaroGenerale() { return *m_generale; }
    SectionDataset &cdsTessaroScontrino() { return *m_scontrino; }
    SectionDataset &cdsPlurexPortaSeriale() { return *m_plurex; }

    void LoadFiscale();
    bool FiscalePresente();
    int GetComFiscale();
    void CheckDriverCassa();
    PlurexFolder GetPlurexFolder();
    // Davolo.ini [PORTASERIALE] when the bridge program is found.
    void LoadPlurexPortaSeriale();
    void SetPlurexDefaults();
    // Posts [Generale], [Scontrino] and [PORTASERIALE], those being edited.
    void PostAll();

    // The exchange-folder group of the pages is shown (DriverCassa 5 or 7).
    bool UsaPlurex();
    // Leaving page 1.2: the records posted, then the bridge program's folder checked.
    void LeavePage12();
    // Entering page 1.3 Plurex.
    void EnterPagePlurex();
    // The COM list's choice for the fiscal printer (page 1.1).
    void SetCom(int port);
    // "Modifica": the bridge program chosen; its folder + "SCONTRINI" becomes PathFile.
    void SetPlurexProgram(const QString &exePath);

private:
    void afterPostGenerale();
    void beforePostScontrino();
    void afterPostScontrino();
    void afterPostPlurex();
    void markFiscalPort();
    QString plurexMissingText(const QString &folder) const;

    TDmFileIni &m_fileIni;
    TComList &m_com;
    WizardPrompter &m_prompter;
    bool m_loading = false;
    std::unique_ptr<SectionDataset> m_generale;
    std::unique_ptr<SectionDataset> m_scontrino;
    std::unique_ptr<SectionDataset> m_plurex;
};
