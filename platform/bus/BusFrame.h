#pragma once

#include <QString>
#include <optional>

class QIODevice;

// What travels over one bus connection, in QDataStream form (Qt 6.0 layout,
// big-endian). A connection carries requests from the caller and, for a sent
// message or a description request, one reply from the window.
struct BusFrame {
    enum Kind : quint8 {
        Post = 1, // msg, wParam, lParam; no reply
        Send = 2, // msg, wParam, lParam; replied with Answer
        Answer = 3, // result
        Describe = 4, // no fields; replied with Description
        Description = 5, // className, title
    };

    Kind kind = Post;
    quint32 msg = 0;
    qint64 wParam = 0;
    qint64 lParam = 0;
    qint64 result = 0;
    QString className;
    QString title;

    QByteArray encode() const;
    // Reads one whole frame from the device, or nothing (and consumes nothing)
    // when it has not all arrived yet. Sets `bad` on a frame that cannot be read.
    static std::optional<BusFrame> read(QIODevice *device, bool &bad);
};
