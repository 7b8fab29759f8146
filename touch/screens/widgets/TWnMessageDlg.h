#pragma once

#include "TouchMessageKind.h"

#include <QDialog>

class MessageLogSink;
class ProgramIni;
class QLabel;
class QMediaPlayer;
class QTimer;
class TColor95Button;
class TNetGradient;

// The touch message box, of one of the kinds of TouchMessageKind. "Ok" gives mrOk,
// "Annulla" mrNo. The blinking warning sounds as the back-office INI of ini (the run's
// INI files, not owned) says ([Personalizzazioni] PathSuonoErrori and
// IntervalloSecondiSuonoErrori); without ini it does not sound.
class TWnMessageDlg : public QDialog {
    Q_OBJECT
public:
    explicit TWnMessageDlg(QWidget *parent = nullptr, ProgramIni *ini = nullptr);
    ~TWnMessageDlg() override;

    void SetKind(TouchMessageKind kind);
    void SetMessage(const QString &text);

    TouchMessageKind kind() const { return m_kind; }
    QString caption() const { return m_caption; }
    QString messageText() const;
    int messagePointSize() const;
    QString bandText() const;
    // Index in the image list of the picture shown now.
    int pictureIndex() const { return m_picture; }
    bool isBlinking() const;
    bool isSoundArmed() const;
    int soundIntervalMs() const;
    TColor95Button *okButton() const { return m_ok; }
    TColor95Button *noButton() const { return m_no; }

    void done(int result) override;

protected:
    // Esc answers as "Annulla" when it shows, else as "Ok": the result is always 1 or 7.
    void reject() override;
    // Return and Enter answer "Ok" (the touch buttons take no focus of their own).
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setPicture(int index);
    void armSound();
    void stopSound();

    ProgramIni *m_ini = nullptr;
    TouchMessageKind m_kind = TouchMessageKind::Avvertimento;
    QString m_caption;
    QString m_text;
    int m_picture = 2;
    int m_designPointSize = 14;
    // The box this many pixels taller than its design (at most as tall as the screen),
    // the label with it and the buttons below it.
    void allungaDi(int extra);
    // How much taller than its design the box is now.
    int m_extra = 0;
    QWidget *m_background = nullptr;
    TNetGradient *m_band = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_message = nullptr;
    TColor95Button *m_ok = nullptr;
    TColor95Button *m_no = nullptr;
    QTimer *m_timer = nullptr;
    QTimer *m_tmSuono = nullptr;
    QMediaPlayer *m_player = nullptr;
};

// Shows a message of the given kind and returns mrOk ("Ok") or mrNo ("Annulla"). Warnings,
// errors and questions are written to log (not owned; nullptr writes no row), as errors only
// the errors. ini: the run's INI files, for the blinking warning's sound (nullptr: none).
ModalResult ShowTouchMessage(MessageLogSink *log, TouchMessageKind kind, const QString &text,
    QWidget *parent = nullptr, ProgramIni *ini = nullptr);
