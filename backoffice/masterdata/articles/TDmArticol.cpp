/*
 * Opens the parameter table and the lookup tables behind the articles form, and hands out the
 * defaults kept in the parameter row. Both readers of that row first go through gotoParameterRow,
 * which rereads Cliente and leaves its cursor on the row they then read. The tables are children
 * of the module and are opened once, in the constructor.
 */
#include "TDmArticol.h"

#include "PrintStyles.h"
#include "Table.h"

TDmArticol::TDmArticol(Database *cuvoro, QObject *parent)
    : QObject(parent)
    , m_cliente(new Table(cuvoro, QStringLiteral("Cliente"), this))
    , m_cmer(new Table(cuvoro, QStringLiteral("TAB_CMER"), this))
    , m_um(new Table(cuvoro, QStringLiteral("TAB_UM"), this))
    , m_cdc(new Table(cuvoro, QStringLiteral("Tab_cdc"), this))
    , m_reparti(new Table(cuvoro, QStringLiteral("T_Reparti"), this))
    , m_iva(new Table(cuvoro, QStringLiteral("T_iva"), this))
{
    setObjectName(QStringLiteral("DmArticol"));
    const std::pair<Table *, const char *> tables[]
        = {{m_cliente, "TtCliente"}, {m_cmer, "TtTabCmer"}, {m_um, "TtTabUM"}, {m_cdc, "TtTabCdc"},
            {m_reparti, "TtReparti"}, {m_iva, "TtIva"}};
    for (const auto &[table, name] : tables) {
        table->setObjectName(QLatin1String(name));
        table->setIndexFieldNames(QStringLiteral("ID"));
        table->close();
        table->open();
    }
}

TDmArticol::~TDmArticol() = default;

bool TDmArticol::gotoParameterRow()
{
    // Read again so that values stored since the last call count.
    m_cliente->refresh();
    if (m_cliente->isEmpty())
        return false;
    // Row 1 is preferred and the first row stands in for it, so false means only an empty table.
    if (!m_cliente->locate(QStringLiteral("ID"), {1}))
        m_cliente->first();
    return true;
}

void TDmArticol::SetDefaultValues(Dataset &article)
{
    if (!gotoParameterRow())
        return;
    Table &c = *m_cliente;
    article.setValue(QStringLiteral("CT_REPARTO"), c.value(QStringLiteral("CD_REPARTO")));
    article.setValue(
        QStringLiteral("TIPOPRODOTTO"), c.value(QStringLiteral("DEFARTITIPOPRODOTTO")));
    article.setValue(QStringLiteral("CLASSMERCEOLOGICA"), c.value(QStringLiteral("DEFARTICM")));
    article.setValue(QStringLiteral("UM"), c.value(QStringLiteral("DEFARTIUM")));
    // For a style X, FL_XART has the same name on both sides, while the article's FL_XRIEP comes
    // from FL_XRIEPART.
    for (const QString &style : PrintStyles::Styles()) {
        const QString art = QStringLiteral("FL_") + style + QStringLiteral("ART");
        article.setValue(art, c.value(art));
        article.setValue(QStringLiteral("FL_") + style + QStringLiteral("RIEP"),
            c.value(QStringLiteral("FL_") + style + QStringLiteral("RIEPART")));
    }
}

int TDmArticol::ClienteVenditaBanco()
{
    // 0 stands for an empty Cliente; toInt also gives 0 for a null code.
    if (!gotoParameterRow())
        return 0;
    return m_cliente->value(QStringLiteral("CLIENTEVENDITABANCO")).toInt();
}
