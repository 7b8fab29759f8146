#pragma once

#include <QDialog>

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
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_background = nullptr;
    TNetGradient *m_title = nullptr;
    QVBoxLayout *m_body = nullptr;
};
