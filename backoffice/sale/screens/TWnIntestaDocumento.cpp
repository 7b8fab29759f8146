/*
 * Asks for a customer code in a modal dialog and shows the matching name beside it. The static
 * Show functions build the dialog on the stack and pass it to mostra, which fills in the starting
 * code, runs the dialog and copies the code back on OK. The code lives only in the edit field:
 * typing, setCliente and the search all change that text, and Decodifica then refreshes the name
 * from it. A starting code of 0 also arms m_cercaSubito, which showEvent uses up to open the
 * search.
 */
#include "TWnIntestaDocumento.h"

#include "FormBase.h"
#include "TDmVendita.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

TWnIntestaDocumento::TWnIntestaDocumento(
    TDmVendita &dm, Ricerca ricerca, QWidget *parent, const QString &caption)
    : TDataForm(parent)
    , m_dm(dm)
    , m_ricerca(std::move(ricerca))
{
    setWindowTitle(caption);
    useOwnKeys();
    auto *g = new QGridLayout(this);
    const FormBase::FormFields testa = FormBase::LayOutFields(this, g, nullptr,
        {FormBase::CaptionRow(0, 0, QStringLiteral("Cliente: "), QStringLiteral("Cliente"))});
    LbMenu = static_cast<QLabel *>(testa.control(QStringLiteral("Cliente")));
    // The customer's code: the dialog names it and searches itself.
    FormBase::DecodeStyle stile = FormBase::OwnDecode();
    stile.labelMinWidth = 220;
    const FormBase::DecodeParts cliente
        = FormBase::AddDecode(this, 1, 0, stile, [this] { Cerca(); });
    FIELD_DECOD1 = cliente.edit;
    FIELD_DECOD1->setToolTip(QStringLiteral("Premere CTRL+T per aprire la ricerca clienti"));
    FormBase::TypeDigitsOnly(FIELD_DECOD1, 9);
    BTN_DECOD1 = static_cast<QToolButton *>(cliente.button);
    LBL_DECOD1 = cliente.label;
    // Enter presses OK, never the cancel.
    const FormBase::DialogButtons buttons = FormBase::AddDialogButtons(this);
    BitBtn1 = buttons.ok;
    BitBtn2 = buttons.cancel;
    g->addWidget(FIELD_DECOD1, 0, 1);
    g->addWidget(BTN_DECOD1, 0, 2);
    g->addWidget(LBL_DECOD1, 0, 3);
    g->addWidget(BitBtn1, 1, 2);
    g->addWidget(BitBtn2, 1, 3);
    // Qt emits this when the edit is left or Enter is pressed, not on setText, which is why
    // setCliente and Cerca call Decodifica themselves.
    connect(FIELD_DECOD1, &QLineEdit::editingFinished, this, &TWnIntestaDocumento::Decodifica);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Must run before the dialog is shown, because showEvent reads the flag set here. Code 42 gives
// the text "42" and no search; 0 gives an empty field and a search on opening.
void TWnIntestaDocumento::setCliente(int cliente)
{
    FIELD_DECOD1->setText(cliente ? QString::number(cliente) : QString());
    m_cercaSubito = cliente == 0;
    Decodifica();
}

// Empty text converts to 0, so OK on an empty field hands back "no customer".
int TWnIntestaDocumento::cliente() const
{
    return FIELD_DECOD1->text().toInt();
}

void TWnIntestaDocumento::Decodifica()
{
    LBL_DECOD1->setText(m_dm.DecodificaCodice(QStringLiteral("Tab_cli"), FIELD_DECOD1->text()));
}

void TWnIntestaDocumento::Cerca()
{
    // An empty std::function would throw if called, so without a search only the name is
    // refreshed. A result of 0 keeps the code already in the field.
    if (m_ricerca) {
        if (const int codice = m_ricerca(this); codice != 0)
            FIELD_DECOD1->setText(QString::number(codice));
    }
    Decodifica();
}

void TWnIntestaDocumento::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    // The base names decode labels from the catalogue; this one names a customer.
    Decodifica();
    // Without a customer the search opens at once.
    if (m_cercaSubito) {
        // Cleared first, so that showing the dialog again does not reopen the search.
        m_cercaSubito = false;
        // The zero timer lets the show event finish before the search starts from the event loop;
        // with this as its context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, &TWnIntestaDocumento::Cerca);
    }
}

void TWnIntestaDocumento::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must be exactly Ctrl: Ctrl+Shift+T goes on to the base class.
    if (event->key() == Qt::Key_T && event->modifiers() == Qt::ControlModifier) {
        Cerca();
        return;
    }
    TDataForm::keyPressEvent(event);
}

int TWnIntestaDocumento::mostra(TWnIntestaDocumento &dialog, int &cliente)
{
    dialog.setCliente(cliente);
    const int result = dialog.exec();
    if (result == QDialog::Accepted)
        cliente = dialog.cliente();
    return result;
}

int TWnIntestaDocumento::ShowIntestaDocumento(
    TDmVendita &dm, Ricerca ricerca, int &cliente, QWidget *parent)
{
    TWnIntestaDocumento dialog(dm, std::move(ricerca), parent);
    return mostra(dialog, cliente);
}

int TWnIntestaDocumento::ShowClienteBuono(
    TDmVendita &dm, Ricerca ricerca, int &cliente, QWidget *parent)
{
    TWnBuono dialog(dm, std::move(ricerca), parent);
    return mostra(dialog, cliente);
}
