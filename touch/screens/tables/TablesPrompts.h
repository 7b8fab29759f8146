#pragma once

#include "TouchMessageKind.h"

#include <QString>
#include <functional>

class MessageLogSink;
class QWidget;

// The small touch dialogs the table dialogs ask through: the message box, the keyboard,
// the whole-number and decimal pads, and the beep. Touch() gives the real dialogs; tests
// answer them with a script.
struct TablesPrompts {
    // Kind and text -> 1 "Ok" or 7 "Annulla".
    std::function<ModalResult(TouchMessageKind kind, const QString &text)> messaggio;
    // The text in and out; the modal result.
    std::function<ModalResult(QString &testo, const QString &titolo, const QString &etichetta)>
        tastiera;
    // The number pad with "Annulla"; the modal result.
    std::function<ModalResult(int &valore, const QString &titolo, const QString &etichetta)> numero;
    std::function<ModalResult(double &valore, const QString &titolo, const QString &etichetta)>
        decimale;
    std::function<void()> beep;

    // log: where the messages are logged (not owned; nullptr: not logged).
    static TablesPrompts Touch(MessageLogSink *log, QWidget *parent = nullptr);
};
