#pragma once

#include "ModalResult.h"
#include "TWnSearch.h"

// The badge search: the search of table Badge with a third column "Ditta", the
// company (Tab_cli DESCRIZIONE) of the badge's CLIENTE.
class TWnSearchBadge : public TWnSearch {
    Q_OBJECT
public:
    explicit TWnSearchBadge(QWidget *parent = nullptr);

protected:
    void ImpostaColonne() override;
};

class TWnSearchBadge800 : public TWnSearchBadge {
    Q_OBJECT
public:
    explicit TWnSearchBadge800(QWidget *parent = nullptr);
};

ModalResult ShowSearchBadge(QVariant &selected, const TSetWnSearchComponents &record,
    int helpContext, MessageLogSink *log, QWidget *parent = nullptr);
ModalResult ShowSearchBadge800(QVariant &selected, const TSetWnSearchComponents &record,
    int helpContext, MessageLogSink *log, QWidget *parent = nullptr);
