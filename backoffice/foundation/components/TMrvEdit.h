#pragma once

#include <QLineEdit>

// Plain edit of the search fields and the login. CharCase stands in for the edit box's
// own letter-case setting: typed text is converted as it is entered.
class TMrvEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(TEditCharCase CharCase READ CharCase WRITE setCharCase)
public:
    enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
    Q_ENUM(TEditCharCase)

    explicit TMrvEdit(QWidget *parent = nullptr);

    TEditCharCase CharCase() const { return m_charCase; }
    void setCharCase(TEditCharCase c);

private:
    void convert();

    TEditCharCase m_charCase = TEditCharCase::ecNormal;
};
