#pragma once

#include "TDataForm.h"

class QAction;
class QPushButton;
class TMrvHeader;
class TPicMultiListBox;

// "Selezione tabella": picks a row of a catalogue table by its code, the lookup behind
// every decode field. The caller sets DecodeTableNo and DecodeCode of the run's lookup
// results, shows it, and reads
// DecodeResult: the chosen code, or DecodeCode again when the operator left without
// choosing.
class TFRM_READTAB : public TDataForm {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1350;

    explicit TFRM_READTAB(QWidget *parent = nullptr);
    ~TFRM_READTAB() override;

    TPicMultiListBox *list() const { return m_list; }
    TMrvHeader *header() const { return m_header; }
    // Confirms the selected row; nothing without a selection.
    void Conferma();
    // Catalogue tables whose codes are text (shown left-aligned).
    static bool HasTextCodes(int tableNo);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload();

    TMrvHeader *m_header;
    TPicMultiListBox *m_list;
    QPushButton *m_ok;
    QPushButton *m_exit;
};
