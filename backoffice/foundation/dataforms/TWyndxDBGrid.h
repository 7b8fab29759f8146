#pragma once

#include "DatasetGrid.h"

#include <QColor>
#include <QObject>

class TWyndxDBGrid;

// The look of a TWyndxDBGrid; changing a value repaints the grid.
class TWyndxDBGridParams : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool SmoothGridLine READ SmoothGridLine WRITE setSmoothGridLine)
    Q_PROPERTY(bool GoFirstOnSort READ GoFirstOnSort WRITE setGoFirstOnSort)
    Q_PROPERTY(bool GradientLevel READ GradientLevel WRITE setGradientLevel)
    Q_PROPERTY(QColor ColorLevelStart READ ColorLevelStart WRITE setColorLevelStart)
    Q_PROPERTY(QColor ColorLevelEnd READ ColorLevelEnd WRITE setColorLevelEnd)
    Q_PROPERTY(bool GradientGroupPanel READ GradientGroupPanel WRITE setGradientGroupPanel)
    Q_PROPERTY(QColor ColorGroupPanelStart READ ColorGroupPanelStart WRITE setColorGroupPanelStart)
    Q_PROPERTY(QColor ColorGroupPanelEnd READ ColorGroupPanelEnd WRITE setColorGroupPanelEnd)
    Q_PROPERTY(QColor ColorGroupPanelFont READ ColorGroupPanelFont WRITE setColorGroupPanelFont)
public:
    explicit TWyndxDBGridParams(TWyndxDBGrid *grid);

    // Grid lines halfway between the header's colour and the grid's.
    bool SmoothGridLine() const { return m_smoothGridLine; }
    void setSmoothGridLine(bool v) { change(m_smoothGridLine, v); }
    // After the user sorts by a column the first row is focused.
    bool GoFirstOnSort() const { return m_goFirstOnSort; }
    void setGoFirstOnSort(bool v) { m_goFirstOnSort = v; }
    // Group levels coloured along a gradient from ColorLevelStart towards ColorLevelEnd.
    bool GradientLevel() const { return m_gradientLevel; }
    void setGradientLevel(bool v) { change(m_gradientLevel, v); }
    QColor ColorLevelStart() const { return m_levelStart; }
    void setColorLevelStart(const QColor &c) { change(m_levelStart, c, m_gradientLevel); }
    QColor ColorLevelEnd() const { return m_levelEnd; }
    void setColorLevelEnd(const QColor &c) { change(m_levelEnd, c, m_gradientLevel); }
    // Kept for the forms that set them; nothing is drawn with them.
    bool GradientGroupPanel() const { return m_gradientGroupPanel; }
    void setGradientGroupPanel(bool v) { change(m_gradientGroupPanel, v); }
    QColor ColorGroupPanelStart() const { return m_groupPanelStart; }
    void setColorGroupPanelStart(const QColor &c)
    {
        change(m_groupPanelStart, c, m_gradientGroupPanel);
    }
    QColor ColorGroupPanelEnd() const { return m_groupPanelEnd; }
    void setColorGroupPanelEnd(const QColor &c)
    {
        change(m_groupPanelEnd, c, m_gradientGroupPanel);
    }
    QColor ColorGroupPanelFont() const { return m_groupPanelFont; }
    void setColorGroupPanelFont(const QColor &c) { change(m_groupPanelFont, c); }

private:
    void changed(bool repaint);
    // A setter: a new value is stored and, when repaint, the grid repainted.
    template<class T> void change(T &field, const T &value, bool repaint = true)
    {
        if (field != value) {
            field = value;
            changed(repaint);
        }
    }

    TWyndxDBGrid *m_grid;
    bool m_smoothGridLine = true;
    bool m_goFirstOnSort = true;
    bool m_gradientLevel = true;
    QColor m_levelStart;
    QColor m_levelEnd;
    bool m_gradientGroupPanel = true;
    QColor m_groupPanelStart = Qt::black;
    QColor m_groupPanelEnd;
    QColor m_groupPanelFont;
};

// The data grid of the newer back-office forms: group levels coloured along a gradient,
// softened grid lines, the first row focused after a sort of a grouped grid, and
// row-to-row movement that passes over group rows to the records.
class TWyndxDBGrid : public DatasetGrid {
    Q_OBJECT
public:
    explicit TWyndxDBGrid(QWidget *parent = nullptr);
    ~TWyndxDBGrid() override;

    TWyndxDBGridParams *WyndxDBGridParams() const { return m_params; }
    // A form's own colour of a group level; none: the gradient (when on).
    void setLevelColorHandler(std::function<QColor(int level)> handler);
    // The colour of group level L of the grid's levels.
    QColor LevelColor(int level) const;
    QColor GridLineColor() const;

    // Focus movement over the rows.
    void GoFirst();
    void GoLast();
    void GoPrior();
    void GoNext();

protected:
    void afterSort() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

private:
    friend class TWyndxDBGridParams;
    void updateLevelColors();
    QModelIndex firstDataRow(QModelIndex index) const;
    QModelIndex lastDataRow(QModelIndex index) const;

    TWyndxDBGridParams *m_params;
    std::function<QColor(int)> m_levelColorHandler;
};
