#pragma once

#include <QDialog>

class DatasetGrid;
class TComList;

// "Elenco porte COM del sistema": the serial ports of this PC with the printers using
// them and their conflicts; a port is picked with "OK" or a double click.
class TFmCom : public QDialog {
    Q_OBJECT
public:
    explicit TFmCom(TComList &list, QWidget *parent = nullptr);

    TComList &list() const { return m_list; }
    // Shown modally; true when closed with "OK".
    bool SelectCom();

private:
    TComList &m_list;
    DatasetGrid *m_grid;
};
