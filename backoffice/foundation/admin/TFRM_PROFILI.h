#pragma once

#include "TDataForm.h"
#include "TDmProfili.h"

#include <QTreeWidget>
#include <memory>

class Database;
class DatasetMapper;
class DatasetNavigator;
class QCheckBox;
class QLabel;
class QTabWidget;

// A tree of menus and functions that hands every drop to its form instead of moving
// the items itself: the form changes the profile's rows and reloads both trees.
class TProfiloTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TProfiloTree(QWidget *parent = nullptr);
    // The place of an item: its menu's index and its own (-1 for a menu).
    static TProfiloPosto posto(const QTreeWidgetItem *item);

signals:
    void dropped(TProfiloTree *source, TProfiloPosto from, TProfiloPosto to);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// "Configurazione utenti e profili": the operators (login, name, profile) and the
// profiles, each a personal menu built by dragging menus and functions from the
// standard tree into the profile's tree, with per-form rights.
class TFRM_PROFILI : public TDataForm {
    Q_OBJECT
public:
    explicit TFRM_PROFILI(Database *rrConfig, QWidget *parent = nullptr);
    ~TFRM_PROFILI() override;

    TDmProfili &dm() const { return *m_dm; }
    TProfiloTree *Outline1() const { return m_standard; }
    TProfiloTree *Outline2() const { return m_profilo; }
    QTabWidget *pages() const { return m_pages; }
    // A drop from one tree onto a place of a tree (the profile put in edit first).
    void Drop(TProfiloTree *source, const TProfiloPosto &from, TProfiloTree *target,
        const TProfiloPosto &to);
    // Closing: a pending profile, then a pending user, are saved or dropped as asked.
    void reject() override;

protected:
    // The profile's description with its first letter in upper case.
    QString decodeText(int n, const QString &description) const override;

private:
    // "Utenti": login, name and profile.
    void buildUsersPage();
    // "Profili": the standard menu beside the profile's, and the functions' properties.
    void buildProfilesPage();
    void buildFlagPanel(QWidget *page);
    // The profile edit's snapshot and the reload of the trees as the profile changes.
    void connectProfileEdit();
    void ricarica();
    void mostraFlag();
    void paginaCambiata(int page);

    std::unique_ptr<TDmProfili> m_dm;
    QTabWidget *m_pages;
    TProfiloTree *m_standard;
    TProfiloTree *m_profilo;
    QWidget *m_flagPanel;
    QList<QCheckBox *> m_flags;
    QString m_flagForm;
    QList<DatasetNavigator *> m_navs;
    DatasetMapper *m_userMapper;
    DatasetMapper *m_profileMapper;
    bool m_loading = false;
};
