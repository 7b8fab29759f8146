/*
 * Writes and reads one bus frame as a kind byte followed by the fields of that kind. encode() and
 * read() must list the same fields in the same order, since the bytes carry no names or total
 * length.
 */
#include "BusFrame.h"

#include <QDataStream>
#include <QIODevice>

namespace {
constexpr auto StreamVersion = QDataStream::Qt_6_0;
}

QByteArray BusFrame::encode() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << quint8(kind);
    switch (kind) {
    case Post:
    case Send:
        out << msg << wParam << lParam;
        break;
    case Answer:
        out << result;
        break;
    case Describe:
        break;
    case Description:
        out << className << title;
        break;
    }
    return bytes;
}

std::optional<BusFrame> BusFrame::read(QIODevice *device, bool &bad)
{
    bad = false;
    QDataStream in(device);
    in.setVersion(StreamVersion);
    in.startTransaction();
    quint8 kind = 0;
    in >> kind;
    BusFrame f;
    f.kind = Kind(kind);
    switch (kind) {
    case Post:
    case Send:
        in >> f.msg >> f.wParam >> f.lParam;
        break;
    case Answer:
        in >> f.result;
        break;
    case Describe:
        break;
    case Description:
        in >> f.className >> f.title;
        break;
    default:
        // An unknown kind is bad only if the byte was really read. On an empty device kind stays 0
        // with a read-past-end status, and the commit below fails and restores the position.
        if (in.status() == QDataStream::Ok) {
            in.abortTransaction();
            bad = true;
            return std::nullopt;
        }
    }
    if (in.status() == QDataStream::ReadCorruptData) {
        in.abortTransaction();
        bad = true;
        return std::nullopt;
    }
    if (!in.commitTransaction())
        return std::nullopt;
    return f;
}
