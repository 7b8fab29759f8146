#pragma once

#include "LookupFormParts.h"
#include "TDataForm.h"

#include <memory>

class Database;
class DatasetGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class Table;
class TMrvEdit;

// "Ricerca Articoli": finds an article by code, by short description (the descriptions
// beginning with the typed text) or by product group, and hands it back in
// FoundArticleId, FoundArticleShortDesc and FoundArticleGroup. Every activation starts
// in the short-description order, with StartText typed when it is set.
class TFRM_READART : public TDataForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1380;
    enum Order { Codice = 0, DescrBreve = 1, ClassMerc = 2 };

    explicit TFRM_READART(Database *cuvoro, QWidget *parent = nullptr);
    ~TFRM_READART() override;

    // The text the search starts with at the next activation; the caller empties it.
    QString StartText;

    void SetOrder(Order order);
    Order order() const { return m_order; }
    // Confirms the current article; nothing when the list is empty.
    void Conferma();
    // The product-group button: the group tree, and the chosen group into FIELD_DECOD3.
    void ScegliGruppo();
    // The group tree the button opens; returns the chosen group ("" for none).
    void setGroupLookup(std::function<QString()> choose) { m_groupLookup = std::move(choose); }

    Table &TB_ARTI() const { return *m_arti; }
    DatasetGrid *grid() const { return m_grid; }
    TMrvEdit *Edit1() const { return m_edit; }
    QLineEdit *FIELD_DECOD3() const { return m_group.code; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;

private:
    void search();
    void groupSearch();

    std::unique_ptr<Table> m_arti;
    DatasetGrid *m_grid;
    QLabel *m_label;
    TMrvEdit *m_edit;
    LookupGroupSearch m_group;
    LookupOrders m_orders;
    Order m_order = DescrBreve;
    std::function<QString()> m_groupLookup;
};
