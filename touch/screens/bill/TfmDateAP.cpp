/*
 * Lets the user change two dates, held as QDateTime members and mirrored as text in read-only
 * fields. Imposta fills both members and fields, and a key press runs cambia, which starts the
 * date picker from the text shown and then updates field and member together. ShowDateAP copies
 * the members to the caller when the result is mrOk. Imposta has to run before the dialog is used,
 * since the constructor leaves the fields empty.
 */
#include "TfmDateAP.h"

#include "CheckedStrToDate.h"
#include "ModalResult.h"
#include "SystemClock.h"
#include "TColor95Button.h"
#include "TWnMessageDlg.h"
#include "TWnSearchData.h"
#include "TouchLook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <tuple>

namespace {

const QString kFormato = QStringLiteral("dd/MM/yyyy");

} // namespace

TfmDateAP::TfmDateAP(QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Data Arrivo / Partenza"), parent)
{
    setObjectName(QStringLiteral("TfmDateAP"));
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    const auto campo = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        SetTouchBoldFont(e, 18);
        e->setMinimumHeight(50);
        return e;
    };
    m_etArrivo = campo("etArrivo");
    m_etPartenza = campo("etPartenza");
    m_cambiaArrivo = new TColor95Button(QStringLiteral("Cambia data"), this);
    m_cambiaPartenza = new TColor95Button(QStringLiteral("Cambia data"), this);
    for (TColor95Button *b : {m_cambiaArrivo, m_cambiaPartenza})
        b->setFixedSize(150, 56);
    // A date's row: its caption, the date shown and its "Cambia data" key.
    const auto riga = [this, grid](int r, const QString &titolo, QLineEdit *edit,
                          TColor95Button *tasto, QDateTime &data) {
        grid->addWidget(new QLabel(titolo, this), r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(tasto, r, 2);
        // data is captured by reference to the member passed in, m_arrivo or m_partenza, so cambia
        // writes straight into the dialog. The edit and the title are copied, because riga's
        // parameters are gone when the click comes.
        connect(tasto, &TColor95Button::clicked, this,
            [this, edit, &data, titolo] { cambia(edit, data, titolo); });
    };
    riga(0, QStringLiteral("Data Arrivo"), m_etArrivo, m_cambiaArrivo, m_arrivo);
    riga(1, QStringLiteral("Data Partenza"), m_etPartenza, m_cambiaPartenza, m_partenza);
    body()->addLayout(grid);
    body()->addStretch(1);
    addOkAnnullaRow();
    connect(BtnOk(), &TColor95Button::clicked, this, [this] { done(mrOk); });
    // Cancelling gives mrNo here, not mrCancel; callers have to compare with mrOk or mrNo.
    connect(BtnAnnulla(), &TColor95Button::clicked, this, [this] { done(mrNo); });
    resize(560, 260);
}

void TfmDateAP::Imposta(const QDateTime &arrivo, const QDateTime &partenza)
{
    const QDate oggi = SystemClock::today();
    // Each date falls back on its own: with today 10/05, a missing arrival becomes 09/05 at
    // midnight even when the departure is given.
    m_arrivo
        = arrivo.isValid() && !arrivo.isNull() ? arrivo : QDateTime(oggi.addDays(-1), QTime(0, 0));
    m_partenza = partenza.isValid() && !partenza.isNull() ? partenza : QDateTime(oggi, QTime(0, 0));
    m_etArrivo->setText(m_arrivo.date().toString(kFormato));
    m_etPartenza->setText(m_partenza.date().toString(kFormato));
}

void TfmDateAP::cambia(QLineEdit *edit, QDateTime &data, const QString &titolo)
{
    QDate giorno;
    // The field's text is parsed back into the picker's starting day, so kFormato has to stay a
    // format that CheckedStrToDate reads.
    if (!CheckedStrToDate(edit->text(), giorno)) {
        ShowTouchMessage(messageLog, TouchMessageKind::Errore,
            QStringLiteral("'%1' non è una data valida").arg(edit->text()), this);
        return;
    }
    if (ShowSearchData(giorno, titolo, this) != mrOk)
        return;
    // A picked day is stored at midnight, while a date left alone keeps the time it came with.
    data = QDateTime(giorno, QTime(0, 0));
    edit->setText(giorno.toString(kFormato));
}

ModalResult ShowDateAP(QDateTime &arrivo, QDateTime &partenza, MessageLogSink *log, QWidget *parent)
{
    TfmDateAP dlg(parent);
    dlg.messageLog = log;
    dlg.Imposta(arrivo, partenza);
    const ModalResult result = modalResult(dlg.exec());
    if (result == mrOk) {
        arrivo = dlg.Arrivo();
        partenza = dlg.Partenza();
    }
    return result;
}
