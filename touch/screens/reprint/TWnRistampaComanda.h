#pragma once

#include "TouchDialogFrame.h"
#include "TouchMessageKind.h"

#include <QDate>
#include <QVariant>
#include <functional>

class MessageLogSink;
class QLineEdit;
class QTableWidget;
class TColor95Button;
class TDmRistampaComanda;

// "Ristampa Comanda": the selection of the printed sales (sale number, the last n,
// waiter, table, dates) and the reprint of the chosen one through the reprint module.
// Its questions go through the dialog functions below, which the program leaves on the
// touch dialogs and tests script.
class TWnRistampaComanda : public TouchDialogFrame {
    Q_OBJECT
public:
    explicit TWnRistampaComanda(TDmRistampaComanda &dm, QWidget *parent = nullptr);

    // ---- dialogs (default: the touch keypads, searches and message box)
    std::function<ModalResult(int &value, const QString &title, const QString &label)> chiediNumero;
    std::function<ModalResult(QString &text, const QString &title, const QString &label)>
        chiediTesto;
    std::function<ModalResult(QDate &date)> chiediData;
    std::function<ModalResult(QVariant &waiter, int start)> cercaCameriere;
    std::function<ModalResult(TouchMessageKind kind, const QString &text)> messaggio;

    void SetTavolo(const QString &nome);
    // The selection of the fields as they stand; false when nothing was listed.
    bool Seleziona();
    void SvuotaSelezione();
    void Stampa();

    void NrOperazione();
    void NrUltimeOp();
    void Cameriere();
    void Tavolo();
    void DataDal();
    void DataAl();

    QLineEdit *EtNrOp() const { return m_etNrOp; }
    QLineEdit *EtNrUltimeOp() const { return m_etNrUltimeOp; }
    QLineEdit *EtCameriere() const { return m_etCameriere; }
    QLineEdit *EtTavolo() const { return m_etTavolo; }
    QLineEdit *EtDataDal() const { return m_etDataDal; }
    QLineEdit *EtDataAl() const { return m_etDataAl; }
    QTableWidget *GdSelection() const { return m_grid; }
    TColor95Button *Button(const QString &caption) const;

private:
    void impostaDialoghi();
    void costruisciCampi();
    void costruisciLista();
    void costruisciAzioni();
    void campoCambiato();
    void mostraLista();
    void chiediDataCampo(QLineEdit *edit);
    ModalResult msg(TouchMessageKind kind, const QString &text);

    TDmRistampaComanda &m_dm;
    bool m_cercato = false;
    QLineEdit *m_etNrOp = nullptr;
    QLineEdit *m_etNrUltimeOp = nullptr;
    QLineEdit *m_etCameriere = nullptr;
    QLineEdit *m_etTavolo = nullptr;
    QLineEdit *m_etDataDal = nullptr;
    QLineEdit *m_etDataAl = nullptr;
    QTableWidget *m_grid = nullptr;
    QList<TColor95Button *> m_buttons;
};

// Opens the reprint window for the table (0: none), modally; returns its result.
ModalResult ShowRistampaComanda(
    TDmRistampaComanda &dm, int tavolo, MessageLogSink *log, QWidget *parent = nullptr);
