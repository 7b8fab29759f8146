#pragma once

#include <QString>

// Fonts and pens of the report styles, kept in the settings file as text:
//   font: name,colour,height,size,pitch,BIUS   (BIUS four "0"/"1": bold, italic,
//         underline, strike-out; pitch 0 default, 1 variable, 2 fixed)
//   pen:  colour,mode,style,width              (mode 0..15 as the platform's pen
//         modes, 4 = copy; style 0 solid .. 6 inside frame)
// An empty text gives the default font or pen.
struct StyleFont {
    QString name = QStringLiteral("Arial");
    int color = 0; // clBlack
    int height = -12;
    int size = 9;
    int pitch = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    // The size decides the height (pixels at 96 dots per inch, negative: character height).
    void setSize(int points);
    bool operator==(const StyleFont &) const = default;
};

struct StylePen {
    int color = 0; // clBlack
    int mode = 4;
    int style = 0;
    int width = 1;
    bool operator==(const StylePen &) const = default;
};

QString FontToText(const StyleFont *font);
// Sets the fields in order (style, name, colour, height, size, pitch, style); a bad
// colour or number throws std::runtime_error and leaves the fields set before it.
void TextToFont(StyleFont &font, const QString &text);
QString PenToText(const StylePen *pen);
void TextToPen(StylePen &pen, const QString &text);
