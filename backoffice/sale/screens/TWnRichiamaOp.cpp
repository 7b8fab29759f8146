#include "TWnRichiamaOp.h"

#include "TDeskPrompter.h"
#include "TDmSondeo.h"
#include "TDmVendita.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TWnRichiamaOp::TWnRichiamaOp(
    TDmVendita &dm, desk::TDmSondeo *sondeo, TDeskPrompter &prompter, int cassa, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_sondeo(sondeo)
    , m_prompter(prompter)
    , m_cassa(cassa)
{
    setWindowTitle(QStringLiteral("Richiama Operazione"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Nr. Operazione:"), this), 0, 0);
    EdNumRic = new QLineEdit(this);
    EdNumRic->setObjectName(QStringLiteral("EdNumRic"));
    EdNumRic->setValidator(new QIntValidator(0, 2147483647, EdNumRic));
    grid->addWidget(EdNumRic, 0, 1);
    BtBnLastOp = new QPushButton(QStringLiteral("&Ultima op. stampata cassa %1").arg(cassa), this);
    BtBnLastOp->setObjectName(QStringLiteral("BtBnLastOp"));
    BtBnLastOp->setAutoDefault(false);
    grid->addWidget(BtBnLastOp, 1, 0, 1, 2);
    BtbnNo = new QPushButton(QStringLiteral("&OK"), this);
    BtbnNo->setObjectName(QStringLiteral("BtbnNo"));
    BtbnNo->setDefault(true);
    BtBnAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    BtBnAnnulla->setAutoDefault(false); // Enter is never the cancel
    BtBnAnnulla->setObjectName(QStringLiteral("BtBnAnnulla"));
    grid->addWidget(BtbnNo, 2, 0);
    grid->addWidget(BtBnAnnulla, 2, 1);
    connect(BtbnNo, &QPushButton::clicked, this, &TWnRichiamaOp::conferma);
    connect(BtBnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtBnLastOp, &QPushButton::clicked, this, &TWnRichiamaOp::ultimaOperazione);
    EdNumRic->setFocus();
}

void TWnRichiamaOp::conferma()
{
    m_numero = EdNumRic->text().toInt();
    m_contoProva = false;
    if (m_dm.EsisteVenditaChiusa(m_numero, 1)) {
        accept();
        return;
    }
    if (m_sondeo && m_sondeo->SaveTestBillsEnabled() && m_sondeo->EsisteContoProva(m_numero, 1)) {
        m_contoProva = true;
        accept();
        return;
    }
    m_prompter.showMessage(QStringLiteral("Operazione nr.: %1 non trovata").arg(m_numero));
}

void TWnRichiamaOp::ultimaOperazione()
{
    EdNumRic->setText(QString::number(m_dm.UltimaOpStampataCassa(m_cassa)));
    EdNumRic->setFocus();
    conferma();
}

int TWnRichiamaOp::ShowRichiamaOp(TDmVendita &dm, desk::TDmSondeo *sondeo, TDeskPrompter &prompter,
    int cassa, int &numero, int &frazionamento, bool &contoProva, QWidget *parent)
{
    TWnRichiamaOp dialog(dm, sondeo, prompter, cassa, parent);
    const int result = dialog.exec();
    numero = dialog.numero();
    frazionamento = 1;
    contoProva = dialog.contoProva();
    return result;
}
