#pragma once

#include "TChiusuraVendita.h"
#include "TDmConteggio.h"
#include "TVenditaComanda.h"

#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>

class Dataset;
class Table;
class TDeskPrompter;
class TFRM_VENDITA;

// The bill types of the sale form: starting one when the bill type box is left, the
// cancel button that puts the order back as it was, the parts of a divided or
// step-by-step bill (linked to the totals and payment edits, closed with the part's
// closing dialog, parked and resumed), and leaving a resumed bill open with F10. The data
// work is TDmConteggio's; this class drives the form's controls.
class TVenditaConti : public QObject {
    Q_OBJECT
public:
    // The dialogs, replaceable by tests: the personalised bill (covers, amount), the
    // divided bill (order total, bills) and the part's closing choice (next-is-last,
    // check box shown, park enabled, part header); each returns its modal result.
    struct Dialoghi {
        std::function<int(int &, double &)> personalizzato;
        std::function<int(double, int &)> diviso;
        std::function<int(bool &, bool, bool, Dataset &)> chiusuraParte;
    };

    TVenditaConti(TFRM_VENDITA &form, TDeskPrompter &prompter);
    ~TVenditaConti() override;

    void setDialoghi(Dialoghi dialoghi) { m_dialoghi = std::move(dialoghi); }

    // A bill type is in force (started or resumed).
    bool attivo() const { return m_attivo; }
    int parte() const { return m_k; }
    int conti() const { return m_n; }
    // The header the totals and payment edits show: the current part, else the order's.
    Dataset &testataCorrente() const;
    // The order may be left open with F10 (a resumed divided or step-by-step bill).
    bool uscibile() const { return m_uscibile; }

    // The bill type box was left: the chosen type starts.
    void CBConteggioExit();
    // The cancel button: the order as it was before the bill type, "Normale" again.
    void BtnAbortConteggioClick();
    // The table's divided or step-by-step bill resumed after the last part stored.
    void Riprendi(int ultimaParte);
    // F2, F3, F9 or Enter in the document box on a divided or step-by-step bill.
    void ConfermaParte();
    // F10 on a divided or step-by-step bill: an empty current part is removed, the bill
    // stays as it is.
    void LasciaAperto();
    // A single or personalised bill parked with its document issued: it can no longer be
    // cancelled back to the order it came from.
    void Parcheggiato();
    // Before a document: the reversal lines of the order part against what was sold; on a
    // mismatch the line is shown and the operator decides. True when the document may go.
    bool ControllaStorni();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void avviaUnico();
    void avviaPersonalizzato();
    void AvviaContoDiviso(int ultimaParte, bool ripresa);
    void AvviaContoScalare(int ultimaParte, bool ripresa);
    void apriParte();
    void collegaTotali(Dataset *testata);
    void mostraConteggio(const QString &annulla, bool residuo);
    void aggiornaDisplay();
    void ricarica();
    void ricalcola();
    // The lines grid focused on the counted quantity ("QC") of its current row.
    void focusConteggio();
    void ChiudiParteConto(bool ultima);
    bool stampaParte(bool ultima, bool parcheggia, TChiusuraVendita::Risultato &r);
    void parcheggiaParti();
    void nuovaParteSuccessiva(bool ultimoConteggio);
    void rigaCambiata(int fieldIndex);
    void reset();

    TFRM_VENDITA &m_form;
    TVenditaComanda &m_comanda;
    TDeskPrompter &m_prompter;
    std::unique_ptr<TDmConteggio> m_conteggio;
    std::unique_ptr<Table> m_parte;
    Dialoghi m_dialoghi;
    TVenditaComanda::TipoConto m_tipo = TVenditaComanda::Normale;
    bool m_attivo = false;
    bool m_uscibile = true;
    bool m_interno = false;
    bool m_avvio = false;
    bool m_rigaInModifica = false;
    int m_articoloRiga = 0;
    QVariant m_prezzoRiga;
    int m_k = 0;
    int m_n = 0;
};
