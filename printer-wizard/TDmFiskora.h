#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class FiscalDriver;
class TKvoElami;
class TScontrino;
class WizardPrompter;

// The test receipts of the fiscal-printer pages, by kind: 0 fiscal, 1 non-fiscal.
void ScontrinoFillTest(TScontrino &scontrino);

// Pages 1.3 Fiskora and 1.4 of the wizard over the fiscal-printer driver component
// ("KvoElami", its settings in the back-office INI): the driver's options, current font
// and management mode, the information of the printer attached, and two test receipts.
class TDmFiskora : public QObject {
    Q_OBJECT
public:
    // The driver is not owned; iniFile is the back-office INI.
    TDmFiskora(FiscalDriver *driver, const QString &iniFile, WizardPrompter &prompter,
        QObject *parent = nullptr);
    ~TDmFiskora() override;

    TKvoElami &KvoElami() const { return *m_kvo; }

    static QStringList DescrizioniOpzioni();
    static QStringList DescrizioniTest();
    static QString DescrizioneCrfInfo(int item);
    // 1 PJ, 2 EJ, 3 PRT100F, 4 Nettuna, 5 Logic, 0 any other model.
    static int CrfModello(const QString &model);
    static QString NomeCrfModello(int code);

    // What page 1.3 Fiskora shows once the driver is started.
    struct Opzioni {
        QList<bool> opzioni;
        int numeroFont = 1;
        int fontCorrente = 1;
        bool modoAbilitato = false;
        bool modo = false;
    };
    Opzioni EntraOpzioni();
    // Leaving page 1.3 Fiskora: the choices stored into the back-office INI.
    void SalvaOpzioni(const QList<bool> &opzioni, int fontCorrente, bool modo);
    // Page 1.4: one line per information item, joined by carriage returns.
    QString InformazioniStampante();
    QString FormatCrfInfoRiga(int item) const;
    // "Invia stampa": the test receipt of the kind printed; "Stampa inviata" told.
    void InviaStampa(int tipo);

private:
    std::unique_ptr<TKvoElami> m_kvo;
    WizardPrompter &m_prompter;
};
