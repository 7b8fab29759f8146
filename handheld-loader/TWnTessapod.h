#pragma once

#include "TDmTessapod.h"

#include <QWidget>

class MenuDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class Session;

// The loader's window: the exchange tab (log, menu of the day, the update button)
// and the configuration tab (the PC's address and the port). A successful update
// closes it; closing saves the address and the log.
class TWnTessapod : public QWidget, public TessapodUi {
    Q_OBJECT
public:
    // session: the program's engine session, which outlives the window.
    explicit TWnTessapod(Session &session, QWidget *parent = nullptr);
    ~TWnTessapod() override;

    TDmTessapod &dm() { return *m_dm; }
    // Creates the data module's state (settings, databases, log); throws as Avvia.
    void Avvia();

    QPlainTextEdit *Log() const { return m_log; }
    MenuDateEdit *MenuDelGiorno() const { return m_menuDelGiorno; }
    QLineEdit *IndirizzoIp() const { return m_indirizzoIp; }
    QLineEdit *Porta() const { return m_porta; }
    QPushButton *BtnAggiorna() const { return m_btnAggiorna; }
    QPushButton *BtnRicalcola() const { return m_btnRicalcola; }

    void Warning(const QString &text) override;
    void Information(const QString &text) override;
    bool ConfirmYesCancel(const QString &text) override;

    // Tests answer the confirmation and read the messages; without a display the
    // confirmation is Cancel and messages go to the log.
    void setConfirmAnswer(std::function<bool(const QString &)> answer)
    {
        m_confirm = std::move(answer);
    }
    QStringList shownMessages() const { return m_messages; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void AggiornaClick();
    void RicalcolaClick();
    void HelpClick();
    void fieldsToModule();
    void showError(const QString &text);
    bool offscreen() const;

    TDmTessapod *m_dm = nullptr;
    QTabWidget *m_tabs = nullptr;
    QPlainTextEdit *m_log = nullptr;
    MenuDateEdit *m_menuDelGiorno = nullptr;
    QPushButton *m_btnAggiorna = nullptr;
    QLineEdit *m_indirizzoIp = nullptr;
    QLineEdit *m_porta = nullptr;
    QPushButton *m_btnRicalcola = nullptr;
    std::function<bool(const QString &)> m_confirm;
    QStringList m_messages;
    bool m_closed = false;
};
