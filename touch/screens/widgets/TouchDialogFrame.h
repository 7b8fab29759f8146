#pragma once

#include <QDialog>
#include <QSize>

class MessageLogSink;
class TNetGradient;
class TColor95Button;
class QVBoxLayout;

// Common frame of the touch dialogs: no title bar (a gradient bar carries the title),
// a tiled background and a body below the bar for the dialog's own controls. Shown, the
// dialog is kept inside the screen's available geometry and centred on it.
class TouchDialogFrame : public QDialog {
    Q_OBJECT
public:
    explicit TouchDialogFrame(const QString &title, QWidget *parent = nullptr);

    TNetGradient *titleBar() const { return m_title; }
    QString titleText() const;
    void setTitleText(const QString &title);

    // The green confirm and maroon cancel buttons every touch dialog uses.
    static TColor95Button *makeOkButton(const QString &caption, QWidget *parent);
    static TColor95Button *makeCancelButton(const QString &caption, QWidget *parent);

    // The dialog's confirm and cancel keys, once made by makeOkAnnulla or addOkAnnullaRow
    // (nullptr in a dialog that has none).
    TColor95Button *BtnOk() const { return m_ok; }
    TColor95Button *BtnAnnulla() const { return m_annulla; }

    // Where the dialog's messages are logged (not owned; nullptr: not logged).
    MessageLogSink *messageLog = nullptr;

protected:
    // Esc closes with mrCancel, the result of "Annulla".
    void reject() override;
    QVBoxLayout *body() const { return m_body; }
    // Makes the confirm and cancel keys (BtnOk, BtnAnnulla), for the dialog to place.
    void makeOkAnnulla(const QString &okCaption, const QString &annullaCaption);
    // The "Ok" and "Annulla" keys (BtnOk, BtnAnnulla) at the right of a row added to the
    // body, of keySize when it is given.
    void addOkAnnullaRow(QSize keySize = {});
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_background = nullptr;
    TNetGradient *m_title = nullptr;
    QVBoxLayout *m_body = nullptr;
    TColor95Button *m_ok = nullptr;
    TColor95Button *m_annulla = nullptr;
};
