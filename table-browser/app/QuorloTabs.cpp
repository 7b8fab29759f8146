#include "QuorloTabs.h"

#include "BrowserTabContext.h"
#include "TDmQuorlo.h"
#include "TFRM_TBBROWSE.h"
#include "TImportExportTab.h"
#include "TStructureTab.h"
#include "Table.h"

#include <QComboBox>
#include <QProgressBar>
#include <exception>
#include <memory>

namespace quorlo {

namespace {

BrowserTable toBrowserTable(const TabellaScelta &s)
{
    BrowserTable t;
    t.db = s.db;
    t.sourceText = s.source;
    t.isFolder = s.isFolder;
    t.tableName = s.table;
    return t;
}

// The tabs ask for another table or source through the open-table dialog.
class WindowChooser : public TableChooser {
public:
    explicit WindowChooser(TFRM_TBBROWSE &window)
        : m_window(window)
    {
    }
    std::optional<BrowserTable> chooseTable(QWidget *parent) override
    {
        const auto s = m_window.scegliTabella(parent);
        if (!s)
            return std::nullopt;
        return toBrowserTable(*s);
    }
    std::optional<BrowserTable> chooseSource(QWidget *parent) override
    {
        const auto s = m_window.scegliDatabase(parent);
        if (!s)
            return std::nullopt;
        return toBrowserTable(*s);
    }

private:
    TFRM_TBBROWSE &m_window;
};

} // namespace

void InstallaSchede(TFRM_TBBROWSE &window)
{
    auto chooser = std::make_shared<WindowChooser>(window);
    auto *structure = new TStructureTab(*chooser, nullptr);
    auto *transfer = new TImportExportTab(*chooser, nullptr);
    window.setPagina(TFRM_TBBROWSE::PaginaStruttura, structure);
    window.setPagina(TFRM_TBBROWSE::PaginaImportExport, transfer);
    // The chooser lives as long as the tabs that use it.
    QObject::connect(structure, &QObject::destroyed, [chooser] {});
    QObject::connect(transfer, &QObject::destroyed, [chooser] {});
    // The index the user chooses for the table marks its fields in the structure tab (a
    // new table starts there on its primary index).
    QObject::connect(
        window.CBX_INDICI, &QComboBox::textActivated, structure, &TStructureTab::setIndexName);
    QObject::connect(
        structure, &TStructureTab::progressChanged, window.ProgressBar1, &QProgressBar::setValue);
    // Records moved into the browsed table show in its grid.
    QObject::connect(transfer, &TImportExportTab::dataMoved, &window, [&window] {
        Table *table = window.dm().table();
        if (!table || !table->active())
            return;
        try {
            table->refresh();
        } catch (const std::exception &e) {
            if (window.mostraErrore)
                window.mostraErrore(QString::fromUtf8(e.what()));
        }
    });
    window.tabellaCambiata = [structure, transfer](const TabellaScelta &current) {
        const BrowserTable t = toBrowserTable(current);
        structure->setTable(t);
        transfer->setTable(t);
    };
}

} // namespace quorlo
