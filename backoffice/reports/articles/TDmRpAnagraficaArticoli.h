#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class Database;

// The selections of the article master list.
struct TDatiStampaAnagraficaArticoli {
    double PrezzoDa = 0; // 0: none
    double PrezzoA = 0; // 0: none
    int Settore = 0; // print sector, 0: all
    QString Classe; // class or group code, empty: all
    int TipoProdotto = 0; // 0: all
    bool SoloSottoscorta = false;
};

// The order kinds: 1 code, 2 description, 3 print sector, 4 merchandise class.
enum class ArticleOrderKind { Codice = 1, Descrizione = 2, Settore = 3, Classe = 4 };

// The condition of the selections, with its values bound: "where ..." or empty.
struct ArticlesWhere {
    QString text;
    QVariantMap params;
};
ArticlesWhere BuildArticlesWhere(const TDatiStampaAnagraficaArticoli &s);
// The ORDER BY field of an order kind (ID for an unknown one); the sector and the class
// are followed by the description.
QString ArticleOrderField(int kind);

struct AnagraficaArticoliRow {
    int ID = 0;
    QString DESCRIZIONEBREVE;
    QString DESCRIZIONE;
    double PREZZOSTANDARD = 0;
    double IVA = 0;
    int TIPOPRODOTTO = 0;
    int SETTORESTAMPA = 0;
    QString CLASSMERCEOLOGICA;
    QVariant NR_GIACENZA;
    QVariant NR_GIACENZA_MINIMA;
};

// The article master list's data: the articles of Tab_arti as selected and ordered, and
// the descriptions of product types, print sectors and classes. Reads only; a query that
// fails throws, with the database's text.
class TDmRpAnagraficaArticoli {
public:
    explicit TDmRpAnagraficaArticoli(Database &db);

    void OpenArticlesQuery(const ArticlesWhere &where, int orderKind);
    const QList<AnagraficaArticoliRow> &rows() const { return m_rows; }

    QString productType(int id) const { return m_tipi.value(id); }
    QString sector(int id) const { return m_settori.value(id); }
    QString merchClass(const QString &id) const { return m_classi.value(id); }

private:
    Database &m_db;
    QList<AnagraficaArticoliRow> m_rows;
    QMap<int, QString> m_tipi;
    QMap<int, QString> m_settori;
    QMap<QString, QString> m_classi;
};
