#include "VenditaEsportazione.h"

#include "DeskComandaExport.h"
#include "TDeskPrompter.h"
#include "TMWnWaiting.h"

#include <QApplication>
#include <QPointer>

namespace {
const QString Terminata = QStringLiteral("Esportazione terminata");

// The hourglass, and the waiting window when asked, for the length of one export.
class Attesa {
public:
    explicit Attesa(bool finestra)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (finestra)
            m_finestra = ShowWaiting(QStringLiteral("Esportazione dati in corso..."));
    }
    ~Attesa()
    {
        if (m_finestra)
            m_finestra->close();
        QApplication::restoreOverrideCursor();
    }
    Attesa(const Attesa &) = delete;
    Attesa &operator=(const Attesa &) = delete;

private:
    QPointer<TWnWaiting> m_finestra;
};
} // namespace

TFRM_VENDITA::Esportazione EsportazioneComanda(DeskComandaExport &esporta, TDeskPrompter &prompter)
{
    TFRM_VENDITA::Esportazione e;
    e.comanda = [&esporta, &prompter](int progressivo, int frazionamento, bool tutte) {
        QString file;
        {
            Attesa attesa(true);
            file = esporta.EsportaComanda(progressivo, frazionamento, tutte);
        }
        if (!file.isEmpty() || esporta.RigheInviate() > 0)
            prompter.showMessage(Terminata);
    };
    e.riga = [&esporta, &prompter](int progressivo, int frazionamento, int riga) {
        QString file;
        {
            Attesa attesa(false);
            file = esporta.EsportaRigaComanda(progressivo, frazionamento, riga);
        }
        if (!file.isEmpty() || esporta.RigheInviate() > 0)
            prompter.showMessage(Terminata);
    };
    return e;
}
