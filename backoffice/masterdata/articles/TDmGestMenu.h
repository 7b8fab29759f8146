#pragma once

#include <QObject>
#include <QString>
#include <memory>

class Database;
class Dataset;
class TDeskPrompter;
class Table;

// The set menus: headers MenuT (TB_0) and their lines MenuD (TB_1, following the
// current header). A header needs a code and gets today's creation date; a line needs
// an article, takes the menu's code and the article's unit, and a new line's price
// comes from the article (the standard price, or the counter customer's price when the
// settings say so). Deleting a header deletes its lines; cancelling a new header that
// was never stored deletes the lines stored under its code.
class TDmGestMenu : public QObject {
    Q_OBJECT
public:
    static const QString CodiceMenuMancante;
    static const QString ArticoloMancante;

    // usePrezzoStandard: TGlobalSettings.UtilizzoPrezzoSt.
    TDmGestMenu(
        Database *db, bool usePrezzoStandard, TDeskPrompter *prompter, QObject *parent = nullptr);
    ~TDmGestMenu() override;

    Table &TB_0() const { return *m_menuT; }
    Table &TB_1() const { return *m_menuD; }

    // The sum of PREZZO x QN over the lines of the current menu.
    double Totale() const;
    // The article of a line into the current line: edit when the menu has lines (refused
    // when another station holds it), a new line when it has none.
    void ScegliArticolo(int article);
    // The description and unit texts of an article (lower case, "...." when unknown,
    // "" for 0).
    QString DescrizioneArticolo(int article) const;
    QString DescrizioneUM(int article) const;

private:
    void beep() const;
    // The header's and the lines' rules.
    void setUpHeader();
    void setUpLines();
    void lineChanged(int fieldIndex);
    QVariant articleValue(int article, const QString &field) const;

    Database *m_db;
    bool m_prezzoStandard;
    TDeskPrompter *m_prompter;
    Table *m_menuT, *m_menuD;
    int m_ricordato = 0; // the article of the line last browsed
    bool m_defaulting = false;
};
