// The sale form's life: its making and closing, the operation started, recalled and
// cancelled, the header's decoded fields and the pole display. Its layout is in
// VenditaCostruzione.cpp, the grids in VenditaGriglie.cpp, the function keys and sections in
// VenditaTasti.cpp, the document and the closing of the bill in VenditaChiusura.cpp.
#include "TFRM_VENDITA.h"

#include "CustomerDisplay.h"
#include "DatasetGrid.h"
#include "DeskLookups.h"
#include "FiltroEventi.h"
#include "MessageSearches.h"
#include "TDeskPrompter.h"
#include "TDmInserimentoArticoli.h"
#include "TDmVendita.h"
#include "TFRM_READART.h"
#include "TFRM_READTAB.h"
#include "TVenditaConti.h"
#include "TWnRichiamaOp.h"
#include "Table.h"
#include "VenditaComandi.h"
#include "VenditaEsegui.h"
#include "VenditaFuoco.h"
#include "VenditaTotali.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {
// The order was given no number (the barcode pens' readings got in the way): the operation
// is to be done again.
void avvisaProgressivoMancante(TDeskPrompter &prompter)
{
    QApplication::beep();
    prompter.showError(QStringLiteral(
        "ATTENZIONE!!! USCIRE DALLA COMANDA.\n\rL'acquisizione dati dalle penne ottiche "
        "ha interferito con il programma nell'assegnazione del numero progressivo della "
        "comanda.\n\rRipetere la presente operazione che verra' annullata\n\rSe il "
        "problema sussiste contattare l'assistenza"));
}
} // namespace

// dm and prompter are kept by reference and sondeo as a plain pointer, so they have to outlive the
// form. The settings are copied, once for the form and once for its operation.
TFRM_VENDITA::TFRM_VENDITA(TDmVendita &dm, TVenditaComanda::Settings settings,
    TDeskPrompter &prompter, desk::TDmSondeo *sondeo, QWidget *parent)
    : TDataForm(parent, QStringLiteral("FRM_VENDITA"), QStringLiteral("Vendita"), 0)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_sondeo(sondeo)
    , m_settings(settings)
    , m_comanda(std::make_unique<TVenditaComanda>(dm, settings, &prompter, sondeo))
{
    // The sale's keys are its own; the forms it opens ask through its prompter.
    useOwnKeys();
    setPrompter(&prompter);
    Database *db = &dm.database();
    // The article search answers through the shared results and not through a return value. The id
    // is zeroed first, so that a search left without a choice cannot hand back the article found
    // the time before.
    m_ricerche.articolo = [this](const QString &inizio, QWidget *) {
        lookups().results().FoundArticleId = 0;
        TFRM_READART &ricerca = lookups().ReadArt();
        ricerca.StartText = inizio;
        ricerca.exec();
        return lookups().results().FoundArticleId;
    };
    // The same exchange for the table lookup, but the result starts as the current code: a lookup
    // left without a choice returns it unchanged, which CercaTabella takes as nothing to write.
    m_ricerche.tabella = [this](int tabella, const QString &corrente) {
        lookups().results().DecodeTableNo = tabella;
        lookups().results().DecodeCode = corrente;
        lookups().results().DecodeResult = corrente;
        lookups().ReadTab().exec();
        return lookups().results().DecodeResult;
    };
    m_ricerche.variante = [db](const QString &inizio, QWidget *parent) {
        return SearchVariant(db, inizio, parent);
    };
    m_ricerche.messaggio = [db](const QString &inizio, QWidget *parent) {
        return SearchMessage(db, inizio, parent);
    };
    // The widgets are made here. The connections and the first operazioneCambiata() come after it,
    // because their handlers use the widgets' pointers.
    build();
    InstallaComandiVendita(*this);
    connect(m_comanda.get(), &TVenditaComanda::operazioneCambiata, this,
        &TFRM_VENDITA::operazioneCambiata);
    connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget *, QWidget *now) { focusCambiato(now); });
    // The grids' cell editors come and go: their Enter is watched from the application,
    // before the editor sees it.
    m_invioCelle = new FiltroEventi(
        [this](QObject *watched, QEvent *event) { return invioCella(watched, event); }, this);
    qApp->installEventFilter(m_invioCelle);
    // Sets labels and buttons for a form with no operation yet, without waiting for the first
    // signal.
    operazioneCambiata();
}

// The body runs first, then the members such as m_comanda are destroyed, and last the remaining
// child widgets with the base class. Whatever ties these to each other or to the application
// therefore has to be undone in the body.
TFRM_VENDITA::~TFRM_VENDITA()
{
    // The bill types listen to the operation's lines and the focus colours to the
    // application's focus: they go before the operation and the form's widgets do.
    delete m_conti;
    m_conti = nullptr;
    // The grids' keys are the form's: they go before the grids, which signal as they close.
    delete m_tastiGriglie;
    m_tastiGriglie = nullptr;
    qDeleteAll(findChildren<VenditaFuoco *>(Qt::FindDirectChildrenOnly));
    // The operation's datasets signal while they close, and the application tells of the
    // focus leaving the form while it goes: nothing here may answer them then.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    qApp->removeEventFilter(m_invioCelle);
    QObject::disconnect(&m_comanda->TB_VENDITAT(), nullptr, this, nullptr);
    QObject::disconnect(m_comanda.get(), nullptr, this, nullptr);
}

bool TFRM_VENDITA::ShowSaleForTable(TDmVendita &dm, TVenditaComanda::Settings settings,
    TDeskPrompter &prompter, desk::TDmSondeo *sondeo, int tavolo, Display display, QWidget *parent)
{
    // An empty Esportazione holds no callbacks, so showEvent keeps both export buttons hidden.
    return ShowSaleForTable(
        dm, std::move(settings), prompter, sondeo, tavolo, display, Esportazione {}, parent);
}

bool TFRM_VENDITA::ShowSaleForTable(TDmVendita &dm, TVenditaComanda::Settings settings,
    TDeskPrompter &prompter, desk::TDmSondeo *sondeo, int tavolo, Display display,
    Esportazione esportazione, QWidget *parent)
{
    return ShowSaleForTable(dm, std::move(settings), prompter, sondeo, tavolo, display,
        std::move(esportazione), {}, parent);
}

bool TFRM_VENDITA::ShowSaleForTable(TDmVendita &dm, TVenditaComanda::Settings settings,
    TDeskPrompter &prompter, desk::TDmSondeo *sondeo, int tavolo, Display display,
    Esportazione esportazione, const std::function<void(TFRM_VENDITA &)> &prepara, QWidget *parent)
{
    // The form lives for one modal run: exec() returns when it closes, and the result is read from
    // it before it is destroyed.
    TFRM_VENDITA form(dm, std::move(settings), prompter, sondeo, parent);
    form.setDisplay(display);
    form.setEsportazione(std::move(esportazione));
    if (prepara)
        prepara(form);
    // With totaleSubito the display is only cleared here, since showEvent then puts the order's
    // total on it.
    if (display.display) {
        display.display->ClearCustomerDisplay(display.port);
        if (!display.totaleSubito)
            display.display->ShowCustomerDisplayWelcome(display.port);
    }
    // Has to come before exec(): showEvent relies on the mode and the table set here to load the
    // order.
    form.Execute(tavolo, TVenditaComanda::ModoTavolo);
    form.exec();
    return form.modificato();
}

void TFRM_VENDITA::Execute(int tavolo, TVenditaComanda::Modo modo)
{
    m_comanda->setModo(modo, tavolo);
    m_modificato = false;
    PnTotaliComanda->setEnabled(true);
}

void TFRM_VENDITA::displayBenvenuto()
{
    if (!m_display.display)
        return;
    m_display.display->ClearCustomerDisplay(m_display.port);
    m_display.display->ShowCustomerDisplayWelcome(m_display.port);
}

void TFRM_VENDITA::displayTesti(double netto, double contanti)
{
    if (!m_display.display)
        return;
    QString r1, r2;
    VenditaTotali::TestiDisplay(netto, contanti, r1, r2);
    m_display.display->ShowCustomerDisplay(r1, r2, m_display.port);
}

void TFRM_VENDITA::displayTotale()
{
    if (!m_display.display)
        return;
    Table &t = m_comanda->TB_VENDITAT();
    // The amounts are read only from an open header that holds a record or has one in edit;
    // otherwise both texts are made from 0.
    const bool riga = t.active() && (!t.isEmpty() || t.isEditing());
    QString r1, r2;
    VenditaTotali::TestiDisplay(riga ? t.value(QStringLiteral("IMPORTONETTO")).toDouble() : 0,
        riga ? t.value(QStringLiteral("IMPCONTANTI")).toDouble() : 0, r1, r2);
    m_display.display->ShowCustomerDisplay(r1, r2, m_display.port);
}

void TFRM_VENDITA::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    esegui([this] {
        PnVariantiMessaggi->setVisible(m_dm.MostraVariantiMessaggi());
        // isHidden() tells the panel's own state, while isVisible() would depend on its parents
        // being shown as well.
        BbVariantiMessaggi->setText(PnVariantiMessaggi->isHidden()
                ? QStringLiteral("Mostra &Var./Mess.")
                : QStringLiteral("Nascondi &Var./Mess."));
        // Both callbacks are required: with only one of them given, neither button shows.
        const bool esporta
            = m_dm.EsportaComandaAbilitata() && m_esportazione.comanda && m_esportazione.riga;
        BbEsportaTutto->setVisible(esporta);
        BbEsportaRiga->setVisible(esporta);
        PnNrTavolo->setVisible(m_comanda->modo() == TVenditaComanda::ModoTavolo);
        // A starting point only: loading the table's order below moves the focus to the lines, or
        // to the first header field for a new order.
        CBOp->setFocus();
        caricaComandaTavolo();
        if (m_comanda->modo() == TVenditaComanda::ModoTavolo && m_display.totaleSubito)
            displayTotale();
        // Done after the loading, because the descriptions are looked up from the codes the fields
        // hold by then.
        for (int i = 1; i <= 3; ++i)
            Decodifica(i);
    });
}

void TFRM_VENDITA::caricaComandaTavolo()
{
    // A form can receive more than one show event; an operation already in progress must not be
    // loaded over.
    if (m_comanda->inCorso())
        return;
    const bool trovata = m_comanda->CaricaComandaTavolo();
    if (trovata) {
        const TVenditaComanda::TipoConto tipo = m_comanda->tipoConto();
        // The enum value serves as the index, so the entries of the box have to keep the order of
        // TipoConto.
        CBConteggio->setCurrentIndex(int(tipo));
        CBConteggio->setEnabled(
            tipo != TVenditaComanda::Scalare && tipo != TVenditaComanda::Diviso);
        DBGVendita->setFocus();
        if (tipo == TVenditaComanda::Scalare || tipo == TVenditaComanda::Diviso) {
            // A divided or step-by-step bill goes on after the last part stored.
            int progressivo = 0, ultimaParte = 0;
            esegui([&] { m_dm.GetOpTavolo(m_comanda->tavolo(), progressivo, ultimaParte); });
            m_conti->Riprendi(ultimaParte);
        }
    } else if (m_comanda->modo() == TVenditaComanda::ModoTavolo) {
        // No order was found for the table, so a new operation should be in progress by now. If
        // none is, it got no number: the operator is warned, and the cancel is asked to close the
        // form without a question.
        if (!m_comanda->inCorso()) {
            avvisaProgressivoMancante(m_prompter);
            AnnullaOperazione(true, false);
            return;
        }
        FIELD_DECOD1->setFocus();
    }
}

void TFRM_VENDITA::AvviaOperazione()
{
    // Leaving the operation box again must not start a second operation over an open one.
    if (m_comanda->inCorso() || m_comanda->richiamata())
        return;
    // Index 0 is a new sale; another index asks which closed sale or test bill to recall.
    if (CBOp->currentIndex() == 0) {
        if (!m_comanda->NuovaOperazione()) {
            avvisaProgressivoMancante(m_prompter);
            return;
        }
        displayBenvenuto();
        FIELD_DECOD1->setFocus();
        return;
    }
    int numero = 0, frazionamento = 1;
    bool contoProva = false;
    if (TWnRichiamaOp::ShowRichiamaOp(
            m_dm, m_sondeo, m_prompter, m_settings.cassa, numero, frazionamento, contoProva, this)
        != QDialog::Accepted) {
        // An abandoned recall starts nothing and returns to the box, where the operator can try
        // again or switch to a new sale.
        CBOp->setCurrentIndex(1);
        CBOp->setFocus();
        return;
    }
    if (contoProva) {
        // A test bill needs a sale number as a new sale does, so the box goes back to that entry.
        CBOp->setCurrentIndex(0);
        // Without a sale number nothing is recalled: the operator is told, as for a new sale.
        if (!m_comanda->RichiamaContoProva(numero, frazionamento))
            avvisaProgressivoMancante(m_prompter);
    } else {
        m_comanda->SeekOpRichiamata(numero, frazionamento);
    }
    DBGVendita->setFocus();
}

void TFRM_VENDITA::AnnullaOperazione(bool chiudi, bool chiedi)
{
    esegui([&] {
        ImpostaSolaLettura(false);
        // When the cancel does not go through, the header fields keep their contents and the form
        // stays open.
        if (!m_comanda->AnnullaOperazione(chiedi))
            return;
        AzzeraIntestazione();
        CBOp->setFocus();
        if (chiudi && m_comanda->modo() == TVenditaComanda::ModoTavolo) {
            // Tells closeEvent that the operation has been dealt with, so it does not ask about it
            // again; closeEvent resets the flag.
            m_chiusura = true;
            close();
        }
    });
}

void TFRM_VENDITA::operazioneCambiata()
{
    // The operation box shows only in counter mode with nothing open: it goes when a sale starts
    // or is recalled, and returns after a cancel.
    const bool aperta = m_comanda->inCorso() || m_comanda->richiamata();
    LbOp->setVisible(!aperta && m_comanda->modo() == TVenditaComanda::ModoBanco);
    CBOp->setVisible(!aperta && m_comanda->modo() == TVenditaComanda::ModoBanco);
    SbAbortOp->setVisible(m_comanda->inCorso());
    // A recalled sale shows the print button in place of the document choice.
    LbDocumento->setVisible(!m_comanda->richiamata());
    CBDocumento->setVisible(!m_comanda->richiamata());
    BtnStampa->setVisible(m_comanda->richiamata());
    if (m_comanda->modo() == TVenditaComanda::ModoTavolo)
        DBEdit4->setText(m_dm.GetIdTavoloCompleto(m_comanda->tavolo()));
    collega();
    AggiornaPulsanti();
}

void TFRM_VENDITA::collega()
{
    const int p = m_comanda->progressivo();
    // A number of 0 or less means there is none to show, and the label is emptied.
    DBTNumOp->setText(p > 0 ? QString::number(p) : QString());
}

void TFRM_VENDITA::Decodifica(int campo)
{
    // The three arrays run in parallel and are indexed by campo - 1, so their order must match:
    // campo 2 looks up the text of FIELD_DECOD2 in LegameCM and writes LBL_DECOD2. The range check
    // has to stay ahead of the indexing.
    static const char *tabelle[] = {"MenuT", "LegameCM", "T_operatore"};
    QLineEdit *campi[] = {FIELD_DECOD1, FIELD_DECOD2, FIELD_DECOD3};
    QLabel *descrizioni[] = {LBL_DECOD1, LBL_DECOD2, LBL_DECOD3};
    if (campo < 1 || campo > 3)
        return;
    esegui([&] {
        descrizioni[campo - 1]->setText(
            m_dm.DecodificaCodice(QLatin1String(tabelle[campo - 1]), campi[campo - 1]->text()));
    });
}

void TFRM_VENDITA::AzzeraIntestazione()
{
    FIELD_DECOD1->clear();
    FIELD_DECOD2->clear();
    CBConteggio->setCurrentIndex(0);
    CBDocumento->setCurrentIndex(0);
    SbImpProcapite->setVisible(m_comanda->modo() == TVenditaComanda::ModoTavolo);
    DBEdResLire->hide();
    DBEdLireDaPag->hide();
    BtnAbortConteggio->hide();
    PnComanda->setTitle(QStringLiteral("Comanda"));
    // Restoring comes first because NascondiColonna raises an error for a column the grid lacks.
    // With all four counting columns back, the loop can remove them however often the header is
    // reset.
    RipristinaColonne();
    for (const char *c :
        {"QTACONTEGGIATA", "PREZZOUNITARIOTOTRIC", "QTARIMANENTE", "IMPORTORIMANENTE"})
        NascondiColonna(QLatin1String(c));
}

void TFRM_VENDITA::CercaTabella(int campo)
{
    // Field 2 has no table lookup here; its button goes through SelezioneCategoria.
    if (campo != 1 && campo != 3)
        return;
    esegui([&] {
        QLineEdit *edit = campo == 1 ? FIELD_DECOD1 : FIELD_DECOD3;
        const QString corrente = edit->text().left(20);
        // The catalogue's set menus (29) and waiters (38).
        const QString scelto
            = m_ricerche.tabella ? m_ricerche.tabella(campo == 1 ? 29 : 38, corrente) : corrente;
        // An unchanged code writes nothing, so looking and leaving does not put the header in
        // edit.
        if (scelto != corrente) {
            if (campo == 1) {
                FIELD_DECOD1->setText(scelto);
            } else if (m_comanda->inCorso() || m_comanda->richiamata()) {
                Table &t = m_comanda->TB_VENDITAT();
                if (!t.isEditing())
                    t.edit();
                // The waiter is stored as a number and the field then shows that same number: a
                // code "007" gives 7 in both. Without an open operation there is no header to
                // write to, and the choice is dropped.
                t.setValue(QStringLiteral("OPERATORE"), scelto.toInt());
                FIELD_DECOD3->setText(QString::number(scelto.toInt()));
            }
        }
        // Runs even when nothing was chosen, so the description also follows a code typed by hand.
        Decodifica(campo);
    });
}

void TFRM_VENDITA::ImportoProcapite()
{
    if (m_comanda->modo() != TVenditaComanda::ModoTavolo)
        return;
    esegui([this] { m_prompter.showInformation(m_comanda->ImportoProcapite()); });
}

void TFRM_VENDITA::closeEvent(QCloseEvent *event)
{
    // Checked before anything else, so a close during printing is refused without touching the
    // operation.
    if (inStampa()) {
        m_prompter.showMessage(
            QStringLiteral("Attendere il termine della stampa prima di uscire!"));
        event->ignore();
        return;
    }
    if (!m_chiusura && m_comanda->inCorso()) {
        if (!m_prompter.askWarningYesNo(QStringLiteral(
                "Operazione non terminata!\n\rL'uscita dalla procedura comporterà "
                "l'annullamento dell'operazione in corso.\n\rConfermare l'uscita?"))) {
            event->ignore();
            return;
        }
        // Stays false both when the cancel is refused and when esegui catches an error. In either
        // case the form stays open, so that it does not close over an operation still in progress.
        bool annullata = false;
        esegui([&] { annullata = m_comanda->AnnullaOperazione(true); });
        if (!annullata) {
            event->ignore();
            return;
        }
    }
    // Reset once the close goes ahead, so that the flag excuses a single close from the question.
    m_chiusura = false;
    // A counter sale leaves the display blank. For a table the welcome replaces the total only
    // where totaleSubito had put it there; otherwise the display is left as it is.
    if (m_display.display) {
        if (m_comanda->modo() == TVenditaComanda::ModoBanco)
            m_display.display->ClearCustomerDisplay(m_display.port);
        else if (m_display.totaleSubito)
            displayBenvenuto();
    }
    TDataForm::closeEvent(event);
}
