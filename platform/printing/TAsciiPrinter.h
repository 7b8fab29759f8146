#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class RawTextSink;

// Prints lines of text as raw bytes. Marker characters in the text stand for
// printer control codes (or for a text such as the table number) and are
// replaced in one pass; every other character is converted to the printer's
// code page, here and nowhere else. A job starts with the line-spacing code
// (only when lines end with a line feed) and the pitch code, each chosen by
// its index; each line ends with CR LF, or CR alone without SendLineFeed.
class TAsciiPrinter {
public:
    TAsciiPrinter();

    void clearMarkers();
    // The marker is replaced by these bytes as they stand.
    void setMarkerCodes(QChar marker, const QByteArray &codes);
    // The marker is replaced by this text, converted to the code page.
    void setMarkerText(QChar marker, const QString &text);
    bool hasMarker(QChar marker) const { return m_markers.contains(marker); }
    QByteArray markerBytes(QChar marker) const;

    void setLineSpacingCodes(const QList<QByteArray> &codes) { m_lineSpacingCodes = codes; }
    QList<QByteArray> lineSpacingCodes() const { return m_lineSpacingCodes; }
    void setPitchCodes(const QList<QByteArray> &codes) { m_pitchCodes = codes; }

    void setSendLineFeed(bool on) { m_sendLineFeed = on; }
    bool sendLineFeed() const { return m_sendLineFeed; }
    // Index into the line-spacing codes; one outside them sends none.
    void setLineSpacing(int index) { m_lineSpacing = index; }
    // Index into the pitch codes; one outside them sends none.
    void setPitch(int index) { m_pitch = index; }
    // An iconv name; "WINDOWS-1252" unless set.
    void setCodePage(const QByteArray &codepage) { m_codePage = codepage; }

    // The bytes of one job.
    QByteArray render(const QStringList &lines) const;
    // Renders the lines and sends them to the sink as one job.
    void print(const RawTextSink &sink, const QString &title, const QStringList &lines) const;

private:
    struct Replacement {
        bool isText = false;
        QByteArray codes;
        QString text;
    };
    QByteArray encode(const QString &text) const;
    void appendLine(QByteArray &out, const QString &line) const;

    void noteMarker(QChar marker);

    QHash<QChar, Replacement> m_markers;
    // Which characters may be markers, so that the others need no look-up.
    std::array<bool, 256> m_markerLatin1 {};
    bool m_markerAbove = false;
    QList<QByteArray> m_lineSpacingCodes;
    QList<QByteArray> m_pitchCodes;
    bool m_sendLineFeed = true;
    int m_lineSpacing = -1;
    int m_pitch = -1;
    QByteArray m_codePage = "WINDOWS-1252";
};
