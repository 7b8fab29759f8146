#pragma once

#include "Dataset.h"
#include "DatasetErrors.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
class QCheckBox;
class QComboBox;
class QWidget;

// Binds edit widgets to the fields of a dataset's current record: line edits, text
// edits, check boxes, combo boxes, date, time and spin boxes, and labels (shown only).
// The widgets show the current record and follow it; changing one puts the dataset in
// edit (taking the record's lock) and sets the field: check boxes, combo boxes, dates
// and spin boxes at once, text when the edit is left or the record posted. Cancelling
// the edit shows the record's values again. Failures go to the error handler.
class DatasetMapper : public QObject {
    Q_OBJECT
public:
    explicit DatasetMapper(QObject *parent = nullptr);
    ~DatasetMapper() override;

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }
    void setErrorHandler(DatasetErrors::Handler handler) { m_onError = std::move(handler); }
    // Widgets only show the record (they can still be typed into, the dataset refuses).
    void setReadOnly(bool readOnly);
    // Typing into a browsing record starts its edit (on by default).
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }

    // Binds a widget to a field. A combo box matches the field's value to its items'
    // data, or to their texts when the items carry none.
    void addMapping(QWidget *widget, const QString &field);
    // A check box that writes checked or unchecked (a logical field: true and false).
    void addCheckMapping(
        QCheckBox *box, const QString &field, const QVariant &checked, const QVariant &unchecked);
    // The text a bound line edit or label shows for a value (default: the field kind's).
    void setDisplayFormat(QWidget *widget, std::function<QString(const QVariant &)> format);
    // The value a bound line edit's text writes into its field (default: the text read as
    // the field kind's).
    void setInputParser(QWidget *widget, std::function<QVariant(const QString &)> parse);
    void removeMapping(QWidget *widget);
    void clearMappings();
    QString mappedField(QWidget *widget) const;
    QWidget *mappedWidget(const QString &field) const;

    // Shows the current record in every widget (pending typing is dropped).
    void refresh();
    // Writes the widgets' pending values into the fields; throws what the field
    // refuses (the dataset emits updateRecord before a post, which does the same).
    void submit();
    // True while a widget holds typing not yet written into its field.
    bool hasPendingInput() const;

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        QVariant checked;
        QVariant unchecked;
        std::function<QString(const QVariant &)> format;
        std::function<QVariant(const QString &)> parse;
        bool dirty = false;
    };
    Binding *bindingOf(const QObject *widget);
    void bind(Binding binding);
    void connectWidget(QWidget *widget);
    void show(Binding &b);
    QVariant widgetValue(const Binding &b) const;
    void write(Binding &b);
    void edited(QWidget *widget, bool writeNow);
    void finished(QWidget *widget);
    void datasetChanged();
    void applyReadOnly(QWidget *widget);
    void reportError();

    QPointer<Dataset> m_dataset;
    QList<Binding> m_bindings;
    DatasetErrors::Handler m_onError;
    bool m_readOnly = false;
    bool m_autoEdit = true;
    bool m_loading = false;
    int m_lastRecNo = -1;
    int m_lastState = 0;
};
