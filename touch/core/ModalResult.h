#pragma once

#include <functional>

// Results of the touch dialogs and of the touch message box. A dialog closes with one of these
// as its QDialog result code (done(mrOk)); modalResult() reads the code exec() gives back.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    // "Annulla" of the date-of-the-menu choice: no date, and do not go on.
    mrAbort = 3,
    // "Annulla" of the touch message box.
    mrNo = 7,
};

// The result a touch dialog closed with: the code QDialog::exec() returned.
constexpr ModalResult modalResult(int dialogCode)
{
    return static_cast<ModalResult>(dialogCode);
}

// Runs a touch dialog; when it closes with "Ok", value takes what get reads from it (a
// member function of the dialog or a callable on it).
template<class Dialog, class Value, class Get>
ModalResult execInto(Dialog &dialog, Value &value, Get get)
{
    const ModalResult result = modalResult(dialog.exec());
    if (result == mrOk)
        value = std::invoke(get, dialog);
    return result;
}
