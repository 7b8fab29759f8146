#include "ChiusuraConferma.h"

#include "Dataset.h"
#include "DatasetHelpers.h"
#include "FormBase.h"

#include <QBoxLayout>
#include <QPushButton>

namespace chiusuraconferma {

namespace {
bool vuoto(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() || v.toString() == QLatin1String("0");
}
} // namespace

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

ChiusuraConferma::ChiusuraConferma(const QString &nome, int rettifica, QWidget *parent)
    : TDataForm(parent, nome, QStringLiteral("Confirm"), 0)
    , m_rettifica(rettifica)
{
    // Enter and Esc are the dialog's: no field moves on with Enter, it opens over the
    // bill where its opener puts it.
    useOwnKeys();
}

void ChiusuraConferma::reject()
{
    done(m_rettifica);
}

QList<QPushButton *> ChiusuraConferma::aggiungiScelte(
    QBoxLayout *riga, const QList<chiusuraconferma::Scelta> &scelte, int predefinito)
{
    QList<QPushButton *> bottoni;
    for (const chiusuraconferma::Scelta &s : scelte) {
        QPushButton *b = FormBase::AddPlainButton(
            this, nullptr, {QLatin1String(s.nome), QString::fromUtf8(s.testo)});
        b->setAutoDefault(s.invio == chiusuraconferma::Invio::Preme);
        // A button the call does not offer keeps its place: the others stay where the
        // operator's hand expects them on every call.
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        b->setSizePolicy(policy);
        riga->addWidget(b);
        if (const int risultato = s.risultato) {
            connect(b, &QPushButton::clicked, this, [this, risultato] { done(risultato); });
            if (risultato == predefinito)
                b->setDefault(true);
        }
        bottoni << b;
    }
    return bottoni;
}
