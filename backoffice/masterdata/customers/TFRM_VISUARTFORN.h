#pragma once

#include <QDialog>

class QTableWidget;
class TDmFornitori;

// The articles that one supplier sells (read-only): code and description.
class TFRM_VISUARTFORN : public QDialog {
    Q_OBJECT
public:
    TFRM_VISUARTFORN(TDmFornitori &dm, int fornitore, QWidget *parent = nullptr);
    QTableWidget *grid() const { return m_grid; }

private:
    QTableWidget *m_grid;
};
