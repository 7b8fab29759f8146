#include "TWnEsportaComanda.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int ResultOk = 1;
constexpr int ResultAnnulla = 2;
} // namespace

TWnEsportaComanda::TWnEsportaComanda(QWidget *parent)
    : QDialog(parent)
{
    const QString titolo = QStringLiteral("Tipo di esportazione");
    setWindowTitle(titolo);
    setObjectName(QStringLiteral("WnEsportaComanda"));

    m_title = new QLabel(titolo, this);
    QFont f = m_title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    m_title->setFont(f);

    m_all = new QRadioButton(QStringLiteral("Esporta tutta la comanda"), this);
    m_all->setObjectName(QStringLiteral("RbExportAll"));
    m_part = new QRadioButton(QStringLiteral("Esporta gli articoli non esportati"), this);
    m_part->setObjectName(QStringLiteral("RbExportPart"));
    auto *group = new QButtonGroup(this);
    group->addButton(m_all);
    group->addButton(m_part);
    m_part->setChecked(true);

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("BtnOk"));
    m_ok->setDefault(true);
    m_annulla = new QPushButton(QStringLiteral("Annulla"), this);
    m_annulla->setObjectName(QStringLiteral("BtnAnnulla"));
    connect(m_ok, &QPushButton::clicked, this, [this] { done(ResultOk); });
    connect(m_annulla, &QPushButton::clicked, this, [this] { done(ResultAnnulla); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_annulla);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addSpacing(8);
    layout->addWidget(m_all);
    layout->addWidget(m_part);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

void TWnEsportaComanda::SetParzialeAmmessa(bool ammessa)
{
    m_part->setEnabled(ammessa);
    if (!ammessa)
        m_all->setChecked(true);
}

bool TWnEsportaComanda::TuttaSelezionata() const
{
    return m_all->isChecked();
}

void TWnEsportaComanda::reject()
{
    done(ResultAnnulla);
}

int ShowEsportaComanda(bool &tutte, bool parzialeAmmessa, QWidget *parent)
{
    TWnEsportaComanda dlg(parent);
    dlg.SetParzialeAmmessa(parzialeAmmessa);
    const int result = dlg.exec();
    tutte = result == ResultOk && dlg.TuttaSelezionata();
    return result == ResultOk ? ResultOk : ResultAnnulla;
}
