/*
 * Builds a read-only form of one table's data, fills it from a DatiTavoloSource and can write a
 * changed booking back. Carica runs once the form is built and fills the fields, which m_fields
 * finds by caption. The two "..." buttons open the keyboard and the time picker, put the result in
 * the form and set m_changed. Ok, Enter and reject meet in conferma, which decides whether to save
 * and then closes; Annulla closes without passing through it.
 */
#include "TWnDatiTavolo.h"

#include "ModalResult.h"
#include "SystemClock.h"
#include "TColor95Button.h"
#include "TWnOra.h"
#include "TWnTastiera.h"
#include "TouchPictures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <tuple>

namespace {
// These captions are also the keys of m_fields, so the constructor and the later lookups must use
// the same text. A caption that is not in the map gives a null edit.
const QString kNome = QStringLiteral("Nome Prenotazione:");
const QString kDataOra = QStringLiteral("Data ora prenotazione:");
const QString kServizio = QStringLiteral("Servizio:");
const QString kNrPrenotazione = QStringLiteral("Nr. Prenotazione:");
const QString kDateTimeFormat = QStringLiteral("dd/MM/yyyy hh.mm.ss");

// The pictures of the states free, order, reserved and end; other letters have none.
QPixmap statePicture(const QString &stato)
{
    // The match is exact and case-sensitive: "L" gives a picture, while "l" or an empty state
    // falls through to the null pixmap that hasPicture tests for.
    if (stato == QLatin1String("L"))
        return TouchPictures::tablePicture(QColor(0x2e, 0xb8, 0x3c));
    if (stato == QLatin1String("C"))
        return TouchPictures::tablePicture(QColor(0xd8, 0x2c, 0x2c));
    if (stato == QLatin1String("R"))
        return TouchPictures::tablePicture(QColor(0x30, 0x70, 0xe0));
    if (stato == QLatin1String("T"))
        return TouchPictures::tablePicture(QColor(0xf0, 0x98, 0x10));
    return QPixmap();
}
} // namespace

TWnDatiTavolo::TWnDatiTavolo(DatiTavoloSource *source, QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Dati Tavolo"), parent)
    , m_source(source)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    m_picture = new QLabel(this);
    m_picture->setFixedSize(64, 64);
    grid->addWidget(m_picture, 0, 0, 3, 1, Qt::AlignTop);

    // The order sets the grid rows, counted from 0: the name lands in row 6 and the date in row 7,
    // where the "..." buttons are placed below. Adding or moving a caption means changing those
    // two row numbers too.
    const QString captions[] = {QStringLiteral("Nr. Posti:"), QStringLiteral("Nr. Coperti:"),
        QStringLiteral("Nr. Posti Unione:"), QStringLiteral("Nr. Operazione:"), kNrPrenotazione,
        QStringLiteral("Descrizione:"), kNome, kDataOra, kServizio};
    int row = 0;
    for (const QString &caption : captions) {
        auto *label = new QLabel(caption, this);
        auto *edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setMinimumHeight(36);
        grid->addWidget(label, row, 1);
        grid->addWidget(edit, row, 2);
        m_fields.insert(caption, edit);
        ++row;
    }
    m_btnNome = new TColor95Button(QStringLiteral("..."), this);
    m_btnDataOra = new TColor95Button(QStringLiteral("..."), this);
    for (TColor95Button *b : {m_btnNome, m_btnDataOra})
        b->setFixedSize(64, 44);
    grid->addWidget(m_btnNome, 6, 3);
    grid->addWidget(m_btnDataOra, 7, 3);
    grid->setColumnStretch(2, 1);
    body()->addLayout(grid);

    body()->addStretch(1);
    addOkAnnullaRow(QSize(140, 64));

    connect(BtnOk(), &TColor95Button::clicked, this, [this] { conferma(); });
    // Calls done directly, because reject is overridden here to confirm and would save the
    // changes.
    connect(BtnAnnulla(), &TColor95Button::clicked, this, [this] { done(mrCancel); });
    connect(m_btnNome, &TColor95Button::clicked, this, [this] { scegliNome(); });
    connect(m_btnDataOra, &TColor95Button::clicked, this, [this] { scegliDataOra(); });

    // Without take-away management, or without a source, both "..." buttons stay hidden along with
    // Annulla, so the operator has no means to set m_changed and Ok just closes.
    const bool asporto = source && source->GestioneAsporto();
    m_btnNome->setVisible(asporto);
    m_btnDataOra->setVisible(asporto);
    BtnAnnulla()->setVisible(asporto);
    resize(600, 560);
}

bool TWnDatiTavolo::hasPicture() const
{
    return !m_picture->pixmap().isNull();
}

void TWnDatiTavolo::Carica(int tavolo, const QString &stato)
{
    // The table number and picture are set before the lookup, so the picture follows the state
    // letter even when the table is not found.
    m_tavolo = tavolo;
    m_picture->setPixmap(statePicture(stato));

    DatiTavoloSource *source = m_source;
    const std::optional<DatiTavolo> t = source ? source->Tavolo(tavolo) : std::nullopt;
    m_found = t.has_value();
    if (!m_found)
        return;
    // The alternative ID wins when there is one: table 12 with "A3" is titled "Dati Tavolo A3",
    // without it "Dati Tavolo 12".
    setTitleText(QStringLiteral("Dati Tavolo ")
        + (t->idAlternativo.isEmpty() ? QString::number(t->id) : t->idAlternativo));
    m_fields.value(QStringLiteral("Nr. Posti:"))->setText(t->nrPosti);
    m_fields.value(QStringLiteral("Nr. Coperti:"))->setText(t->nrCoperti);
    m_fields.value(QStringLiteral("Nr. Posti Unione:"))->setText(t->nrPostiUnione);
    m_fields.value(QStringLiteral("Nr. Operazione:"))->setText(t->nrOpProgressivo);
    m_fields.value(kNrPrenotazione)->setText(t->nrPrenotazione);
    m_fields.value(QStringLiteral("Descrizione:"))->setText(t->descrizione);

    // Bookings are looked up only for a positive operation number: "57" goes on, while an empty
    // text, "0" or "abc" ends the loading here.
    bool ok = false;
    const int operazione = t->nrOpProgressivo.toInt(&ok);
    if (!ok || operazione <= 0)
        return;
    const QList<PrenotazioneTavolo> bookings = source->PrenotazioniOperazione(operazione);
    // The fields have room for one booking, so with none or several of them the name, date and
    // service are not filled in.
    if (bookings.size() != 1)
        return;
    m_fields.value(kNome)->setText(bookings.first().nome);
    // Kept as a QDateTime beside the formatted text, since conferma tests and saves this value and
    // never parses the field.
    m_dataOra = bookings.first().dataOra;
    m_fields.value(kDataOra)->setText(m_dataOra.toString(kDateTimeFormat));
    m_fields.value(kServizio)->setText(bookings.first().servizio);
}

void TWnDatiTavolo::scegliNome()
{
    // The keyboard edits a local copy that starts from the shown name. The field is the only place
    // the name is kept, and conferma reads it from there.
    QString nome = m_fields.value(kNome)->text();
    ShowTastiera(nome, SystemClock::today().toString(QStringLiteral("dd/MM/yyyy")),
        QStringLiteral("Inserisci Nome"), QStringLiteral("Nome"), nullptr, this);
    m_fields.value(kNome)->setText(nome);
    m_changed = true;
}

void TWnDatiTavolo::scegliDataOra()
{
    QDateTime dataOra = SystemClock::now();
    ShowOra(dataOra, this);
    m_dataOra = dataOra;
    m_fields.value(kDataOra)->setText(m_dataOra.toString(kDateTimeFormat));
    m_changed = true;
}

void TWnDatiTavolo::conferma()
{
    // Saving needs a change, a name, a valid date and time, a table that was found and a source.
    // If one of them is lacking, the dialog closes without saving and without a message.
    const QString nome = m_fields.value(kNome)->text();
    DatiTavoloSource *source = m_source;
    if (m_changed && !nome.isEmpty() && m_dataOra.isValid() && m_found && source) {
        bool ok = false;
        const int numero = m_fields.value(kNrPrenotazione)->text().trimmed().toInt(&ok);
        // The booking number comes from the field's text: " 42 " is saved as 42, an empty or
        // non-numeric text as -1.
        source->SalvaPrenotazioneTavolo(ok ? numero : -1, nome, m_tavolo, m_dataOra);
    }
    done(mrCancel);
}

void TWnDatiTavolo::keyPressEvent(QKeyEvent *event)
{
    // Both Enter keys are handled before the base class sees them; other keys, Esc included, go on
    // to it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        conferma();
        return;
    }
    TouchDialogFrame::keyPressEvent(event);
}

void TWnDatiTavolo::reject()
{
    // Esc confirms like "Ok".
    conferma();
}

ModalResult ShowDatiTavolo(
    DatiTavoloSource *source, int tavolo, const QString &stato, QWidget *parent)
{
    TWnDatiTavolo dlg(source, parent);
    dlg.Carica(tavolo, stato);
    return modalResult(dlg.exec());
}
