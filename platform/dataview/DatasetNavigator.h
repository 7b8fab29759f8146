#pragma once

#include "Dataset.h"
#include "DatasetErrors.h"

#include <QFlags>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
class QToolButton;

// The navigator bar of a data form: buttons that move through a dataset and run its
// edit cycle, each enabled only when it applies (no First on the first record nor on a
// forward-only dataset, no Post while browsing). A form shows the buttons it needs;
// the keyboard commands of the data forms click them too.
class DatasetNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button {
        First,
        Prior,
        Next,
        Last,
        Insert,
        Delete,
        Edit,
        Post,
        Cancel,
        Refresh,
        ButtonCount
    };
    Q_ENUM(Button)
    using Buttons = QFlags<Button>;

    explicit DatasetNavigator(QWidget *parent = nullptr);
    ~DatasetNavigator() override;

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }
    void setVisibleButtons(const QList<Button> &buttons);
    QToolButton *button(Button b) const { return m_buttons[size_t(b)]; }
    void setErrorHandler(DatasetErrors::Handler handler) { m_onError = std::move(handler); }
    // Asked before Delete; false keeps the record. Without one the record is deleted.
    void setConfirmDelete(std::function<bool()> confirm) { m_confirmDelete = std::move(confirm); }

    // Carries out a button's command as its click does (also when the button is
    // hidden). Failures go to the error handler; false when nothing was done. With
    // askDelete false a Delete skips the question (the caller has asked its own).
    bool btnClick(Button b, bool askDelete = true);
    // Whether a button's command applies now.
    bool isApplicable(Button b) const;

signals:
    // After a button's command was carried out.
    void clicked(DatasetNavigator::Button button);

protected:
    // Enabled again, the buttons show what applies now, not what applied while disabled.
    void changeEvent(QEvent *event) override;

private:
    void updateButtons();

    QPointer<Dataset> m_dataset;
    std::array<QToolButton *, ButtonCount> m_buttons {};
    DatasetErrors::Handler m_onError;
    std::function<bool()> m_confirmDelete;
};
