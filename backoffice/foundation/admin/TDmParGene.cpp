/*
 * Keeps the Cliente table open on its ID index and guards what is written to it. Each post passes
 * the beforePost handler, which refuses a zero ID and stamps the row. Style boxes change fields of
 * the row being edited, and the caller posts them.
 */
#include "TDmParGene.h"

#include "AuditStamp.h"
#include "OperationError.h"
#include "TDeskPrompter.h"
#include "Table.h"

#include <stdexcept>

const QString TDmParGene::CodiceErrato = QStringLiteral("ATTENZIONE !!!\n\rCodice errato");
const QStringList TDmParGene::Dimensioni
    = {QStringLiteral("COMPRNORM"), QStringLiteral("COMPRDALT"), QStringLiteral("COMPRDLARGH"),
        QStringLiteral("COMPRDALTLARGH"), QStringLiteral("ESPNORM"), QStringLiteral("ESPDALT"),
        QStringLiteral("ESPDLARGH"), QStringLiteral("ESPDALTLARGH")};
const QStringList TDmParGene::Colori = {QStringLiteral("COLORE"), QStringLiteral("NERO")};
const QStringList TDmParGene::Gruppi = {QStringLiteral("VAR"), QStringLiteral("RIEPVAR"),
    QStringLiteral("ART"), QStringLiteral("RIEPART"), QStringLiteral("MESS")};

TDmParGene::TDmParGene(Database *cuvoro, TDeskPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_prompter(prompter)
    , m_cliente(std::make_unique<Table>(cuvoro, QStringLiteral("Cliente")))
{
    m_cliente->events().beforePost = [this](Dataset &d) {
        // A null or non-numeric ID also reads as 0. The exception leaves the handler before the
        // row is stamped.
        if (d.value(QStringLiteral("ID")).toInt() == 0) {
            m_prompter.beep();
            throw OperationError(CodiceErrato);
        }
        d.setValue(QStringLiteral("UTENTE"), AuditStamp::operatorName(d));
        AuditStamp::stamp(d);
    };
    m_cliente->setIndexFieldNames(QStringLiteral("ID"));
    m_cliente->open();
}

TDmParGene::~TDmParGene() = default;

QString TDmParGene::CampoStile(const QString &stile, const QString &gruppo)
{
    // For example, "COLORE" and "ART" give "FL_COLOREART".
    return QStringLiteral("FL_") + stile + gruppo;
}

void TDmParGene::SelezionaStile(const QString &campo, bool on)
{
    if (!m_cliente->isEditing() || !m_cliente->hasField(campo))
        return;
    m_cliente->setValue(campo, on ? QStringLiteral("S") : QStringLiteral("N"));
    if (!on)
        return;
    for (const QString &gruppo : Gruppi) {
        for (const QStringList *lista : {&Dimensioni, &Colori}) {
            bool inGruppo = false;
            // Whole names are compared, so a field of RIEPVAR is not mistaken for one of VAR,
            // although both end alike.
            for (const QString &stile : *lista)
                inGruppo = inGruppo || CampoStile(stile, gruppo) == campo;
            if (!inGruppo)
                continue;
            for (const QString &stile : *lista) {
                const QString altro = CampoStile(stile, gruppo);
                // Checking FL_ESPDALTVAR sets the other seven sizes of VAR to "N" and leaves its
                // colours and the other groups alone.
                if (altro != campo && m_cliente->hasField(altro))
                    m_cliente->setValue(altro, QStringLiteral("N"));
            }
            return;
        }
    }
}
