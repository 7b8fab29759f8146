#include "VenditaEsportazione.h"

#include "DeskComandaExport.h"
#include "TDeskPrompter.h"
#include "TMWnWaiting.h"

#include <QApplication>
#include <QPointer>
#include <functional>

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

// One export under the hourglass (and the waiting window when asked); "Esportazione
// terminata" once it has written a file or sent a line.
void Esporta(DeskComandaExport &esporta, TDeskPrompter &prompter, bool finestra,
    const std::function<QString()> &esegui)
{
    QString file;
    {
        Attesa attesa(finestra);
        file = esegui();
    }
    if (!file.isEmpty() || esporta.RigheInviate() > 0)
        prompter.showMessage(Terminata);
}
} // namespace

TFRM_VENDITA::Esportazione EsportazioneComanda(DeskComandaExport &esporta, TDeskPrompter &prompter)
{
    TFRM_VENDITA::Esportazione e;
    e.comanda = [&esporta, &prompter](int progressivo, int frazionamento, bool tutte) {
        Esporta(esporta, prompter, true,
            [&] { return esporta.EsportaComanda(progressivo, frazionamento, tutte); });
    };
    e.riga = [&esporta, &prompter](int progressivo, int frazionamento, int riga) {
        Esporta(esporta, prompter, false,
            [&] { return esporta.EsportaRigaComanda(progressivo, frazionamento, riga); });
    };
    return e;
}
