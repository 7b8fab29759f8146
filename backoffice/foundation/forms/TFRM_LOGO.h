#pragma once

#include <QWidget>

struct TCurrentUser;
class QLabel;
class QPushButton;
class TDeskPrompter;
class TDmLogin;
class TGlobalSettings;
class TLabel3D;
class TMrvEdit;
class TPanel3D;
class Database;

// The login window: company, program name, build text, dealer, the login and password
// edits (upper case) and "&Avanti" / "&Uscita". Emits loggedIn after a good check
// (user() is the operator), exitRequested after "&Uscita" or the third failure. The dealer
// and the company come from the run's settings, which outlive the window.
class TFRM_LOGO : public QWidget {
    Q_OBJECT
public:
    // cipherKey: the installation's password cipher key, for the login check.
    TFRM_LOGO(Database *rrConfig, const QString &cipherKey, TDeskPrompter &prompter,
        const TGlobalSettings &settings, QWidget *parent = nullptr);
    ~TFRM_LOGO() override;

    TMrvEdit *loginEdit() const { return m_login; }
    TMrvEdit *passwordEdit() const { return m_password; }

    // The check of "&Avanti" and Enter.
    void Avanti();
    // The operator logged in; empty before.
    const TCurrentUser &user() const;

signals:
    void loggedIn();
    void exitRequested();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const TGlobalSettings &m_settings;
    TDmLogin *m_check;
    TPanel3D *m_company;
    TMrvEdit *m_login;
    TMrvEdit *m_password;
    bool m_activated = false;
};
