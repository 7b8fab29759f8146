#pragma once

#include <QObject>
#include <functional>

class Dataset;
class QWidget;

// The search edits of the lookups move the list while the text is typed: Up and Down
// one row, PgUp and PgDn seven rows, Ctrl+Home and Ctrl+End to the first and last row.
class SearchEditKeys : public QObject {
    Q_OBJECT
public:
    // Installs itself on the edit (owned by it); dataset gives the list shown now.
    static SearchEditKeys *install(QWidget *edit, std::function<Dataset *()> dataset);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SearchEditKeys(QWidget *edit, std::function<Dataset *()> dataset);
    std::function<Dataset *()> m_dataset;
};
