#pragma once

#include "TDataForm.h"
#include "TDmArchiviazione.h"

class IniFile;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QVBoxLayout;
class TMWnWaiting;

// "Archiviazione/Recupero storico": a period and a direction, then the run of the module
// year by year with its step list and gauges. The run goes on a timer a slice at a time,
// so the window stays alive (and "Annulla" reaches it) without serving events inside a
// write; the module's slices decide what is moved together.
class TWnArchiviazione : public TDataForm {
    Q_OBJECT
public:
    static const QString Bloccata;
    static const QString Terminata;
    static const QString DomandaAnnulla;

    // The question before a run: the direction, the period and the sales it finds there
    // (test bills apart, when their database is there).
    static QString Domanda(TDmArchiviazione::Direzione direzione, const QDate &dal, const QDate &al,
        const TDmArchiviazione::Conteggio &vendite, bool conti);
    // What a run moved, per step and table, after its closing message.
    static QString Riepilogo(const TDmArchiviazione &dm);

    // ini: the back office's INI ([Archivi Storico] PathStorico); programFolder: where
    // the default history folder goes.
    TWnArchiviazione(TDmArchiviazione &dm, IniFile *ini, const QString &programFolder,
        QWidget *parent = nullptr);
    ~TWnArchiviazione() override;

    // The period's dates, typed day/month/year.
    QLineEdit *EtDal() const { return m_dal; }
    QLineEdit *EtAl() const { return m_al; }
    QLineEdit *EtPath() const { return m_path; }
    QRadioButton *RbRecupero() const { return m_recupero; }
    QPushButton *SbElabora() const { return m_elabora; }
    QPushButton *SbAnnulla() const { return m_annulla; }
    QListWidget *LbPassi() const { return m_passi; }
    QProgressBar *GTotale() const { return m_totale; }
    QLabel *LbAnno() const { return m_anno; }
    bool running() const;

    void Elabora();
    void Annulla();

private:
    void buildToolPanel(QVBoxLayout *col);
    // The period, the history folder and the direction.
    void buildPeriod(QVBoxLayout *col, const QString &folder);
    // The year, the gauges and the step list of a run; returns the year's label.
    QLabel *buildRunView(QVBoxLayout *col);
    void connectRun(QLabel *annoLabel);
    void tick();
    void finish(const QString &error);
    void setStepIcon(int passo, int picture);

    TDmArchiviazione &m_dm;
    QLineEdit *m_dal;
    QLineEdit *m_al;
    QLineEdit *m_path;
    QRadioButton *m_archivia;
    QRadioButton *m_recupero;
    QPushButton *m_exit;
    QPushButton *m_elabora;
    QPushButton *m_annulla;
    QLabel *m_anno;
    QLabel *m_labelVendite;
    QProgressBar *m_vendite;
    QProgressBar *m_totale;
    QListWidget *m_passi;
    QTimer *m_timer;
    TMWnWaiting *m_waiting = nullptr;
};
