#pragma once

#include "TDatiStampaRiepilogoVenduto.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

class Database;
struct ReadAsidePart;

// Which sales a summary reads. The back office reads the closed sales of the main
// database by document date, period end included; the test-bill program reads the
// test-bill copies by entry date, the end instant left out, gives one row per article
// whatever its unit prices and takes its accrued shares over the lines' own amounts
// (variants left out). The grand total holds lines and variants in both, so the class
// shares add up to the whole.
enum class SoldFlavour { BackOffice, TestBills };

// One row of the summary: an article at one unit price (test bills: at every price).
struct SoldItem {
    int ARTICOLO = 0;
    QString DESCRIZIONE;
    QString CLASSMERCEOLOGICA;
    double PREZZOUNITARIO = 0;
    double QTAORDINATA = 0;
    // The lines' amount (quantity × unit price) and the variants' (quantity × the sum of
    // the line's variant prices); PREZZOTOTALE() adds them.
    double IMPORTORIGHE = 0;
    double IMPORTOVARIANTI = 0;
    // Sold without charge an article that has a standard price.
    bool OMAGGIO = false;
    // Average service time in seconds, weighted by quantity; none without the
    // service-time option or when the quantities sum to 0.
    std::optional<double> MEDIA;

    double PREZZOTOTALE() const { return IMPORTORIGHE + IMPORTOVARIANTI; }
};

// One merchandise class of the summary.
struct SoldClass {
    QString CLASSMERCEOLOGICA;
    QString DD_CLASSMERCEOLOGICA; // empty when the class is missing from TAB_CMER
    QVariant NR_PERCDAMATURARE; // null: the class accrues nothing
    double IMPORTO = 0; // lines and variants
    double IMPORTORIGHE = 0; // lines only
};

// The sales summary's data: the sold lines of a period aggregated in the database by
// article and unit price (variants summed per line through the line's key), completed
// with the article and class master data. Reads only.
//
// sales holds Venditat, Venditad and M_Varianti; master the articles (TAB_ARTI), classes
// (TAB_CMER) and tables (T_TAVOLO). They are the same database in the back office. The
// class and room selections become the article and table codes they stand for, read from
// master, so the sales may lie in another database.
//
// A query that fails throws, with the database's text.
class TDmRpRiepilogoVenduto {
public:
    TDmRpRiepilogoVenduto(
        Database &sales, Database &master, SoldFlavour flavour = SoldFlavour::BackOffice);

    SoldFlavour flavour() const { return m_flavour; }

    // Runs the aggregate for the parameters; throws (and stays closed) when it fails.
    void OpenSoldQuery(const TDatiStampaRiepilogoVenduto &dati);
    bool isOpen() const { return m_open; }

    // The rows by class, article and unit price, with their master data; returns the
    // grand total (lines and variants). Empty and 0 when the query is closed.
    double LoadSoldItems();
    // The amounts per class in class order; keeps the grand total.
    void LoadSoldByClass();

    const QList<SoldItem> &items() const { return m_items; }
    const QList<SoldClass> &classes() const { return m_classes; }
    // The class of a code (an empty record for an unknown one).
    SoldClass classOf(const QString &code) const;
    // Lines and variants.
    double grandTotal() const { return m_grandTotal; }

private:
    struct Raw {
        int articolo = 0;
        double prezzo = 0;
        double qta = 0;
        double importo = 0;
        double importoVar = 0;
        double tempoPesato = 0;
        bool conTempo = false;
    };
    void run(const TDatiStampaRiepilogoVenduto &dati);
    struct SoldQuery;
    bool soldFilter(const TDatiStampaRiepilogoVenduto &dati, SoldQuery &s);
    void soldStatements(SoldQuery &s) const;
    void readSoldParts(const SoldQuery &s, const QList<ReadAsidePart> &parts, const QString &extra,
        const QVariantMap &p, QMap<QPair<int, double>, Raw> &merged);
    QList<int> masterIds(const QString &sql, const QVariantMap &params);
    void loadMaster();

    Database &m_sales;
    Database &m_master;
    SoldFlavour m_flavour;
    bool m_open = false;
    QList<Raw> m_raw;
    struct Article {
        QString descrizione;
        QString classe;
        double prezzoStandard = 0;
    };
    QMap<int, Article> m_articles;
    QMap<QString, SoldClass> m_classMaster;
    QList<SoldItem> m_items;
    QList<SoldClass> m_classes;
    double m_grandTotal = 0;
};
