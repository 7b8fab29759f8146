#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quorlo {

// The find and the replace dialog of the browser's grids (one window, the replace
// part shown when asked), modeless.
class TFindReplace : public QDialog {
    Q_OBJECT
public:
    explicit TFindReplace(QWidget *parent = nullptr);
    void mostra(bool replace);

    QLineEdit *testo;
    QLineEdit *sostituto;
    QCheckBox *maiuscole;
    QCheckBox *paroleIntere;
    QPushButton *trova;
    QPushButton *sostituisci;
    QPushButton *sostituisciTutto;

signals:
    void findNext();
    void replaceOne();
    void replaceAll();
};

} // namespace quorlo
