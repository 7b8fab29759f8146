/*
 * Runs the badge dialog on top of the numeric pad. A number reaches the edit from the pad, the
 * keyboard, a card reader or the search, and two flags record whether the text changed and whether
 * the pad was used. Conferma hands text and flags to TDmBadge, which works on the dialog's own
 * copy of the badge; ShowBadge then decides what goes back to the caller. Imposta must run before
 * the dialog is shown, since the first show fills the edit from that copy.
 */
#include "TWnBadge.h"

#include "EditWholeNumber.h"
#include "ModalResult.h"
#include "TColor95Button.h"
#include "TCurrencyEdit.h"
#include "TDmBadge.h"
#include "TWnSearch.h"
#include "TWnSearchBadge.h"
#include "TouchKeystrokes.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QVariant>

TWnBadge::TWnBadge(TDmBadge &badge, const ContoSettings &settings, QWidget *parent)
    : TMdWnTastNum(parent)
    , m_dm(badge)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("TWnBadge"));
    // A card reader types its own start and end characters.
    EtValue()->setValidator(nullptr);
    EtValue()->setDecimalPlaces(0);
    Key(QStringLiteral(","))->hide();
    m_ricerca = new TColor95Button(QStringLiteral("Ricerca"), this);
    m_ricerca->setObjectName(QStringLiteral("BtnRicerca"));
    m_ricerca->setMinimumSize(120, 52);
    m_ripeti = new QCheckBox(QStringLiteral("Inserisci nuovo badge in automatico"), this);
    m_ripeti->setObjectName(QStringLiteral("rbRepeatConto"));
    m_ripeti->setMinimumHeight(48);
    ExtraArea()->addWidget(m_ripeti);
    SideArea()->addWidget(m_ricerca);
    SideArea()->addStretch(1);
    resize(560, 580);

    // Fires for changes made by code as well, which is why showEvent clears the flag after filling
    // the edit.
    connect(EtValue(), &QLineEdit::textChanged, this, [this] { m_testoCambiato = true; });
    for (const QString &k :
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
            QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("00"), QStringLiteral("000")})
        connect(Key(k), &TColor95Button::clicked, this, [this] { m_tastieraUsata = true; });
    // Back counts as use of the pad only while the edit holds text.
    connect(Key(QStringLiteral("Back")), &TColor95Button::clicked, this, [this] {
        if (!EtValue()->text().isEmpty())
            m_tastieraUsata = true;
    });
    connect(m_ricerca, &TColor95Button::clicked, this, [this] { ricerca(); });
}

void TWnBadge::Imposta(const ContoBadge &b)
{
    // The whole badge is copied, so fields the dialog never touches return unchanged on OK.
    m_badge = b;
    m_ripeti->setVisible(b.offriRipeti);
    m_ripeti->setChecked(b.ripeti);
    SetTotaleEuro(double(b.netto));
    SetTipoPagamento(b.titolo);
    SetNomePagamento(b.etichetta);
    m_tastieraUsata = false;
}

void TWnBadge::showEvent(QShowEvent *event)
{
    TMdWnTastNum::showEvent(event);
    // Only the first show fills the edit; a later one would overwrite what was typed.
    if (m_attivato)
        return;
    m_attivato = true;
    // Number 0 means no badge yet and shows as an empty edit.
    EtValue()->setText(m_badge.numero != 0 ? QString::number(m_badge.numero) : QString());
    EtValue()->setFocus();
    EtValue()->selectAll();
    m_testoCambiato = false;
}

void TWnBadge::TastoC()
{
    // C starts the entry over, so earlier pad use no longer counts; the text flag is left as it
    // is.
    TMdWnTastNum::TastoC();
    m_tastieraUsata = false;
}

void TWnBadge::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return and Enter confirm here and go no further, so the base class can't act on the same
        // key again.
        Conferma();
        return;
    }
    TMdWnTastNum::keyPressEvent(event);
}

void TWnBadge::ricerca()
{
    TSetWnSearchComponents r;
    r.Db = m_dm.cuvo();
    r.Tabella = QStringLiteral("BADGE");
    r.Titolo = QStringLiteral("Ricerca Badge");
    // Only the code column shown depends on the setting; the value handed back is BADGE in both
    // cases.
    r.CampoCodice
        = m_settings.strutturaFromArchivi ? QStringLiteral("NR_TESSERA") : QStringLiteral("BADGE");
    r.TitoloCodice = QStringLiteral("Badge");
    r.CampoDescrizione = QStringLiteral("NOME");
    r.TitoloDescrizione = QStringLiteral("Nome");
    r.TitoloCriterio1 = QStringLiteral("Badge");
    r.TitoloCriterio2 = QStringLiteral("Nome");
    r.CampoRisultato = QStringLiteral("BADGE");
    r.LarghezzaCodice = 40;
    r.LarghezzaDescrizione = 120;
    r.ValoreIniziale = EditWholeNumber(EtValue());
    r.RicercaPerContenuto = m_settings.ricercaPerContenuto;
    r.AltezzaRigaCliente = m_settings.altezzaRigaCliente;
    QVariant scelto = r.ValoreIniziale;
    const bool piccola = m_settings.risoluzione800x600;
    int result = 0;
    if (m_settings.strutturaFromArchivi)
        result = piccola ? ShowSearchBadge800(scelto, r, 4770, messageLog, this)
                         : ShowSearchBadge(scelto, r, 4770, messageLog, this);
    else
        result = piccola ? ShowSearch800(scelto, r, 4770, messageLog, this)
                         : ShowSearch(scelto, r, 4770, messageLog, this);
    // A cancelled search leaves the edit and both flags as they were.
    if (result != mrOk)
        return;
    EtValue()->clear();
    const int numero = scelto.toInt();
    // A result of 0 leaves the edit empty and doesn't count as pad use.
    if (numero != 0) {
        EtValue()->setFocus();
        TouchKeystrokes::typeText(EtValue(), QString::number(numero));
        // A found number is treated like one entered on the pad: picking 45 types "45" and sets
        // the flag.
        m_tastieraUsata = true;
    }
}

void TWnBadge::Conferma()
{
    // No result is looked at, so the dialog closes for a refused badge too. The checkbox is read
    // after this call, so its state is what ends up in the badge.
    m_dm.Conferma(EtValue()->text(), m_testoCambiato, m_tastieraUsata, m_badge);
    m_badge.ripeti = m_ripeti->isChecked();
    TMdWnTastNum::Conferma();
}

ModalResult ShowBadge(ContoBadge &b, TDmBadge &badge, const ContoSettings &settings,
    MessageLogSink *log, QWidget *parent)
{
    TWnBadge dlg(badge, settings, parent);
    // Must be set before exec, as the search opened from the dialog passes it on.
    dlg.messageLog = log;
    dlg.Imposta(b);
    const ModalResult result = modalResult(dlg.exec());
    if (result == mrOk)
        b = dlg.Badge();
    else
        b.log = dlg.Badge().log;
    return result;
}
