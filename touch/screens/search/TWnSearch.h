#pragma once

#include "TMdWnTastiera.h"
#include "TSetWnSearchComponents.h"
#include "TouchMessageKind.h"

#include <QList>
#include <QVariant>
#include <memory>
#include <utility>

class MessageLogSink;

class QColor;
class QLineEdit;
class QTableView;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class Dataset;
class TSearchSource;
class SearchGridModel;

// The touch search of one table: a code and a description column, a search text typed
// on the on-screen keyboard, the code or description criterion, OK/Annulla.
// Table mode (the default) lists the table and narrows it as the text is typed;
// contains mode ([Generale] RicercaPerContenuto) runs a query on "Trova".
class TWnSearch : public TMdWnTastiera {
    Q_OBJECT
public:
    explicit TWnSearch(QWidget *parent = nullptr);
    ~TWnSearch() override;

    virtual void ImpostaHelpContext(int helpContext);
    // Opens the search table, indexed on the code and on the nearest key ValoreIniziale.
    virtual void ApriTabellaRicerca();
    virtual void ImpostaRicerca(
        const QVariant &selected, const TSetWnSearchComponents &record, int helpContext);

    // The value chosen (valid after mrOk; 0 after "Annulla selezione").
    QVariant Selected() const { return m_selected; }
    int HelpContext() const { return m_helpContext; }
    bool RicercaPerContenuto() const { return m_contains; }
    const TSetWnSearchComponents &Record() const { return m_record; }

    // Runs the contains search ("Trova", Ctrl+Enter).
    void Trova();
    // The dataset bound to the grid (the search table or the query).
    Dataset *Lista() const;
    TSearchSource *Source() const { return m_source.get(); }

    // Chooses the small layout, before the window is shown, on a screen too small for
    // the normal one.
    void setVisible(bool visible) override;

    // Controls, by their form names.
    QTableView *dxGdTop() const { return m_grid; }
    QLineEdit *EtSearch() const { return m_search; }
    QLineEdit *EtIdSelected() const { return m_idSelected; }
    QLineEdit *EtDescriSelected() const { return m_descriSelected; }
    TColor95Button *BtnCriterio1() const { return m_criterio1; }
    TColor95Button *BtnCriterio2() const { return m_criterio2; }
    TColor95Button *BtnAnnullaSelezione() const { return m_annullaSelezione; }
    TColor95Button *BtnPrecedente() const { return m_prior; }
    TColor95Button *BtnSuccessivo() const { return m_next; }
    TColor95Button *BtnHelp() const { return m_help; }
    TColor95Button *BtnTrova() const { return m_trova; }

protected:
    // The 800x600 forms place the same controls in a smaller window; so does any search
    // shown on a screen too small for the normal form.
    virtual void Disponi800();
    void Conferma() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Steps shared by the set-up of every search form.
    void ImpostaComune(
        const QVariant &selected, const TSetWnSearchComponents &record, int helpContext);
    // The grid's columns from the record (and the third column of the derived forms).
    virtual void ImpostaColonne();
    // Column widths of the record, as proportions of the grid's width.
    void ApplicaLarghezze();
    void resizeEvent(QResizeEvent *event) override;
    void Rilega();
    void AggiornaSelezione();
    void CriterioCambiato(bool codice);
    void RicercaMentreScrive();
    // The CampoRisultato value of the current row; false (after the warning) when the
    // list is closed or empty.
    bool RigaCorrente(QVariant *value, const QString &warning);
    // The touch message box of this kind.
    void Avverti(TouchMessageKind kind, const QString &text);
    // Keys typed into the search edit; true when the key is consumed.
    virtual bool FiltraTasto(QKeyEvent *key);
    // A key of a choice: its caption and object name.
    struct TastoScelta {
        QString testo;
        const char *nome;
    };
    // The two keys of a choice in a row of the group box: one of the group stays down;
    // neither takes the focus from the search edit.
    static std::pair<TColor95Button *, TColor95Button *> TastiScelta(QGroupBox *box,
        const TastoScelta &primo, const TastoScelta &secondo, int group, const QColor &color,
        QSize size);

    // The row of the criterion and search-text groups, and a row below it.
    QHBoxLayout *RigaCriteri() const { return m_extraRow; }
    QVBoxLayout *ExtraArea() const { return m_extra; }
    QGroupBox *GroupTipoRicerca() const { return m_groupTipo; }
    SearchGridModel *Model() const { return m_model; }

    std::unique_ptr<TSearchSource> m_source;
    TSetWnSearchComponents m_record;
    QVariant m_selected;
    int m_helpContext = 0;
    bool m_contains = false;
    bool m_disposto800 = false;
    bool m_suppress = false;
    // The badge forms' company column.
    bool m_conDitta = false;
    QList<int> m_larghezze;

private:
    void build();
    void buildList();
    void buildSelection();
    void buildCriteria();
    void connectKeys();
    void typedIntoEmpty(const QString &text);

    QTableView *m_grid = nullptr;
    SearchGridModel *m_model = nullptr;
    QLineEdit *m_search = nullptr;
    QLineEdit *m_idSelected = nullptr;
    QLineEdit *m_descriSelected = nullptr;
    TColor95Button *m_criterio1 = nullptr;
    TColor95Button *m_criterio2 = nullptr;
    TColor95Button *m_annullaSelezione = nullptr;
    TColor95Button *m_prior = nullptr;
    TColor95Button *m_next = nullptr;
    TColor95Button *m_help = nullptr;
    TColor95Button *m_trova = nullptr;
    QGroupBox *m_groupTipo = nullptr;
    QVBoxLayout *m_extra = nullptr;
    QHBoxLayout *m_extraRow = nullptr;
};

// The same search in the 800x600 layout.
class TWnSearch800 : public TWnSearch {
    Q_OBJECT
public:
    explicit TWnSearch800(QWidget *parent = nullptr);
};

// Shows the search modally; on mrOk selected receives the chosen value. Returns the
// modal result (mrOk or mrCancel). The list starts on record.ValoreIniziale.
// log: where its messages are logged.
ModalResult ShowSearch(QVariant &selected, const TSetWnSearchComponents &record, int helpContext,
    MessageLogSink *log, QWidget *parent = nullptr);
ModalResult ShowSearch800(QVariant &selected, const TSetWnSearchComponents &record, int helpContext,
    MessageLogSink *log, QWidget *parent = nullptr);

// ShowSearch for a search form of the given class (the badge searches).
template<class Form>
ModalResult ShowSearchForm(QVariant &selected, const TSetWnSearchComponents &record,
    int helpContext, MessageLogSink *log, QWidget *parent)
{
    Form form(parent);
    form.messageLog = log;
    form.ImpostaRicerca(selected, record, helpContext);
    const ModalResult result = modalResult(form.exec());
    if (result == mrOk)
        selected = form.Selected();
    return result;
}
