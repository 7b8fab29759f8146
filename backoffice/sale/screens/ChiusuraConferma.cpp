#include "ChiusuraConferma.h"

#include "Dataset.h"
#include "DatasetHelpers.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace chiusuraconferma {

namespace {
bool vuoto(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() || v.toString() == QLatin1String("0");
}
} // namespace

QPushButton *bottone(QDialog *dialog, QBoxLayout *riga, const char *testo, const char *nome,
    int risultato, Invio invio)
{
    auto *b = new QPushButton(QString::fromUtf8(testo), dialog);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(invio == Invio::Preme);
    // A button the call does not offer keeps its place: the others stay where the
    // operator's hand expects them on every call.
    QSizePolicy policy = b->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    b->setSizePolicy(policy);
    riga->addWidget(b);
    if (risultato)
        QObject::connect(
            b, &QPushButton::clicked, dialog, [dialog, risultato] { dialog->done(risultato); });
    return b;
}

bool senzaCliente(Dataset &testata)
{
    return vuoto(testata.value(QStringLiteral("CLIENTEBUONO")))
        && vuoto(testata.value(QStringLiteral("CLIENTEBADGE")));
}

void intesta(Dataset &testata, int cliente)
{
    const QString campo = QStringLiteral("CLIENTEINTESTA");
    if (testata.value(campo).toInt() == cliente)
        return;
    EditIfBrowse(testata);
    testata.setValue(campo, cliente);
}

} // namespace chiusuraconferma
