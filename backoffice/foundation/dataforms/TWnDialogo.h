#pragma once

#include "TDataForm.h"

class QLabel;
class QPushButton;

// "Messaggio": a question with two answers whose captions the caller chooses.
class TWnDialogo : public TDataForm {
    Q_OBJECT
public:
    explicit TWnDialogo(QWidget *parent = nullptr);
    ~TWnDialogo() override;

    QLabel *LbMessaggio;
    QPushButton *Bt_1;
    QPushButton *Bt_2;
    // 0 for the first button (and for closing the window any other way), 1 for the second.
    int answer() const { return m_answer; }

private:
    int m_answer = 0;
};

// Shows the question and returns 0 for the first button (or the window closed another
// way) and 1 for the second.
int ShowChoiceDialog(const QString &message, const QString &caption1, const QString &caption2);
