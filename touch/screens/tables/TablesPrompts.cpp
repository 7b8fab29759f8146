/*
 * Binds each prompt to a real touch dialog, so that the table dialogs call plain functions and
 * never name the dialog behind them.
 */
#include "TablesPrompts.h"

#include "TWnDouble.h"
#include "TWnMessageDlg.h"
#include "TWnNumero.h"
#include "TWnTastiera.h"

#include <QApplication>

TablesPrompts TablesPrompts::Touch(MessageLogSink *log, QWidget *parent)
{
    TablesPrompts p;
    // The closures hold log and parent as bare pointers, and copies of the struct share them: both
    // must outlive the last copy that is called.
    p.messaggio = [log, parent](TouchMessageKind kind, const QString &text) {
        return ShowTouchMessage(log, kind, text, parent);
    };
    p.tastiera = [parent](QString &testo, const QString &titolo, const QString &etichetta) {
        return ShowTastiera(testo, QString(), titolo, etichetta, nullptr, parent);
    };
    p.numero = [parent](int &valore, const QString &titolo, const QString &etichetta) {
        return ShowNumero(valore, titolo, etichetta, true, parent);
    };
    p.decimale = [parent](double &valore, const QString &titolo, const QString &etichetta) {
        return ShowDouble(valore, titolo, etichetta, parent);
    };
    p.beep = [] { QApplication::beep(); };
    return p;
}
