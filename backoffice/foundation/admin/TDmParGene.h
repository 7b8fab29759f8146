#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class Database;
class Table;
class TDeskPrompter;

// The parameter row of table Cliente (ID 1): the venue's own data and the options the
// other programs read. The character styles of the sale-document printers come in five
// groups (varianti, riepilogo varianti, articoli, riepilogo articoli, messaggi), each
// with eight sizes and two colours of which at most one of each is set.
class TDmParGene : public QObject {
    Q_OBJECT
public:
    static const QString CodiceErrato;
    // The style of each size box, then the two colours.
    static const QStringList Dimensioni;
    static const QStringList Colori;
    // The field suffix of each group.
    static const QStringList Gruppi;

    TDmParGene(Database *cuvoro, TDeskPrompter &prompter, QObject *parent = nullptr);
    ~TDmParGene() override;

    Table &TB_0() const { return *m_cliente; }

    // FL_ + style + group suffix.
    static QString CampoStile(const QString &stile, const QString &gruppo);
    // A box was checked: its field becomes "S", the other sizes (or the other colour) of
    // its group "N"; unchecked: its field "N". Only while the row is in edit or insert
    // state.
    void SelezionaStile(const QString &campo, bool on = true);

private:
    TDeskPrompter &m_prompter;
    std::unique_ptr<Table> m_cliente;
};
