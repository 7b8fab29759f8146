#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <array>

class Database;
class Dataset;
class Table;
class TDeskPrompter;
class TDmExportTable;
class TDmUtilsBDE;

// The 24 small tables that describe the venue (goods classes, units, print sectors,
// tills, payment kinds, rooms, tables, waiters, messages, VAT rates, ...), one dataset
// TB_<n> per tab of the lookup tables form, with the rules a row must meet before it
// is stored, the defaults of new rows and the refresh of the order-printing export
// files after changes. Refusals throw ECodice or EMsgId (LookupErrors.h) from the
// post, leaving the row in edit; export failures reach the caller after the row is
// stored. The module opens nothing itself: the form opens the tables (OpenAll).
class TDmTabell1 : public QObject {
    Q_OBJECT
public:
    static constexpr int TableCount = 24;
    static constexpr int MaxReparti = 250;
    static const QString CodiceMancante;

    enum Tab {
        ClassMerc = 0,
        TipoProdotto,
        UnitaMisura,
        Settori,
        Casse,
        Rapporto,
        ModPagam,
        Ticket,
        LegameCM,
        Stampanti,
        Sale,
        Tavoli,
        Camerieri,
        Messaggi,
        Iva,
        Reparti,
        Banca,
        OperatoriVarianti,
        MessaggiGlobali,
        CarteCredito,
        SalaSettore,
        StrutturaBadge,
        ClassMercMessaggi,
        MessaggiFattura
    };

    // exportTable and utils may be null (no export refresh, no key-violation dialog);
    // by default they are the program's modules.
    TDmTabell1(Database *cuvoro, TDeskPrompter &prompter, TDmExportTable *exportTable = nullptr,
        TDmUtilsBDE *utils = nullptr, QObject *parent = nullptr);
    ~TDmTabell1() override;

    // The stored table name of tab n.
    static QString tableName(int n);
    // Tables whose codes are text (the others have integer codes).
    static bool isTextCoded(int n);

    Table *TB(int n) const { return m_tb.at(size_t(n)); }
    Table *TtCliente() const { return m_cliente; }
    Table *TtBanca() const { return m_banca; }
    Table *TtMessaggi() const { return m_messaggi; }

    // Opens TB_0 .. TB_23 and reopens the second cursors.
    void OpenAll();

    // The code check of every table with one, then the Audit stamp.
    void ControllaId(Dataset &dataset);
    // Links a message to the current goods class; a failed post is cancelled.
    void AggiungiMessaggioClasse(int codiceMessaggio);

    // The bulk creation of tables in a room (the rooms tab's "Elaborazione"): the
    // inputs as typed. Rows already present are rewritten only when the operator
    // agrees, and never one that holds an open order: those are left as they are and
    // listed. A refused post stops the run with a message naming the table; the rows
    // written before stay. Returns the number of rows written.
    struct CreazioneTavoli {
        int sala = 0;
        QString daNumero, aNumero, posti, articoloCoperto;
        QString descrizione = QStringLiteral("Tavolo");
    };
    int CreaTavoli(const CreazioneTavoli &input);
    // True when the table holds an open order (or belongs to a join), so that
    // rewriting its state would hide it.
    bool TavoloOccupato(int id) const;

private:
    void install(int n);
    static void sortFaceValues(Dataset &ds);
    void checkGlobalMessages(Dataset &ds);
    bool checkTableCreation(const CreazioneTavoli &input);
    void tellOccupiedTables(const QList<int> &occupied);
    void exportAfterPost(int n, Dataset &ds);
    void exportAfterDelete(int n);
    void checkMessageKind(
        Dataset &ds, const char *field, const QStringList &kinds, const QString &error);
    void writeTable(Dataset &ds, const CreazioneTavoli &input, int sala);

    Database *m_cuvoro;
    TDeskPrompter &m_prompter;
    TDmExportTable *m_export;
    std::array<Table *, TableCount> m_tb {};
    Table *m_cliente = nullptr;
    Table *m_tickApp = nullptr;
    Table *m_banca = nullptr;
    Table *m_messaggi = nullptr;
    std::array<int, TableCount> m_deletedId {};
};
