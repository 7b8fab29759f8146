#pragma once

#include "TCustom3DText.h"

#include <QStringList>
#include <QVector>

// Sectioned header (column titles of the lookup lists) whose section texts are drawn with
// the 3D passes, with an optional bevel and 3D column separators.
class TMrvHeader : public TCustom3DText {
    Q_OBJECT
    Q_PROPERTY(THeaderBevel Bevel READ Bevel WRITE setBevel)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE setBevelWidth)
    Q_PROPERTY(bool Column3D READ Column3D WRITE setColumn3D)
    Q_PROPERTY(QStringList Sections READ Sections WRITE setSections)
public:
    // Width a new section gets.
    static constexpr int DefaultSectionWidth = 64;

    explicit TMrvHeader(QWidget *parent = nullptr);

    THeaderBevel Bevel() const { return m_bevel; }
    void setBevel(THeaderBevel b) { assignAndRepaint(m_bevel, b); }
    int BevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int w) { assignAndRepaint(m_bevelWidth, w); }
    bool Column3D() const { return m_column3D; }
    void setColumn3D(bool v) { assignAndRepaint(m_column3D, v); }
    QStringList Sections() const { return m_sections; }
    void setSections(const QStringList &s);
    int SectionWidth(int i) const;
    void setSectionWidth(int i, int w);

    // Rectangle the text of section i is drawn in (section i starts at the sum of the
    // widths before it).
    QRect sectionRect(int i) const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    THeaderBevel m_bevel = THeaderBevel::bvRaised;
    int m_bevelWidth = 1;
    bool m_column3D = true;
    QStringList m_sections;
    QVector<int> m_widths;
};
