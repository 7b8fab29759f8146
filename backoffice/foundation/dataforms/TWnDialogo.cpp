/*
 * Asks a question with two buttons and reports which one was pressed. Both buttons accept the
 * dialog and differ only in the number they store in m_answer, so the result of exec() does not
 * tell them apart and answer() has to be read. ShowChoiceDialog does the whole round: it creates
 * the window, fills in the texts, runs it and returns the answer.
 */
#include "TWnDialogo.h"

#include "FormBase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

TWnDialogo::TWnDialogo(QWidget *parent)
    : TDataForm(parent)
{
    setObjectName(QStringLiteral("WnDialogo"));
    setWindowTitle(QStringLiteral("Messaggio"));
    auto *col = new QVBoxLayout(this);
    // The question's picture at the top, its text wrapped beside it.
    auto *row = new QHBoxLayout;
    using FormBase::CaptionRow;
    // Both labels are created here and fetched by name below. The casts to QLabel are unchecked,
    // so the rows must stay caption rows and the names must match.
    const FormBase::FormFields domanda = FormBase::LayOutLine(this, row, nullptr,
        {CaptionRow(0, 0, {}, QStringLiteral("Image1"), 1, QStringLiteral("Image1")),
            CaptionRow(0, 0, {}, QStringLiteral("LbMessaggio"), 1, QStringLiteral("LbMessaggio"))});
    auto *image = static_cast<QLabel *>(domanda.control(QStringLiteral("Image1")));
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    row->setAlignment(image, Qt::AlignTop);
    LbMessaggio = static_cast<QLabel *>(domanda.control(QStringLiteral("LbMessaggio")));
    LbMessaggio->setFixedSize(289, 45);
    LbMessaggio->setWordWrap(true);
    row->setStretchFactor(LbMessaggio, 1);
    auto *buttons = new QHBoxLayout;
    // The captions are left empty because ShowChoiceDialog sets them for each question.
    const FormBase::DialogButtons answers = FormBase::AddDialogButtons(this, QString(), QString());
    Bt_1 = answers.ok;
    Bt_1->setObjectName(QStringLiteral("Bt_1"));
    Bt_2 = answers.cancel;
    Bt_2->setObjectName(QStringLiteral("Bt_2"));
    // The second is an answer too, not a cancel: Enter presses it when it has the focus.
    Bt_2->setAutoDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(Bt_1);
    buttons->addWidget(Bt_2);
    buttons->addStretch(1);
    col->addLayout(row);
    col->addLayout(buttons);
    // The answer is stored before accept(), so it is in place when exec() returns.
    connect(Bt_1, &QPushButton::clicked, this, [this] {
        m_answer = 0;
        accept();
    });
    connect(Bt_2, &QPushButton::clicked, this, [this] {
        m_answer = 1;
        accept();
    });
}

TWnDialogo::~TWnDialogo() = default;

int ShowChoiceDialog(const QString &message, const QString &caption1, const QString &caption2)
{
    // A new window for each question starts with m_answer at 0, which is what Esc or the close box
    // returns. It must outlive exec(), since the answer is read from it afterwards.
    auto dialog = std::make_unique<TWnDialogo>();
    dialog->LbMessaggio->setText(message);
    dialog->Bt_1->setText(caption1);
    dialog->Bt_2->setText(caption2);
    dialog->exec();
    return dialog->answer();
}
