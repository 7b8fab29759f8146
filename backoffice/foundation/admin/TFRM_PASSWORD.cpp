/*
 * Lets the logged-in operator replace their own password. The constructor shows the login and name
 * above three masked edits, and the first show opens the password module on that login. Conferma
 * takes the typed texts, empties the edits and hands the texts to the module, closing the form
 * only if the call returns.
 */
#include "TFRM_PASSWORD.h"

#include "FormBase.h"
#include "TCurrentUser.h"
#include "TDmPassword.h"
#include "Table.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace FormBase;

TFRM_PASSWORD::TFRM_PASSWORD(
    Database *rrConfig, const QString &cipherKey, const TCurrentUser &user, QWidget *parent)
    : TDataForm(
        parent, QStringLiteral("FRM_PASSWORD"), QStringLiteral("Impostazione della Password"), 1480)
    , m_dm(std::make_unique<TDmPassword>(rrConfig, cipherKey, prompter()))
    , m_user(user)
{
    auto *col = new QVBoxLayout(this);
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    QPushButton *post
        = AddButton(panel, tools, QStringLiteral("DB_NAV1"), QStringLiteral("Conferma"), 2);
    QPushButton *cancel
        = AddButton(panel, tools, QStringLiteral("BtnAnnulla"), QStringLiteral("Annulla"), 2);
    addExitButton(tools, QStringLiteral("SpeedButton5"), QStringLiteral("Uscita dalla funzione"),
        QStringLiteral("Uscita dalla funzione"));
    col->addWidget(panel);

    const FieldBox login
        = AddColumnBox(this, QStringLiteral(" Login di accesso alla procedura "), nullptr, {});
    LayOutShownTexts(login.box, login.column,
        {ShownTextRow(QStringLiteral("Login"), QStringLiteral("LOGIN"), m_user.Login),
            ShownTextRow(
                QStringLiteral("Nome utente"), QStringLiteral("NOMEUTENTE"), m_user.NomeUtente)});
    col->addWidget(login.box);
    const FieldBox box
        = AddColumnBox(this, QStringLiteral(" Impostazione della nuova password "), nullptr,
            {
                DialogRow(QStringLiteral("Originale"), QStringLiteral("ED_ORIG"), RowKind::Text),
                DialogRow(QStringLiteral("Nuova"), QStringLiteral("ED_NUOVA"), RowKind::Text),
                DialogRow(QStringLiteral("Verifica"), QStringLiteral("ED_VERI"), RowKind::Text),
            });
    const FormFields &edits = box.fields;
    m_orig = edits.edit(QStringLiteral("ED_ORIG"));
    m_nuova = edits.edit(QStringLiteral("ED_NUOVA"));
    m_veri = edits.edit(QStringLiteral("ED_VERI"));
    // Typing "nuova1" gives "NUOVA1", so it is the upper-case text that reaches the module and
    // ends up stored.
    for (QLineEdit *e : {m_orig, m_nuova, m_veri}) {
        e->setMaxLength(18);
        e->setEchoMode(QLineEdit::Password);
        TypeUpperCase(e);
    }
    col->addWidget(box.box);

    connect(post, &QPushButton::clicked, this, &TFRM_PASSWORD::Conferma);
    // Only empties the edits: the form stays open and the module is not called.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_orig->clear();
        m_nuova->clear();
        m_veri->clear();
    });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this, this, [this] { Conferma(); });
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this, this, [this] { reject(); });
    resize(420, 260);
}

// Defined here, where TDmPassword is complete, because the unique_ptr in the header sees only a
// forward declaration and could not delete it there.
TFRM_PASSWORD::~TFRM_PASSWORD() = default;

void TFRM_PASSWORD::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    // A form can be shown more than once. After Apri has returned true it is not called again;
    // after a false the next show tries again.
    if (!m_opened)
        m_opened = m_dm->Apri(m_user.Login);
}

void TFRM_PASSWORD::Conferma()
{
    QString orig = m_orig->text();
    QString nuova = m_nuova->text();
    QString veri = m_veri->text();
    // The texts are copied first and the edits emptied before the call, so an exception from
    // CambiaPassword leaves no password in the form and skips accept().
    m_orig->clear();
    m_nuova->clear();
    m_veri->clear();
    m_dm->CambiaPassword(orig, nuova, veri);
    accept();
}
