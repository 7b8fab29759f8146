#pragma once

#include "ModalResult.h"
#include "TouchMessageKind.h"

#include <QList>
#include <QStringList>

// The touch message boxes a scripted dialog was shown, each recorded as "kind:text".
// A question (TouchMessageKind::Conferma) takes the next of `answers`, mrOk when none is
// left; every other kind of message answers mrOk.
struct RecordedMessages {
    QStringList messages;
    QList<ModalResult> answers;
    ModalResult record(TouchMessageKind kind, const QString &text)
    {
        messages << QString::number(int(kind)) + QLatin1Char(':') + text;
        return kind == TouchMessageKind::Conferma && !answers.isEmpty() ? answers.takeFirst()
                                                                        : mrOk;
    }
};
