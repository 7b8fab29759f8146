#pragma once

#include "TArticleSearchForm.h"

#include <memory>

class Database;
class QLabel;
class Table;
class TMrvEdit;

// "Ricerca Articoli": finds an article by code, by short description (the descriptions
// beginning with the typed text) or by product group, and hands it back in
// FoundArticleId, FoundArticleShortDesc and FoundArticleGroup. Every activation starts
// in the short-description order, with StartText typed when it is set.
class TFRM_READART : public TArticleSearchForm {
    Q_OBJECT
public:
    explicit TFRM_READART(Database *cuvoro, QWidget *parent = nullptr);
    ~TFRM_READART() override;

    // The text the search starts with at the next activation; the caller empties it.
    QString StartText;

    void SetOrder(Order order) override;
    Order order() const { return m_order; }
    // Confirms the current article; nothing when the list is empty.
    void Conferma() override;
    // The product-group button: the group tree, and the chosen group into FIELD_DECOD3.
    void ScegliGruppo();

    Table &TB_ARTI() const { return *m_arti; }
    TMrvEdit *Edit1() const { return m_edit; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;

private:
    void search();
    void groupSearch();

    std::unique_ptr<Table> m_arti;
    QLabel *m_label;
};
