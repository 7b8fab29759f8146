#pragma once

#include "TDataForm.h"

#include <memory>

class Database;
class Table;
class TDmBadgeClienti;
class TWyndxDBGrid;

// The badges of the customers form's current customer (caption set by the caller).
class TFRM_BADGECLIENTI : public TDataForm {
    Q_OBJECT
public:
    TFRM_BADGECLIENTI(Database *db, Table *clienti, QWidget *parent = nullptr);
    ~TFRM_BADGECLIENTI() override;

    TDmBadgeClienti &dm() const { return *m_dm; }
    TWyndxDBGrid *grid() const { return m_grid; }
    // The set-menu lookup of the current badge.
    void RicercaMenu();
    // An unsaved badge is dropped without a question.
    void reject() override;

private:
    std::unique_ptr<TDmBadgeClienti> m_dm;
    TWyndxDBGrid *m_grid;
};
