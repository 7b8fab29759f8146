#pragma once

#include "TDataForm.h"

class IniFile;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class TDmArchiviazione;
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

    // ini: the back office's INI ([Archivi Storico] PathStorico); programFolder: where
    // the default history folder goes.
    TWnArchiviazione(TDmArchiviazione &dm, IniFile *ini, const QString &programFolder,
        QWidget *parent = nullptr);
    ~TWnArchiviazione() override;

    QDateEdit *EtDal() const { return m_dal; }
    QDateEdit *EtAl() const { return m_al; }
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
    void tick();
    void finish(const QString &error);
    void setStepIcon(int passo, int picture);

    TDmArchiviazione &m_dm;
    QDateEdit *m_dal;
    QDateEdit *m_al;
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
