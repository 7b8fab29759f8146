/*
 * Takes a badge number, typed, swiped or searched, and applies it to the sale's header, with an
 * optional set-menu code beside it. The constructor builds the controls, preloads the header's
 * badge and then connects the signals. The flag m_digitato records whether the text was entered in
 * this dialog or came from the header, and GetNumeroBadge passes it on when the text is turned
 * into a number. Conferma applies that number through TDmBadge and closes the dialog only if it is
 * accepted. ShowBadge wraps all this in one modal call.
 */
#include "TFRM_BADGE.h"

#include "Dataset.h"
#include "FormBase.h"
#include "TDeskPrompter.h"
#include "TDmVendita.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TFRM_BADGE::TFRM_BADGE(
    Contesto contesto, const QString &menu, bool mostraMenu, Dataset &testata, QWidget *parent)
    : TDataForm(parent, QStringLiteral("FRM_BADGE"), QStringLiteral("Badge"), 0)
    , m_contesto(std::move(contesto))
    , m_testata(testata)
{
    // Enter presses OK, a swipe ending with Enter too; the dialog opens over the sale.
    useOwnKeys();
    // Creates every control the lines below use, so it has to come first.
    costruisciCampi(menu);
    for (QWidget *w : {static_cast<QWidget *>(LbMenu), static_cast<QWidget *>(FIELD_DECOD1),
             static_cast<QWidget *>(BTN_DECOD1), static_cast<QWidget *>(LBL_DECOD1)})
        w->setVisible(mostraMenu);
    // The click handler calls ricerca without testing it, so the button must stay hidden when
    // there is none: calling an empty std::function throws.
    BbRicerca->setVisible(bool(m_contesto.ricerca));

    const int numero = testata.value(QStringLiteral("NUMEROBADGE")).toInt();
    // setText does not emit textEdited, so m_digitato stays false and a number loaded here is not
    // taken for one entered by the operator.
    if (numero != 0)
        EdBadge->setText(QString::number(numero));
    decodificaMenu();
    collega();
}

void TFRM_BADGE::costruisciCampi(const QString &menu)
{
    auto *g = new QGridLayout(this);
    using FormBase::TextRow;
    const FormBase::FormFields campi = FormBase::LayOutFields(this, g, nullptr,
        {
            TextRow(0, 0, QStringLiteral("Num. badge: "), QStringLiteral("Badge"), 2),
            TextRow(1, 0, QString::fromUtf8("Menù: "), QStringLiteral("MENU")),
        });
    EdBadge = campi.edit(QStringLiteral("Badge"));
    LbMenu = campi.label(QStringLiteral("MENU"));
    // The captions say what each edit is: no hint over the edits besides.
    for (const char *campo : {"Badge", "MENU"})
        campi.edit(QLatin1String(campo))->setToolTip(QString());
    // The menu's code: the dialog names it and connects the search itself.
    FormBase::DecodeStyle stile = FormBase::OwnDecode();
    stile.labelText = QString();
    const FormBase::DecodeParts decodifica
        = FormBase::AddDecode(campi.edit(QStringLiteral("MENU")), 1, 0, stile, {}, false);
    FIELD_DECOD1 = decodifica.edit;
    FIELD_DECOD1->setText(menu);
    // Set after the text, the limit also cuts a longer code passed in by the caller, and ShowBadge
    // then hands back the shortened one.
    FIELD_DECOD1->setMaxLength(20);
    BTN_DECOD1 = static_cast<QToolButton *>(decodifica.button);
    LBL_DECOD1 = decodifica.label;
    g->addWidget(BTN_DECOD1, 1, 2);
    g->addWidget(LBL_DECOD1, 2, 1, 1, 2);
    auto *b = new QHBoxLayout;
    // Enter presses OK, never the cancel.
    const FormBase::DialogButtons buttons = FormBase::AddDialogButtons(this);
    BitBtn1 = buttons.ok;
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = buttons.cancel;
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BbRicerca = FormBase::AddPlainButton(
        this, nullptr, {QStringLiteral("BbRicerca"), QStringLiteral("&Ricerca badge")});
    for (QPushButton *p : {BitBtn1, BitBtn2, BbRicerca})
        b->addWidget(p);
    g->addLayout(b, 3, 0, 1, 3);
}

void TFRM_BADGE::collega()
{
    // textEdited comes only from the user's own editing, so the setText that puts the capitals in
    // does not call this handler again.
    connect(EdBadge, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_digitato = true;
        const QString upper = text.toUpper();
        if (upper != text)
            EdBadge->setText(upper);
    });
    connect(FIELD_DECOD1, &QLineEdit::textEdited, this,
        [this](const QString &text) { FIELD_DECOD1->setText(text.toUpper()); });
    connect(FIELD_DECOD1, &QLineEdit::editingFinished, this, &TFRM_BADGE::decodificaMenu);
    connect(BTN_DECOD1, &QToolButton::clicked, this, [this] {
        if (!m_contesto.ricercaMenu)
            return;
        const QString codice = m_contesto.ricercaMenu(FIELD_DECOD1->text().left(20));
        FIELD_DECOD1->setFocus();
        // setText emits no editingFinished, so the description is refreshed by hand. When the
        // lookup gives back the same code there is nothing to refresh.
        if (codice != FIELD_DECOD1->text()) {
            FIELD_DECOD1->setText(codice);
            decodificaMenu();
        }
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TFRM_BADGE::Conferma);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BbRicerca, &QPushButton::clicked, this, [this] {
        const int scelto = m_contesto.ricerca(this);
        if (scelto == 0)
            return;
        // The venue's prefix first, so that the typed number is read as a swipe.
        EdBadge->setText(m_contesto.badge->CodiceBadge() + QString::number(scelto));
        // Set by hand because setText does not emit textEdited; otherwise the number found would
        // be read like the one loaded from the header.
        m_digitato = true;
        EdBadge->setFocus();
    });
}

int TFRM_BADGE::ShowBadge(
    Contesto contesto, QString &menu, bool mostraMenu, Dataset &testata, QWidget *parent)
{
    TFRM_BADGE dialog(std::move(contesto), menu, mostraMenu, testata, parent);
    const int r = dialog.exec();
    // Copied back whatever the result, a cancel included, so a caller that wants only a confirmed
    // menu has to check the returned value first.
    menu = dialog.FIELD_DECOD1->text();
    return r;
}

void TFRM_BADGE::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    // The base names decode labels from its catalogue; the menu's is named here.
    decodificaMenu();
    EdBadge->setFocus();
}

// An empty edit gives 0 without asking TDmBadge. Conferma does not stop on that 0 but passes it to
// ApplicaBadge like any other number.
int TFRM_BADGE::GetNumeroBadge() const
{
    const QString testo = EdBadge->text();
    if (testo.isEmpty())
        return 0;
    return m_contesto.badge->GetNumeroBadge(testo, m_digitato, m_contesto.lettore);
}

void TFRM_BADGE::decodificaMenu()
{
    // Without a data module there is nothing to look the code up in, and the label shows dots
    // instead.
    LBL_DECOD1->setText(m_contesto.dm
            ? m_contesto.dm->DecodificaCodice(QStringLiteral("MenuT"), FIELD_DECOD1->text())
            : QStringLiteral("...."));
}

// A refused badge keeps the dialog open for another try, the header as it was.
void TFRM_BADGE::Conferma()
{
    // ApplicaBadge reports a refusal by throwing, while a text it returns is just a notice, shown
    // before the dialog closes as accepted. The prompter is optional: without one both outcomes
    // pass silently, but a refusal still keeps the dialog open. Exceptions not derived from
    // std::exception are not caught here.
    try {
        const QString messaggio = m_contesto.badge->ApplicaBadge(m_testata, GetNumeroBadge());
        if (!messaggio.isEmpty() && m_contesto.prompter)
            m_contesto.prompter->showInformation(messaggio);
    } catch (const std::exception &e) {
        if (m_contesto.prompter)
            m_contesto.prompter->showError(QString::fromUtf8(e.what()));
        EdBadge->setFocus();
        // With the refused text selected, the next swipe or typed number replaces it instead of
        // being added to it.
        EdBadge->selectAll();
        return;
    }
    accept();
}
