#pragma once

#include "TDataForm.h"

class QTableWidget;
class TDmFornitori;

// The articles that one supplier sells (read-only): code and description.
class TFRM_VISUARTFORN : public TDataForm {
    Q_OBJECT
public:
    TFRM_VISUARTFORN(TDmFornitori &dm, int fornitore, QWidget *parent = nullptr);
    QTableWidget *grid() const { return m_grid; }

private:
    void buildGrid(TDmFornitori &dm, int fornitore);

    QTableWidget *m_grid = nullptr;
};
