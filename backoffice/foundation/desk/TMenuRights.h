#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>

class Database;
class QWidget;

// The main menu's catalogue: seven menus and their items (item k belongs to menu
// (k - 1) / 10 + 1), each item naming the form it opens.
namespace TMenuCatalogue {
struct Item {
    int k;
    QString caption;
    QString formName;
};
// "&Vendita" ... "A&ltre" for m = 1..7; empty otherwise.
QString menuCaption(int m);
// The item k, nullptr when the catalogue has none (59 only with ConfiguraPalmare).
const Item *item(int k, bool configuraPalmare);
// Every form name the dispatch table knows (the items' and four more).
QStringList formNames();
} // namespace TMenuCatalogue

// Which menus and items the operator's profile shows where (CONFMENU and CONFFUNZ of
// the configuration database); profile 0 or less shows everything.
class TMenuRights {
public:
    // Reads the maps; throws DbError when the tables cannot be read.
    void load(Database *rrConfig, int profilo, bool configuraPalmare);

    // Catalogue menu shown at button position 1..9 (0 none).
    int menuAt(int position) const;
    // Catalogue item of slot 1..100 (0 none); slot s belongs to position (s - 1) / 10 + 1.
    int itemAt(int slot) const;
    // The items listed under a position, in slot order: those the catalogue has and
    // whose form `available` accepts.
    QList<const TMenuCatalogue::Item *> itemsOf(
        int position, const std::function<bool(const QString &formName)> &available) const;
    // True when a listed item of any position opens formName.
    bool allows(
        const QString &formName, const std::function<bool(const QString &)> &available) const;

private:
    std::array<int, 10> m_menus {};
    std::array<int, 101> m_items {};
    bool m_palmare = false;
};

// The dispatch from a form name to the form: the program's wiring registers each
// form's factory and hands the table to the menu; names without one are not offered.
class TMenuDispatch {
public:
    using Factory = std::function<QWidget *(QWidget *parent)>;
    // Throws OperationError for a name the dispatch table does not know.
    void registerForm(const QString &formName, Factory factory);
    bool has(const QString &formName) const;
    // The new form, nullptr for a name without a factory.
    QWidget *create(const QString &formName, QWidget *parent) const;

private:
    QHash<QString, Factory> m_factories;
};
