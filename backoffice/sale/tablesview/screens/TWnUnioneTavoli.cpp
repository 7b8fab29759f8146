#include "TWnUnioneTavoli.h"

#include "BottoniOkAnnulla.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace desk {

TWnUnioneTavoli::TWnUnioneTavoli(int sorgente, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WnUnioneTavoli"));
    setWindowTitle(QStringLiteral("Unione tavoli"));
    EdNrTavSorgente = new QLineEdit(QString::number(sorgente), this);
    EdNrTavSorgente->setEnabled(false);
    EdNrTavDestinazione = new QLineEdit(this);
    EdNrTavDestinazione->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), EdNrTavDestinazione));
    QDialogButtonBox *bottoni = bottoniOkAnnulla(this);
    auto *l = new QFormLayout(this);
    l->addRow(QStringLiteral("Unire il tavolo nr.: "), EdNrTavSorgente);
    l->addRow(QStringLiteral("Al tavolo nr.: "), EdNrTavDestinazione);
    l->addRow(bottoni);
    EdNrTavDestinazione->setFocus();
}

int TWnUnioneTavoli::ShowUnioneTavoli(int sorgente, int &destinazione, QWidget *parent)
{
    TWnUnioneTavoli d(sorgente, parent);
    const int r = d.exec();
    destinazione = d.EdNrTavDestinazione->text().toInt();
    return r;
}

} // namespace desk
