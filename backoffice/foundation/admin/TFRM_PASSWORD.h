#pragma once

#include "TCurrentUser.h"
#include "TDataForm.h"

#include <memory>

class Database;
class QLineEdit;
class TDmPassword;

// "Impostazione della Password": the logged-in operator changes the own password.
class TFRM_PASSWORD : public TDataForm {
    Q_OBJECT
public:
    // user: the operator logged in, whose password changes; cipherKey: the installation's
    // password cipher key.
    TFRM_PASSWORD(Database *rrConfig, const QString &cipherKey, const TCurrentUser &user,
        QWidget *parent = nullptr);
    ~TFRM_PASSWORD() override;

    TDmPassword &dm() const { return *m_dm; }
    QLineEdit *ED_ORIG() const { return m_orig; }
    QLineEdit *ED_NUOVA() const { return m_nuova; }
    QLineEdit *ED_VERI() const { return m_veri; }
    // The post: checks the three passwords, stores the new one and closes. A refusal
    // (EPass) passes on with the form still open; the typed texts are cleared either way.
    void Conferma();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<TDmPassword> m_dm;
    QLineEdit *m_orig;
    QLineEdit *m_nuova;
    QLineEdit *m_veri;
    bool m_opened = false;
    TCurrentUser m_user;
};
