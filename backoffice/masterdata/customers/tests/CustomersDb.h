/*
 * Gives the customer tests a database fixture with seeding helpers and a prompter that counts
 * beeps. Tests seed rows through SQL, pass db and prompter to the data modules, and read the
 * outcome back with scalar or badgesOf, past the modules' own tables. GoogleTest builds a new
 * fixture for each test, so answers and beep counts do not carry over.
 */
#pragma once

#include "Database.h"
#include "DeskTestSupport.h"
#include "OperationError.h"
#include "SqlHelpers.h"
#include "Table.h"

#include <QSqlQuery>

// The scripted answers, counting the beeps too.
class BeepingPrompter : public ScriptedPrompter {
public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

// The main database of a test, with helpers to seed rows and read one value back.
class CustomersDbTest : public DeskOneDbTest {
protected:
    void exec(const QString &sql, const QVariantMap &params = {}) { db->exec(sql, params); }
    QVariant scalar(const QString &sql, const QVariantMap &params = {})
    {
        return SqlHelpers::primo(*db, sql, params);
    }
    // IVA 10 and SCONTO 2 are fixed for every seeded customer; a test that depends on other values
    // must write them itself.
    void addCustomer(int id, const QString &name, double liquidita = 0, double fido = 0,
        const QString &rapporto = {})
    {
        exec(QStringLiteral(
                 "INSERT INTO Tab_cli (ID, RAGIONESOCIALE, LIQUIDITA, FIDO, RAPPORTO, IVA, "
                 "SCONTO) VALUES (:I, :N, :L, :F, :R, 10, 2)"),
            {{QStringLiteral("I"), id}, {QStringLiteral("N"), name},
                {QStringLiteral("L"), liquidita}, {QStringLiteral("F"), fido},
                {QStringLiteral("R"), rapporto}});
    }
    void addBadge(int badge, int cliente, double importo = 0)
    {
        exec(QStringLiteral("INSERT INTO Badge (BADGE, CLIENTE, IMPORTO) VALUES (:B, :C, :I)"),
            {{QStringLiteral("B"), badge}, {QStringLiteral("C"), cliente},
                {QStringLiteral("I"), importo}});
    }
    int badgesOf(int cliente)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM Badge WHERE CLIENTE = :C"),
            {{QStringLiteral("C"), cliente}})
            .toInt();
    }

    // A new row whose post the module refuses with `message`: it stays in insert.
    static void expectPostRefused(Table &t, const QString &message)
    {
        try {
            t.post();
            ADD_FAILURE() << "the row was posted";
        } catch (const ECodice &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), message);
        }
        EXPECT_EQ(t.state(), DatasetState::Insert);
    }

    BeepingPrompter prompter;
};
