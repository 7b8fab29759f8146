/*
 * Builds the frameless login window and passes what the operator types to a TDmLogin, which
 * decides the outcome. The button and the Enter key, caught by an event filter on both edits, lead
 * to the same Avanti(). The window never closes itself or opens another: it reports the result by
 * signal and leaves the next step to whoever is connected. The operator returned by user() is held
 * by the checker, not by the window.
 */
#include "TFRM_LOGO.h"

#include "FormBase.h"
#include "TDmLogin.h"
#include "TGlobalSettings.h"
#include "TLabel3D.h"
#include "TMrvEdit.h"
#include "TPanel3D.h"
#include "UtilsBuildNumber.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

// The checker is created as a child of the window, so Qt deletes it along with the window. The
// settings are kept by reference, not copied.
TFRM_LOGO::TFRM_LOGO(Database *rrConfig, const QString &cipherKey, TDeskPrompter &prompter,
    const TGlobalSettings &settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_settings(settings)
    , m_check(new TDmLogin(rrConfig, cipherKey, prompter, this))
{
    setObjectName(QStringLiteral("FRM_LOGO"));
    setWindowTitle(QStringLiteral("Form di Login"));
    setAutoFillBackground(true);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 16, 12);

    m_company = new TPanel3D(this);
    m_company->setObjectName(QStringLiteral("PanCompany"));
    m_company->setMinimumHeight(32);
    col->addWidget(m_company);

    auto *title = new TLabel3D(QStringLiteral("Cuvodesk"), this);
    title->setFont3D(TFont3D::lsRaised);
    QFont big = title->font();
    big.setPointSize(30);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    title->setMinimumHeight(60);
    col->addWidget(title);

    using FormBase::CaptionRow;
    // The fields come back by object name, which is how the loop below finds the labels again.
    const FormBase::FormFields captions = FormBase::LayOutLine(this, col, nullptr,
        {
            CaptionRow(0, 0, QStringLiteral("sistema per il rilevamento delle attività di vendita"),
                QStringLiteral("LbSubtitle"), 1, QStringLiteral("LbSubtitle")),
            CaptionRow(0, 0, BuildNumberText(BackOfficeBuild), QStringLiteral("LbVersionLabel"), 1,
                QStringLiteral("LbVersionLabel")),
            CaptionRow(0, 0, QStringLiteral("realizzato da Cuvo Sistemi"),
                QStringLiteral("LbProducer"), 1, QStringLiteral("LbProducer")),
            CaptionRow(0, 0, QStringLiteral("distribuito da ") + m_settings.Rivenditore,
                QStringLiteral("LBL_RIV"), 1, QStringLiteral("LBL_RIV")),
        });
    // The cast result is used without a test, so each name here must match a caption row above
    // that yields a QLabel.
    for (const char *name : {"LbSubtitle", "LbVersionLabel", "LbProducer", "LBL_RIV"})
        qobject_cast<QLabel *>(captions.control(QString::fromLatin1(name)))
            ->setAlignment(Qt::AlignCenter);

    // The captions in the first column, the edits (upper case, 18 at most) beside them.
    auto *grid = new QGridLayout;
    FormBase::LayOutFields(this, grid, nullptr,
        {
            CaptionRow(0, 0, QStringLiteral("Login"), QStringLiteral("Login")),
            CaptionRow(1, 0, QStringLiteral("Password"), QStringLiteral("Password")),
        });
    m_login = new TMrvEdit(this);
    m_login->setObjectName(QStringLiteral("MrvEdit1"));
    m_login->setCharCase(TMrvEdit::TEditCharCase::ecUpperCase);
    m_login->setMaxLength(18);
    m_password = new TMrvEdit(this);
    m_password->setObjectName(QStringLiteral("MrvEdit2"));
    m_password->setCharCase(TMrvEdit::TEditCharCase::ecUpperCase);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(18);
    grid->addWidget(m_login, 0, 1);
    grid->addWidget(m_password, 1, 1);
    col->addLayout(grid);

    // The Uscita button only emits the signal; the window stays open until the receiver acts.
    FormBase::AddButtonRow(this, col,
        {
            {{}, QStringLiteral("&Avanti"), true, 0, {}, [this] { Avanti(); }},
            {{}, QStringLiteral("&Uscita"), true, 0, {}, [this] { emit exitRequested(); }},
        });
    // The filter sees key presses before the edits do, which lets Enter start the check from
    // either field.
    m_login->installEventFilter(this);
    m_password->installEventFilter(this);
    resize(420, 360);
}

TFRM_LOGO::~TFRM_LOGO() = default;

// The work is done at the first show only, so showing the window again neither moves the focus nor
// resets the caption. The company name is read here rather than in the constructor, so a value set
// in between is still picked up.
void TFRM_LOGO::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    m_company->setCaption(m_settings.CompanyName);
    m_login->setFocus();
}

bool TFRM_LOGO::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Avanti();
            // Returning true consumes the key, so the edit doesn't handle Enter as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

const TCurrentUser &TFRM_LOGO::user() const
{
    return m_check->user();
}

// Runs one login attempt and turns its result into signals. A good login clears the password edit
// before loggedIn goes out, so the receiver finds it already empty.
void TFRM_LOGO::Avanti()
{
    const TDmLogin::Result r = m_check->check(m_login->text(), m_password->text());
    switch (r) {
    case TDmLogin::Result::LoggedIn:
        m_password->clear();
        emit loggedIn();
        break;
    case TDmLogin::Result::Ended:
        emit exitRequested();
        break;
    // The window stays as it is, with the typed text kept, ready for another attempt.
    case TDmLogin::Result::Failed:
    case TDmLogin::Result::NoUser:
        break;
    }
}
