#include "QuorloTabs.h"

#include "BrowserTabContext.h"
#include "TFRM_TBBROWSE.h"
#include "TImportExportTab.h"
#include "TStructureTab.h"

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
    window.tabellaCambiata = [structure, transfer](const TabellaScelta &current) {
        const BrowserTable t = toBrowserTable(current);
        structure->setTable(t);
        transfer->setTable(t);
    };
}

} // namespace quorlo
