// The reprint of a recalled closed sale from the sale form ("&Conferma modifiche").
#include "Database.h"
#include "DatasetHelpers.h"
#include "TChiusuraVendita.h"
#include "TDeskPrompter.h"
#include "TDmVendita.h"
#include "TFRM_VENDITA.h"
#include "Table.h"

#include <QComboBox>

namespace {
// A code other than these three, or an empty one, gives an empty name: the question that uses it
// then reads "Stampa " with nothing after it.
QString nomeDocumento(const QString &tipo)
{
    if (tipo == QLatin1String("RI"))
        return QStringLiteral("Ricevuta");
    if (tipo == QLatin1String("FA"))
        return QStringLiteral("Fattura");
    if (tipo == QLatin1String("CP"))
        return QStringLiteral("Conto prova");
    return {};
}
} // namespace

void TFRM_VENDITA::ConfermaModifiche()
{
    if (!m_comanda->richiamata())
        return;
    TVenditaComanda &c = *m_comanda;
    // Posting comes before the flush, so the flushed tables include the rows just stored. If
    // either step fails, the method ends here with the error shown, and no document is printed
    // from changes that were not kept.
    try {
        // The changes made to the recalled sale are kept first.
        PostIfEditing(c.TB_VENDITAD());
        PostIfEditing(c.TtWVarianti());
        PostIfEditing(c.TB_VENDITAT());
        for (const char *t : {"Venditat", "Venditad", "M_Varianti"})
            m_dm.database().flushTable(QLatin1String(t));
    } catch (const std::exception &e) {
        m_prompter.showError(QString::fromUtf8(e.what()));
        return;
    }
    const QString tipo = c.TB_VENDITAT().value(QStringLiteral("TIPODOCUMENTO")).toString();
    TChiusuraVendita *modulo = m_chiusuraConto.modulo;
    if (modulo && m_prompter.askConfirmYesNo(QStringLiteral("Stampa ") + nomeDocumento(tipo))) {
        try {
            const TChiusuraVendita::Risultato r
                = modulo->RistampaDocumento(c.progressivo(), c.frazionamento());
            // The flag is only ever raised here: a reprint that did not print leaves an earlier
            // true as it was.
            m_modificato = m_modificato || r.stampato;
            // A print can fail in two ways, reported in the result or thrown; both reach the
            // operator under the same heading.
            if (!r.erroreStampa.isEmpty())
                m_prompter.showError(
                    QStringLiteral("Documento non stampato:\n\r") + r.erroreStampa);
        } catch (const std::exception &e) {
            m_prompter.showError(
                QStringLiteral("Documento non stampato:\n\r") + QString::fromUtf8(e.what()));
        }
    }
    if (isEnabled())
        CBOp->setFocus();
}
