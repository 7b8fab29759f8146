#pragma once

#include "OrderScreenServices.h"
#include "OrderScreenSettings.h"
#include "TouchComandaRules.h"
#include "TouchMessageKind.h"

#include <QDialog>
#include <QList>

class QHBoxLayout;
class QPlainTextEdit;
class QSplitter;
class QTabBar;
class QTimer;
class QVBoxLayout;
class TColor95Button;
class TDmTouchTables;
class TMrvColor95Button;
class TMrvdxfColorButton;

// The touch keys of the order-entry screen: the group keys of A_GRUPPI on the left, the
// element keys of the current group in numbered pages in the middle, the user display
// and the numeric pad on the right, the stock key and the waiter strip. It reads the
// layout tables of the order module and hands key presses to the virtual operations
// below, which the order screen overrides. Never shown by itself.
class TMdWnTouchComanda : public QDialog {
    Q_OBJECT
public:
    // Key sizes and fonts of the layout parameters (Z_PARAMS row 1).
    struct LayoutParams {
        int gruppoH = 46;
        int gruppoW = 74;
        int elemH = 70;
        int elemW = 70;
        QString fontGruppo;
        int sizeGruppo = 0;
        QString fontElem;
        int sizeElem = 0;
    };

    TMdWnTouchComanda(TDmTouchTables &dm, const OrderScreenSettings &settings,
        const OrderScreenServices &services, QWidget *parent = nullptr);
    ~TMdWnTouchComanda() override;

    const LayoutParams &params() const { return m_params; }
    PageGeometry geometry() const { return m_geometry; }
    QList<TMrvdxfColorButton *> groupButtons() const;
    QList<TMrvColor95Button *> elementButtons() const;
    // The group key of a group button.
    static int groupKey(const TMrvdxfColorButton *button);
    // Pad key n (1..16) as numbered on the pad.
    TColor95Button *padKey(int n) const { return m_pad[n - 1]; }
    QStringList displayLines() const;

    // Touching a group key: it goes down and its elements show from page 1.
    void selectGroup(TMrvdxfColorButton *button);
    // Builds page p (1-based) of the current group.
    void buildPage(int page);
    // Page geometry, tabs and the current tab's page again (after a resize).
    void recomputePages();
    // The order module's display echo: clear, then each non-empty line cut to 26.
    void displayEcho(int clear, const QString &line1, const QString &line2);

    QTabBar *TcPageOf = nullptr;
    QWidget *PnGroupButtons = nullptr;
    QWidget *PnBtnBottom = nullptr;
    QWidget *PnItemButtons = nullptr;
    QWidget *pnOperatori = nullptr;
    QWidget *PnTastNum = nullptr;
    QPlainTextEdit *MeUserDisplay = nullptr;
    TColor95Button *btnGiacenza = nullptr;
    QSplitter *splitter = nullptr;
    // Panel1: the keys (groups and elements); Panel2: the order side.
    QWidget *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    // Filled by the order screen: the order grid, and its function keys in a column as
    // high as the order side.
    QWidget *orderArea = nullptr;
    QWidget *functionArea = nullptr;

protected:
    virtual void AggiungiTestoDisplay(const QString &text);
    virtual void ImpostaTestoDisplay(const QString &text);
    virtual void SelezionaElemento(TMrvColor95Button *button, const QString &code, int kind);
    // Pad key n (1..16) touched.
    virtual void TastoPad(int n);
    // The stock key: the stock popup of the current order row.
    virtual void GiacenzaClicked();
    // The group panel changed size (the order screen places its keys there).
    virtual void GroupPanelResized() { }
    // The height at the bottom of the group panel that the order screen's keys take.
    virtual int GroupPanelReserved() const { return 0; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void placeGroupButtons();
    void showStockPopup();
    ModalResult message(TouchMessageKind kind, const QString &text) const;

    TDmTouchTables &m_dm;
    OrderScreenSettings m_settings;
    OrderScreenServices m_services;

private:
    void buildKeysSide();
    QVBoxLayout *buildOrderSide();
    QHBoxLayout *buildPad();
    void loadParams();
    void buildGroupButtons();
    void buildTabs();
    void clearElementButtons();
    void applyFont(QWidget *button, const QString &name, int size) const;

    LayoutParams m_params;
    PageGeometry m_geometry;
    TColor95Button *m_pad[16] = {};
    QTimer *m_timer2 = nullptr;
};
