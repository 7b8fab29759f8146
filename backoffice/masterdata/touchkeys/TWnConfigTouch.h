#pragma once

#include "TDataForm.h"
#include "TDmConfigTouch.h"

#include <QColor>
#include <QFont>
#include <QToolButton>
#include <functional>
#include <memory>

class Database;
class DatasetGrid;
class DatasetMapper;
class Query;
class QBoxLayout;
class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class TWyndxDBGrid;
namespace desk {
class TDmTouchLookup;
}

// A colour button: the colour as a swatch, a 4 x 5 palette, and "&Other" for the
// colour dialog (whose 16 custom colours start white).
class TColourButton : public QToolButton {
    Q_OBJECT
public:
    static const QList<QRgb> Palette;
    explicit TColourButton(QWidget *parent = nullptr);
    QColor colour() const { return m_colour; }
    // Shows a colour without announcing it.
    void setColour(const QColor &colour);
    // A colour chosen from the palette or the dialog: shown and announced.
    void choose(const QColor &colour);

signals:
    void colourChosen(const QColor &colour);

private:
    void paintSwatch();
    QColor m_colour;
};

// "Configuratore Tessaro": the touch keyboard of the order screen. Tab "Gruppi" edits
// the group keys, tab "Elementi" the keys of the group chosen on the left, filled by
// dragging (or double-clicking) a row of the search grids, and "Parametri generali" the
// key sizes and fonts. Keys are put in order by dragging them within their grid: a
// dragged key ends right after the key it is dropped on.
class TWnConfigTouch : public TDataForm {
    Q_OBJECT
public:
    // The search tabs, in the order of the element kinds (article 1 .. set menu 4).
    enum Ricerca { Articoli = 0, Varianti, Messaggi, Menu };
    static const QString DragGruppo, DragElemento, DragRicerca;

    TWnConfigTouch(Database *touch, Database *cuvoro, QWidget *parent = nullptr);
    ~TWnConfigTouch() override;

    TDmConfigTouch &dm() const { return *m_dm; }
    QTabWidget *tabs() const { return m_tabs; }
    TWyndxDBGrid *GdGruppi() const { return m_gdGruppi; }
    TWyndxDBGrid *GdGruppiSelect() const { return m_gdGruppiSelect; }
    TWyndxDBGrid *GdElementi() const { return m_gdElementi; }
    TWyndxDBGrid *searchGrid(Ricerca r) const { return m_search[r]; }
    QTabWidget *searchTabs() const { return m_searchTabs; }
    TColourButton *dfsColorButtonGruppi() const { return m_colGruppi; }
    TColourButton *dfsColorButtonElementi() const { return m_colElementi; }
    QPushButton *BtnGroupTest() const { return m_btnGroupTest; }
    QPushButton *BtnElemTest() const { return m_btnElemTest; }
    QPushButton *BtnGroup() const { return m_btnGroup; }
    QPushButton *BtnElem() const { return m_btnElem; }

    // Dragging: the current row of the grid is where the drag starts; a drop on a row of
    // the same grid moves the key after it.
    void IniziaTrascinamento(TWyndxDBGrid *grid);
    void Rilascia(TWyndxDBGrid *grid, int row);
    // A search-grid row into the current group (double click, or a drop on GdElementi).
    void AggiungiDaRicerca(Ricerca r);
    // "&Carattere" (group) and "C&arattere" (element); the chooser replaces the font
    // dialog (tests).
    void ScegliFontBottoni(int kind);
    void setFontChooser(std::function<bool(QFont &font)> chooser)
    {
        m_fontChooser = std::move(chooser);
    }
    // Applies the key sizes and fonts of Z_PARAMS to the previews.
    void ApplicaParametri();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildGruppi();
    QFormLayout *buildGroupFields(QWidget *page);
    void addPicture(QWidget *page, QFormLayout *form);
    void fillListini(QComboBox *combo);
    QWidget *buildElementi();
    void buildRicerche(QWidget *page);
    QWidget *buildParametri();
    void buildKeySize(QWidget *page, QBoxLayout *col, const QString &title, const QString &suffix,
        const QString &fontText, int kind);
    TWyndxDBGrid *newGrid(QWidget *parent, const QString &name);
    void connectColour(TColourButton *button, TDmConfigTouch::Bottone kind);
    // The key's stored colour on its chooser and its preview, and as the one of new keys.
    void showColour(TDmConfigTouch::Bottone kind, const QVariant &stored);
    void anteprimaGruppo();
    void anteprimaElemento();
    // The parts of eventFilter: true when the event was taken.
    bool pictureEvent(QEvent *event);
    bool startsDrag(TWyndxDBGrid *grid, int source, QEvent *event);
    bool takesDrop(TWyndxDBGrid *grid, QEvent *event);

    std::unique_ptr<desk::TDmTouchLookup> m_lookup;
    std::unique_ptr<TDmConfigTouch> m_dm;
    std::unique_ptr<Query> m_queries[4];
    QTabWidget *m_tabs = nullptr;
    QTabWidget *m_searchTabs = nullptr;
    TWyndxDBGrid *m_gdGruppi = nullptr;
    TWyndxDBGrid *m_gdGruppiSelect = nullptr;
    TWyndxDBGrid *m_gdElementi = nullptr;
    TWyndxDBGrid *m_search[4] = {};
    TColourButton *m_colGruppi = nullptr;
    TColourButton *m_colElementi = nullptr;
    QPushButton *m_btnGroupTest = nullptr;
    QPushButton *m_btnElemTest = nullptr;
    QPushButton *m_btnGroup = nullptr;
    QPushButton *m_btnElem = nullptr;
    QLabel *m_recNo = nullptr;
    DatasetMapper *m_mapGruppi = nullptr;
    DatasetMapper *m_mapParams = nullptr;
    std::function<bool(QFont &)> m_fontChooser;
    QPoint m_pressAt;
    // Where a drag started: ID_CODICE and CD_ORDINAMENTO; -1 when the grid was empty.
    struct Trascinamento {
        int id = -1;
        int ordine = -1;
    } m_dragGruppo, m_dragElemento;
};
