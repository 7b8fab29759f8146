#pragma once

#include "TColor95Button.h"

#include <QStringList>

// A colour button whose caption is a list of lines (room and group buttons).
class TdxfColorButton : public TColor95Button {
    Q_OBJECT
public:
    explicit TdxfColorButton(QWidget *parent = nullptr);

    QStringList lines() const { return m_lines; }
    void setLines(const QStringList &lines);

private:
    QStringList m_lines;
};
