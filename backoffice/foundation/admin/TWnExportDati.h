#pragma once

#include "TDataForm.h"

class QListWidget;
class QPushButton;
class TExportTarget;

// "Esportazione tabelle": the master tables chosen, written in one go into the export
// files of the order-monitor program. Usable only when that program's INI is named.
class TWnExportDati : public TDataForm {
    Q_OBJECT
public:
    static const QString EsportazioneTerminata;

    TWnExportDati(TExportTarget *target, bool configured, QWidget *parent = nullptr);

    QListWidget *CbTables() const { return m_tables; }
    QPushButton *BbExport() const { return m_export; }
    void Esporta();

protected:
    void changeEvent(QEvent *event) override;

private:
    void checkAll();

    TExportTarget *m_target;
    QListWidget *m_tables;
    QPushButton *m_export;
};
