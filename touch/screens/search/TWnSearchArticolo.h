#pragma once

#include "ModalResult.h"
#include "TWnSearch.h"

#include <QList>

class QButtonGroup;
class QRadioButton;

// The article and variant search of the order screen: the category group switches
// between the article list (kind code "1") and the variant list ("2"); for variants
// the operator buttons add an operator ID to the chosen variant.
class TWnSearchArticolo : public TWnSearch {
    Q_OBJECT
public:
    explicit TWnSearchArticolo(QWidget *parent = nullptr);
    ~TWnSearchArticolo() override;

    void SetRecords(const TSetWnSearchComponents &articolo, const TSetWnSearchComponents &variante);
    void SetMostraCategoria(bool show);
    // Set-up for the article record (kind "1") or the variant record (kind "2").
    void ImpostaRicercaArticolo(const QVariant &selected, const TSetWnSearchComponents &record,
        int helpContext, const QString &kindCode, const QString &startText);
    void ApriTabellaRicerca() override;

    QString CodiceTipo() const { return m_kind; }
    QString TestoIniziale() const { return m_startText; }
    int OperatoreScelto() const { return m_operatore; }
    int PrimoOperatore() const { return m_firstOperator; }
    int UltimoOperatore() const { return m_lastOperator; }

    TColor95Button *BtnArticolo() const { return m_btnArticolo; }
    TColor95Button *BtnVariante() const { return m_btnVariante; }
    QRadioButton *BtnVarianti() const { return m_varianti; }
    QRadioButton *BtnGeneriche() const { return m_generiche; }
    // BtnOperatore1..BtnOperatore4 (index 0..3).
    TColor95Button *BtnOperatore(int index) const { return m_operatori.value(index); }
    QGroupBox *GroupCategoria() const { return m_groupCategoria; }
    QGroupBox *PanelOperatori() const { return m_panelOperatori; }

protected:
    void Disponi800() override;
    void Conferma() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool FiltraTasto(QKeyEvent *key) override;
    void ImpostaColonne() override;

private:
    void buildArticolo();
    void leggiOperatori();
    void scegliCategoria(const QString &kindCode);
    void confermaVariante();

    TSetWnSearchComponents m_articolo;
    TSetWnSearchComponents m_variante;
    QString m_kind = QStringLiteral("1");
    QString m_startText;
    int m_operatore = 0;
    int m_firstOperator = 0;
    int m_lastOperator = 0;
    bool m_showCategoria = false;

    QGroupBox *m_groupCategoria = nullptr;
    TColor95Button *m_btnArticolo = nullptr;
    TColor95Button *m_btnVariante = nullptr;
    QGroupBox *m_panelOperatori = nullptr;
    QRadioButton *m_varianti = nullptr;
    QRadioButton *m_generiche = nullptr;
    QList<TColor95Button *> m_operatori;
};

class TWnSearchArticolo800 : public TWnSearchArticolo {
    Q_OBJECT
public:
    explicit TWnSearchArticolo800(QWidget *parent = nullptr);
};

// kindCode: "1" articles or "2" variants on entry (the list shown first); on mrOk the
// kind of the list the value was chosen from. selected on mrOk: the article ID, or the
// variant ID plus the chosen operator's ID. Returns the modal result.
ModalResult ShowSearchArticolo(QVariant &selected, const TSetWnSearchComponents &articolo,
    const TSetWnSearchComponents &variante, const QString &startText, int helpContext,
    QString &kindCode, bool showCategory, MessageLogSink *log, QWidget *parent = nullptr);
ModalResult ShowSearchArticolo800(QVariant &selected, const TSetWnSearchComponents &articolo,
    const TSetWnSearchComponents &variante, const QString &startText, int helpContext,
    QString &kindCode, bool showCategory, MessageLogSink *log, QWidget *parent = nullptr);
