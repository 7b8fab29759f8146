/*
 * Collects a customer's heading data on a form with an on-screen keyboard. Every edit reports its
 * events to eventFilter, which points the keyboard at the field in use. Conferma trims and checks
 * the tax codes and lets the base class go on only if they are valid. ShowIntestaCli runs the
 * dialog and copies the fields to the caller, and storing them is left to that caller.
 */
#include "TWnIntestaCli.h"

#include "ChiusuraScelte.h"
#include "EditWholeNumber.h"
#include "ModalResult.h"
#include "TKeyboard.h"
#include "TWnMessageDlg.h"
#include "UpperCaseValidator.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

TWnIntestaCli::TWnIntestaCli(QWidget *parent)
    : TMdWnTastiera(parent)
{
    setObjectName(QStringLiteral("TWnIntestaCli"));
    setTitleText(QStringLiteral("Intesta cliente"));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Creates an edit and installs the event filter the keyboard depends on; an edit made without
    // it would never be linked to the keys. A length of 0 leaves Qt's default limit.
    const auto campo = [this](const char *nome, int lunghezza) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setMinimumHeight(36);
        if (lunghezza > 0)
            e->setMaxLength(lunghezza);
        e->installEventFilter(this);
        return e;
    };
    // The pattern also matches an empty text, so the field can be cleared. The validator belongs
    // to its edit and is deleted with it.
    const auto soloCifre = [](QLineEdit *e) {
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    };
    m_intesta = campo("EtIntesta", 0);
    m_piva = campo("EtPIva", 11);
    soloCifre(m_piva);
    m_cf = campo("edtCF", 16);
    m_cf->setValidator(new UpperCaseValidator(m_cf));
    m_indirizzo = campo("EtIndirizzo", 0);
    m_cap = campo("EtCAP", 5);
    soloCifre(m_cap);
    m_prov = campo("EtProv", 2);
    m_prov->setValidator(new UpperCaseValidator(m_prov));
    m_comune = campo("EtComune", 0);
    m_salva = new QCheckBox(QStringLiteral("Salva dati cliente"), this);
    m_salva->setObjectName(QStringLiteral("CBSalva"));
    m_salva->setToolTip(QStringLiteral("Salva i dati inseriti\r\nin anagrafica clienti"));
    m_salva->setMinimumHeight(48);

    grid->addWidget(new QLabel(QStringLiteral("Ragione Sociale"), this), 0, 0);
    grid->addWidget(m_intesta, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Partita IVA"), this), 1, 0);
    grid->addWidget(m_piva, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Codice Fiscale"), this), 1, 2);
    grid->addWidget(m_cf, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Indirizzo"), this), 2, 0);
    grid->addWidget(m_indirizzo, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Comune"), this), 3, 0);
    grid->addWidget(m_comune, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("CAP"), this), 3, 2);
    auto *capProv = new QHBoxLayout;
    capProv->addWidget(m_cap, 1);
    capProv->addWidget(new QLabel(QStringLiteral("Prov."), this));
    capProv->addWidget(m_prov);
    grid->addLayout(capProv, 3, 3);
    grid->addWidget(m_salva, 4, 1, 1, 3);
    m_cap->setFixedWidth(90);
    m_prov->setFixedWidth(60);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    Content()->addLayout(grid);
    resize(790, 590);
    m_intesta->setFocus();
    // The dialog is not visible yet, so setFocus brings no focus event now; the explicit link
    // gives the keyboard a target from the start.
    Keyboard1()->setLinkedControl(m_intesta);
}

// Watches the edits without consuming anything: every event is passed on to the base class.
bool TWnIntestaCli::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::FocusIn) {
        Keyboard1()->setLinkedControl(edit);
    } else if (edit && event->type() == QEvent::MouseButtonRelease
        && (edit == m_piva || edit == m_prov || edit == m_cap || edit == m_cf)) {
        // The filter sees the release before the edit does. Selecting from a zero timer lets the
        // edit finish its own mouse handling first, which could otherwise disturb the selection.
        // It applies to the short code fields, where a touch usually means retyping; in the name,
        // address and town a touch just places the cursor.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return TMdWnTastiera::eventFilter(watched, event);
}

// The trimmed texts are written back to the edits, because ShowIntestaCli later reads them from
// there. When IntestazioneValida refuses them, the warning is shown and the dialog stays open with
// the data typed so far.
void TWnIntestaCli::Conferma()
{
    m_piva->setText(m_piva->text().trimmed());
    m_cf->setText(m_cf->text().trimmed());
    if (!IntestazioneValida(m_piva->text(), m_cf->text())) {
        ShowTouchMessage(messageLog, TouchMessageKind::Avvertimento,
            QStringLiteral("La P.IVA e il Cod.Fiscale sono obbligatori\r\nSe inseriti verificarne "
                           "la correttezza"),
            this);
        return;
    }
    TMdWnTastiera::Conferma();
}

// The output arguments are overwritten whatever the result, including after a cancel, so the
// caller must test for mrOk before using them. They are not read as starting values either: the
// form opens without them.
ModalResult ShowIntestaCli(QString &nome, QString &partitaIva, QString &codiceFiscale, bool &salva,
    int &cap, QString &provincia, QString &comune, QString &indirizzo, MessageLogSink *log,
    QWidget *parent)
{
    TWnIntestaCli dlg(parent);
    dlg.messageLog = log;
    const ModalResult result = modalResult(dlg.exec());
    nome = dlg.EtIntesta()->text();
    partitaIva = dlg.EtPIva()->text();
    codiceFiscale = dlg.EdtCF()->text();
    salva = dlg.CBSalva()->isChecked();
    cap = EditWholeNumber(dlg.EtCAP());
    provincia = dlg.EtProv()->text();
    comune = dlg.EtComune()->text();
    indirizzo = dlg.EtIndirizzo()->text();
    return result;
}
