#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Dataset;
class Table;
class TDeskPrompter;
class TDmVendita;
namespace desk {
class TDmSondeo;
}

// The operation the sale form holds, without widgets: its header, lines, variants and
// messages on the sale's second connection, the rules of line, variant and message entry,
// the totals, the start and cancellation of an operation and the recall of a closed sale
// or of a test bill. The form shows these datasets and calls these operations.
class TVenditaComanda : public QObject {
    Q_OBJECT
public:
    enum Modo { ModoTavolo = 1, ModoBanco = 2 };
    // Bill types of the bill type box, in its order; TIPOCONTO codes "NO", "UN", "PE",
    // "DI", "SC".
    enum TipoConto { Normale = 0, Unico, Personalizzato, Diviso, Scalare };

    struct Settings {
        int cassa = 1;
        // The next sale number of the till; -1 when it could not be had.
        std::function<int()> nuovoProgressivo;
    };

    TVenditaComanda(TDmVendita &dm, Settings settings, TDeskPrompter *prompter,
        desk::TDmSondeo *sondeo = nullptr, QObject *parent = nullptr);
    ~TVenditaComanda() override;

    TDmVendita &dm() const { return m_dm; }
    Table &TB_VENDITAT() const { return *m_t; }
    Table &TB_VENDITAD() const { return *m_d; }
    Table &TtWVarianti() const { return *m_v; }
    Table &TtWMessaggi() const { return *m_m; }

    Modo modo() const { return m_modo; }
    void setModo(Modo modo, int tavolo);
    int tavolo() const { return m_tavolo; }
    bool inCorso() const { return m_inCorso; }
    // A closed sale is being edited in place (Venditat, Venditad, M_Varianti).
    bool richiamata() const { return m_richiamata; }
    int progressivo() const { return m_prog; }
    int frazionamento() const { return m_fraz; }
    TipoConto tipoConto() const { return m_tipoConto; }
    void setTipoConto(TipoConto tipo) { m_tipoConto = tipo; }
    static QString CodiceTipoConto(TipoConto tipo);

    void ApriTabelleAperte();
    void ApriTabelleChiuse();
    // The table's open order (true), or a new one in table mode; nothing in counter mode.
    bool CaricaComandaTavolo();
    // A new operation with a new number; false (nothing written) when no number could be had.
    bool NuovaOperazione();
    // Cancels the operation; false when the operator declined (the order stays).
    bool AnnullaOperazione(bool chiedi);
    // The operation was closed into the closed sale: nothing is in progress any more.
    void OperazioneChiusa();
    // The order header read again (after its document was issued on the open order).
    void RicaricaTestata();
    // A closed sale (part 1) opened for editing in place; false when it is not there.
    bool SeekOpRichiamata(int progressivo, int frazionamento);
    // A test bill copied into a new operation and removed from the test-bill database;
    // false when no number could be had. A failed delete of the copy reaches the caller.
    [[nodiscard]] bool RichiamaContoProva(int progressivo, int frazionamento);

    // Lines.
    void NuovaRiga();
    // Posts the line being edited; a new line without an article is dropped.
    void PostRiga();
    void EliminaRiga();
    void PrezzoRiga();
    void InserisciMenu(const QString &menu);
    // Whether the order holds that set menu already.
    bool MenuInserito(const QString &menu) const { return m_menuInserito && m_menu == menu; }
    // One line appended with the values given (quick entry, the badge menu).
    void AccodaArticolo(int articolo, const QString &descrizione, double prezzo, double qta);
    void RinumeraRigheComanda();
    // The articles ticked in the selection by category, appended in that order at the
    // sale's price list.
    void InserisciArticoli(const QList<int> &articoli);
    // Variants and messages of the current line.
    void NuovaVariante(int id);
    void NuovoMessaggio(int id);
    void PostVariante();
    void PostMessaggio();
    void EliminaVariante();
    void EliminaMessaggio();
    // The set menu of the menu field: armed again when the text changes.
    void setMenu(const QString &menu);
    QString menu() const { return m_menu; }
    bool menuInserito() const { return m_menuInserito; }
    // Entering the lines grid: the menu typed is put into the order once.
    void EntraRighe();

    // Totals.
    void AggiornaTotali();
    // A payment, discount or surcharge field of the header changed.
    void CampoTotaleCambiato(const QString &campo);
    // The message of the amount per head.
    QString ImportoProcapite();

signals:
    // The operation started, was loaded, recalled or cancelled.
    void operazioneCambiata();
    void totaliCambiati();

private:
    // What the constructor gives the lines, the header and the variants and messages.
    void preparaRighe();
    void preparaTestata();
    void preparaVariantiMessaggi();
    void apri(const QString &testata, const QString &righe, const QString &varianti, int p, int f);
    void seguiRiga();
    int righeParte() const;
    bool righeInArchivio() const;
    void rigaCambiata(int fieldIndex);
    void varianteCambiata(int fieldIndex);
    void messaggioCambiato(int fieldIndex);
    void dopoVarianteMessaggio(bool eliminata);
    // The current line's price again with its variants, and the totals with it.
    void prezzoDaVarianti();
    void reset();

    TDmVendita &m_dm;
    Settings m_settings;
    TDeskPrompter *m_prompter;
    desk::TDmSondeo *m_sondeo;
    Table *m_t, *m_d, *m_v, *m_m;
    Modo m_modo = ModoBanco;
    int m_tavolo = 0;
    TipoConto m_tipoConto = Normale;
    bool m_inCorso = false;
    bool m_richiamata = false;
    bool m_menuInserito = false;
    QString m_menu;
    int m_prog = 0;
    int m_fraz = 0;
    int m_rigaCorrente = -1;
    // The codes last browsed in each grid.
    int m_articoloRicordato = 0;
    int m_varianteRicordata = 0;
    int m_messaggioRicordato = 0;
    int m_interno = 0;
};
