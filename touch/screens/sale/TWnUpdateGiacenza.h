#pragma once

#include <QDialog>

class QProgressBar;

// "Aggiornamento giacenza da magazzino": the stock refresh's progress, one step per
// article. No behaviour of its own.
class TWnUpdateGiacenza : public QDialog {
    Q_OBJECT
public:
    explicit TWnUpdateGiacenza(QWidget *parent = nullptr);
    QProgressBar *ProgressBar() const { return m_progress; }

private:
    QProgressBar *m_progress = nullptr;
};
