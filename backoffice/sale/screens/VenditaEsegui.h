#pragma once

#include "TDeskPrompter.h"
#include "TFRM_VENDITA.h"
#include "Table.h"

#include <QString>
#include <exception>

// The sale form's commands, shared by its sources: a refusal or a database error reaches
// the operator.
template<class F> void TFRM_VENDITA::esegui(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        m_prompter.showError(QString::fromUtf8(e.what()));
    }
}

template<class F> void TFRM_VENDITA::suTestata(F &&f)
{
    if (!m_comanda->inCorso())
        return;
    Table &t = m_comanda->TB_VENDITAT();
    esegui([&] { f(t); });
}
