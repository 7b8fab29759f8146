#pragma once

#include "DatasetErrors.h"
#include "DatasetMapper.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class TDeskLookups;
class TDeskPrompter;
class TGlobalSettings;
class TLookupCatalogue;
class TDmUtilsBDE;

// What every data form of the back office shares, so that a form is only its fields and
// rules:
// - it opens centred in the work area above the main menu's status bar;
// - it previews its controls' keys: the keyboard scheme of HandleNavigationKey first, a
//   consumed key going no further; then the form's own previewKey; then Enter in a
//   one-line field confirms it and moves on to the next, pressing no button and passing
//   over a decode field's "..." (Tab stops on it);
// - the edit with the focus is painted aqua and its hint shown in the status panel;
// - decode fields: the edit FIELD_DECOD<n> (Tag n), the label LBL_DECOD<n> (Tag the
//   catalogue table) and the button BTN_DECOD<n>: the label names the code (when the form
//   shows and whenever the master dataset's record, state or values change, so a new
//   record shows its own codes), the button (or Ctrl+T) opens the table lookup, leaving a
//   changed edit names the new code;
// - the focus: at opening and whenever the master dataset inserts, on the form's first
//   field (the first edit, list or grid in Tab order outside the tool panel, or the
//   insert field the form names), scrolled into view wherever it goes;
// - with a master dataset: while a record is inserted the tool panel's controls and the
//   pop-up menu's entries tagged 0 are disabled (tagged 1 meanwhile), tagged 1 come back
//   after the post or cancel (tagged 0 again), tagged 3 too; closing with a pending change
//   asks whether to save it.
// Tags are the controls' "Tag" property (missing: 0).
class TDataForm : public QDialog {
    Q_OBJECT
public:
    static const QString PendingChangesQuestion;
    static const QString ArchiviOccupati;

    explicit TDataForm(QWidget *parent = nullptr);
    // A form named objectName (the name its controls' settings are kept under), with its
    // window title and help context.
    TDataForm(QWidget *parent, const QString &objectName, const QString &title, int helpContext);
    ~TDataForm() override;

    // What the form asks the operator (default: the prompter of the form it was opened
    // from, else none). prompter() passes each question to the prompter of that moment,
    // and throws OperationError when there is none: whoever opens a form hands it the
    // run's prompter.
    void setPrompter(TDeskPrompter *prompter);
    TDeskPrompter *runPrompter() const;
    TDeskPrompter &prompter() const;
    // The prompter of the data forms opened from window, which need not be a data form
    // itself (the sale form, the menu); for a data form, its own.
    static void offerPrompter(QWidget *window, TDeskPrompter *prompter);
    // The lookup catalogue of the decode fields (default: that of the form it was opened
    // from, else none).
    void setCatalogue(TLookupCatalogue *catalogue) { m_catalogue = catalogue; }
    TLookupCatalogue *catalogue() const;
    // The run's lookup dialogs (default: those of the form it was opened from, else a set
    // of the form's own, made on first use without a database, asking through the form's
    // prompter).
    void setLookups(TDeskLookups *lookups) { m_lookups = lookups; }
    TDeskLookups &lookups();
    // The run's program settings (default: those of the form it was opened from, else
    // none). settings() gives the defaults when there are none.
    void setSettings(TGlobalSettings *settings) { m_settings = settings; }
    TGlobalSettings *runSettings() const;
    const TGlobalSettings &settings() const;
    // Where the hint of the focused control shows.
    void setStatusPanel(QWidget *panel) { m_statusPanel = panel; }
    QWidget *statusPanel() const { return m_statusPanel; }
    // The tool panel (default: the child named "Panel1").
    void setToolPanel(QWidget *panel) { m_toolPanel = panel; }
    QWidget *toolPanel() const;
    // A new tool panel "Panel1" of the form, its controls in a row without margins: the
    // row's layout (the panel is its parentWidget()).
    QHBoxLayout *newToolPanel();
    // The status bar "StatusBar1" added to the layout, the panel the field hints go to.
    QLabel *addStatusBar(QBoxLayout *layout);
    // The form's exit at the end of its tool panel, after a stretch: a button with Tag 2 (so
    // an insert leaves it enabled) that closes the form as Escape does.
    QPushButton *addExitButton(
        QHBoxLayout *tools, const QString &name, const QString &text, const QString &hint);
    // Enables or disables the tool panel's controls tagged 0.
    void EnableToolPanel(bool enabled);
    // Where the form's failures go (default: the program's error boundary).
    void setErrorHandler(DatasetErrors::Handler handler) { m_onError = std::move(handler); }
    const DatasetErrors::Handler &errorHandler() const { return m_onError; }
    // Shows a refusal or failure through the error handler when one is set, else in the
    // prompter's error dialog.
    void showFailure(const QString &message);
    // Whether the keyboard scheme previews the controls' keys (on by default).
    void setKeyPreview(bool on) { m_keyPreview = on; }
    // A dialog with keys of its own (the sale's windows): the keyboard scheme previews
    // nothing, Enter is left to the dialog (its default button or its own handler), and it
    // opens where its opener places it, with the focus where the dialog put it. The rest
    // of the base (prompter, lookups, settings, decode fields, the focused field's colour
    // and hint, the insert protocol of a master dataset) stays.
    void useOwnKeys();
    bool ownKeys() const { return m_ownKeys; }
    void setHelpContext(int context) { m_helpContext = context; }
    int helpContext() const { return m_helpContext; }

    // Label n names the code of edit n (n 0 or less: every decode field whose edit has its
    // Tag n; a screen that names its labels itself leaves the Tag off).
    void DecodeFields(int n);
    // The decode button n: the table lookup, and the chosen code into the edit (and its
    // field, the record put in edit first).
    void ATTIVA_DECOD(int n);
    // The table lookup a decode button opens (default: the TFRM_READTAB of the run's lookups).
    void setTableLookup(std::function<void()> show) { m_tableLookup = std::move(show); }

    // The form's first field: where the focus goes at opening and at an insert.
    QWidget *firstField() const;
    // The field a new record starts in, when it is not the first (shown: else the first).
    void setInsertField(QWidget *field) { m_insertField = field; }
    // The focus on field (none: the first field), scrolled into view.
    void focusField(QWidget *field = nullptr);

    // The key-violation handler of the program's TDmUtilsBDE on every table the form owns:
    // at once when the module is known (given, or that of the form it was opened from),
    // else when it is given.
    void SetKeyViolationHandler();
    void setKeyViolationModule(TDmUtilsBDE *utils);

    // The form's main dataset and the mapper of its edits.
    void setMasterDataset(Dataset *dataset, DatasetMapper *mapper = nullptr);
    Dataset *masterDataset() const { return m_master; }
    DatasetMapper *mapper() const { return m_mapper; }

    // Closing: a pending change of the master dataset is saved or dropped as the
    // operator answers; a save that fails keeps the form open.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // A previewed key the keyboard scheme did not consume; true swallows it.
    virtual bool previewKey(QWidget *receiver, QKeyEvent *event);
    // The focus left an edit (after the focus scheme and the decode label).
    virtual void fieldLeft(QWidget *control) { Q_UNUSED(control); }
    // What label n shows for the description of its code (default: in lower case).
    virtual QString decodeText(int n, const QString &description) const;

private:
    class Asker;
    void masterStateChanged();
    bool ownsWidget(QObject *object) const;
    DatasetMapper *mapperOf(const QWidget *edit) const;

    TDeskPrompter *m_prompter = nullptr;
    std::unique_ptr<Asker> m_asker;
    TLookupCatalogue *m_catalogue = nullptr;
    TDeskLookups *m_lookups = nullptr;
    std::unique_ptr<TDeskLookups> m_ownLookups;
    TGlobalSettings *m_settings = nullptr;
    TDmUtilsBDE *m_utils = nullptr;
    bool m_keyViolationAsked = false;
    QPointer<QWidget> m_statusPanel;
    QPointer<QWidget> m_toolPanel;
    int m_helpContext = 0;
    std::function<void()> m_tableLookup;
    QPointer<QWidget> m_insertField;
    QPointer<Dataset> m_master;
    QPointer<DatasetMapper> m_mapper;
    DatasetErrors::Handler m_onError;
    bool m_inserting = false;
    bool m_keyPreview = true;
    bool m_ownKeys = false;
    bool m_filtering = false;
    // The key press last previewed and where: as it goes on to the parents of a control
    // that does not take it, it is not previewed again.
    const QEvent *m_previewedKey = nullptr;
    QPointer<QWidget> m_previewedAt;
};
