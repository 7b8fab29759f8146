#pragma once

#include <QDialog>
#include <QSize>
#include <utility>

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

protected:
    // Esc closes with mrCancel, the result of "Annulla".
    void reject() override;
    QVBoxLayout *body() const { return m_body; }
    // The "Ok" and "Annulla" keys at the right of a row added to the body, of keySize
    // when it is given: first "Ok", second "Annulla".
    std::pair<TColor95Button *, TColor95Button *> addOkAnnullaRow(QSize keySize = {});
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_background = nullptr;
    TNetGradient *m_title = nullptr;
    QVBoxLayout *m_body = nullptr;
};
