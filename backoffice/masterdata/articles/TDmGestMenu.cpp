/*
 * Keeps set menus and their lines in step through events on two linked tables. Header events check
 * the code and remove lines by SQL, then refresh the line table, which does not see those
 * statements. On a new line, setting the article raises fieldChanged, and lineChanged looks up the
 * price; the post then adds the menu code and the unit. The description texts and totals are
 * worked out from the database or the row when asked for.
 */
#include "TDmGestMenu.h"

#include "ArticleErrors.h"
#include "AuditStamp.h"
#include "Database.h"
#include "DbError.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "Table.h"
#include "Transaction.h"

#include <QDate>
#include <QScopedValueRollback>
#include <QSqlQuery>

const QString TDmGestMenu::CodiceMenuMancante
    = QString::fromUtf8("ATTENZIONE !!!\n\rOccorre inserire il Codice Menù");
const QString TDmGestMenu::ArticoloMancante
    = QStringLiteral("ATTENZIONE !!!\n\rOccorre inserire un articolo");

namespace {
// Serves both as the column name and as the name bound to the :ID placeholder in the statements
// below.
const QString ID = QStringLiteral("ID");
const QString APF = QStringLiteral("APF");
const QString PREZZO = QStringLiteral("PREZZO");
const QString QN = QStringLiteral("QN");
} // namespace

TDmGestMenu::TDmGestMenu(
    Database *db, bool usePrezzoStandard, TDeskPrompter *prompter, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_prezzoStandard(usePrezzoStandard)
    , m_prompter(prompter)
    , m_menuT(new Table(db, QStringLiteral("MenuT"), this))
    , m_menuD(new Table(db, QStringLiteral("MenuD"), this))
{
    Table &t = *m_menuT;
    Table &d = *m_menuD;
    t.setObjectName(QStringLiteral("TB_0"));
    d.setObjectName(QStringLiteral("TB_1"));
    // The events and calculated fields are set up before either table opens, and the header opens
    // before the lines that follow it.
    setUpHeader();
    setUpLines();
    t.setIndexFieldNames(ID);
    t.open();
    d.setMasterSource(&t, ID);
    d.open();
}

void TDmGestMenu::beep() const
{
    if (m_prompter)
        m_prompter->beep();
}

void TDmGestMenu::setUpHeader()
{
    Table &t = *m_menuT;
    t.events().afterInsert
        = [](Dataset &ds) { ds.setValue(QStringLiteral("DATACREAZIONE"), SystemClock::today()); };
    t.events().beforePost = [this](Dataset &ds) {
        // A code made only of blanks counts as missing.
        if (ds.value(ID).toString().trimmed().isEmpty()) {
            beep();
            throw ECodice(CodiceMenuMancante);
        }
        AuditStamp::stamp(ds);
    };
    t.events().beforeDelete = [this](Dataset &ds) {
        Transaction tx(*m_db);
        m_db->exec(QStringLiteral("DELETE FROM MenuD WHERE IDMENU = :ID"), {{ID, ds.value(ID)}});
        tx.commit();
    };
    // Runs before the cancel because the typed code is lost with the row. Lines go only when no
    // stored header has that code: cancelling a new header typed as 7 while menu 7 exists counts 1
    // and leaves the lines of menu 7 alone.
    t.events().beforeCancel = [this](Dataset &ds) {
        if (ds.state() != DatasetState::Insert || ds.value(ID).toString().trimmed().isEmpty())
            return;
        QSqlQuery q
            = m_db->exec(QStringLiteral("SELECT COUNT(*) AS QUANTI FROM MenuT WHERE ID = :ID"),
                {{ID, ds.value(ID)}});
        if (q.next() && q.value(QStringLiteral("QUANTI")).toInt() == 0) {
            Transaction tx(*m_db);
            m_db->exec(
                QStringLiteral("DELETE FROM MenuD WHERE IDMENU = :ID"), {{ID, ds.value(ID)}});
            tx.commit();
        }
    };
    t.events().afterCancel = [this](Dataset &) { m_menuD->refresh(); };
    t.events().afterDelete = [this](Dataset &) { m_menuD->refresh(); };
}

void TDmGestMenu::setUpLines()
{
    Table &d = *m_menuD;
    // IDMENU leads the index because it ties the lines to the header; within a menu they are
    // ordered by article.
    d.setIndexFieldNames(QStringLiteral("IDMENU;APF"));
    d.addCalculatedField(QStringLiteral("DESCRIARTICOLO"), FieldKind::Alpha, 60);
    d.addCalculatedField(QStringLiteral("DESCRIUM"), FieldKind::Alpha, 60);
    d.addCalculatedField(QStringLiteral("TOTALE"), FieldKind::Number);
    d.events().onCalcFields = [this](Dataset &ds) {
        const int article = ds.value(APF).toInt();
        ds.setValue(QStringLiteral("DESCRIARTICOLO"), DescrizioneArticolo(article));
        ds.setValue(QStringLiteral("DESCRIUM"), DescrizioneUM(article));
        const QVariant price = ds.value(PREZZO);
        // A line without a price shows no total, while a missing quantity counts as 0. Price 8.50
        // and quantity 2 give 17.
        ds.setValue(QStringLiteral("TOTALE"),
            price.isNull() ? QVariant() : QVariant(price.toDouble() * ds.value(QN).toDouble()));
    };
    d.events().beforePost = [this](Dataset &ds) {
        const int article = ds.value(APF).toInt();
        if (article == 0) {
            beep();
            throw ECodice(ArticoloMancante);
        }
        // Menu code and unit are filled in only when the line is new.
        if (ds.state() == DatasetState::Insert) {
            ds.setValue(QStringLiteral("IDMENU"), m_menuT->value(ID));
            ds.setValue(QStringLiteral("UM"), articleValue(article, QStringLiteral("UM")));
        }
        AuditStamp::stamp(ds);
    };
    // Skipped while a row is being edited, so that m_ricordato keeps the article lineChanged
    // compares with.
    d.events().afterScroll = [this](Dataset &ds) {
        if (!ds.isEditing())
            m_ricordato = ds.isEmpty() ? 0 : ds.value(APF).toInt();
    };
    connect(&d, &Dataset::fieldChanged, this, &TDmGestMenu::lineChanged);
}

TDmGestMenu::~TDmGestMenu() = default;

QVariant TDmGestMenu::articleValue(int article, const QString &field) const
{
    // A column name cannot be a bound value, so it is put into the text; callers pass fixed names.
    // An unknown article gives an invalid variant, which lineChanged tests for.
    QSqlQuery q = m_db->exec(
        QStringLiteral("SELECT %1 FROM Tab_arti WHERE ID = :ID").arg(field), {{ID, article}});
    return q.next() ? q.value(field) : QVariant();
}

QString TDmGestMenu::DescrizioneArticolo(int article) const
{
    if (article == 0)
        return {};
    QSqlQuery q = m_db->exec(
        QStringLiteral("SELECT DESCRIZIONE FROM Tab_arti WHERE ID = :ID"), {{ID, article}});
    return q.next() ? q.value(QStringLiteral("DESCRIZIONE")).toString().toLower()
                    : QStringLiteral("....");
}

QString TDmGestMenu::DescrizioneUM(int article) const
{
    if (article == 0)
        return {};
    // The unit is the article's current one, not the UM stored in the line. The join also finds
    // nothing, and so gives "....", when the article exists but its unit does not.
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT TAB_UM.DESCRIZIONE FROM Tab_arti, TAB_UM "
                                            "WHERE Tab_arti.ID = :ID AND TAB_UM.ID = Tab_arti.UM"),
        {{ID, article}});
    return q.next() ? q.value(QStringLiteral("DESCRIZIONE")).toString().toLower()
                    : QStringLiteral("....");
}

double TDmGestMenu::Totale() const
{
    // A header still being inserted counts as 0, whatever lines are stored under its code. The sum
    // of no lines is null, which also reads as 0.
    if (m_menuT->isEmpty() || m_menuT->state() == DatasetState::Insert)
        return 0;
    QSqlQuery q = m_db->exec(
        QStringLiteral("SELECT SUM(PREZZO * QN) AS TOTALE FROM MenuD WHERE IDMENU = :ID"),
        {{ID, m_menuT->value(ID)}});
    return q.next() ? q.value(QStringLiteral("TOTALE")).toDouble() : 0;
}

void TDmGestMenu::lineChanged(int fieldIndex)
{
    Table &d = *m_menuD;
    if (m_defaulting || d.state() != DatasetState::Insert || fieldIndex >= d.fieldCount())
        return;
    const int article = d.value(APF).toInt();
    // Any field change on a new line arrives here. Choosing article 12 fetches its price and
    // remembers 12; a later change of quantity finds the same article and a price other than 0, so
    // a price typed by hand stays. Changing to article 15 fetches again.
    if (article == 0 || (d.value(PREZZO).toDouble() != 0 && article == m_ricordato))
        return;
    m_ricordato = article;
    QVariant price;
    if (m_prezzoStandard) {
        price = articleValue(article, QStringLiteral("PREZZOSTANDARD"));
    } else {
        QSqlQuery q = m_db->exec(
            QStringLiteral("SELECT ArtCli.PREZZO FROM ArtCli, Cliente WHERE ArtCli.IDART = :ID "
                           "AND ArtCli.IDCLI = Cliente.CLIENTEVENDITABANCO AND Cliente.ID = 1"),
            {{ID, article}});
        if (q.next())
            price = q.value(QStringLiteral("PREZZO"));
    }
    // Invalid means that no row was found; the price is then left as it is.
    if (!price.isValid())
        return;
    // Writing the price raises fieldChanged again. The flag stops that nested call, which for a
    // price of 0 would pass the test above and look the price up once more. It is reset even if
    // setValue throws.
    const QScopedValueRollback<bool> defaulting(m_defaulting, true);
    d.setValue(PREZZO, price);
}

void TDmGestMenu::ScegliArticolo(int article)
{
    Table &d = *m_menuD;
    articles::EditRow(d, true);
    // This triggers lineChanged, so a new line also gets its price, while an existing line keeps
    // the one it has.
    d.setValue(APF, article);
}
