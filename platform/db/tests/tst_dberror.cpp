#include "DbError.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <typeinfo>

namespace {

const QString kWhat = QStringLiteral("TDmProva.Salva: Errore nella memorizzazione");

// The error throwOperationError throws for `cause`.
template<typename Cause> std::exception_ptr wrapped(const Cause &cause)
{
    try {
        throwOperationError(QStringLiteral("TDmProva"), QStringLiteral("Salva"),
            QStringLiteral("Errore nella memorizzazione"), cause);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace

TEST(OperationError, TheMessageNamesClassAndOperationAndKeepsTheCause)
{
    EXPECT_EQ(operationMessage(QStringLiteral("TDmProva"), QStringLiteral("Salva"),
                  QStringLiteral("Errore nella memorizzazione")),
        kWhat);
    EXPECT_EQ(operationMessage(QStringLiteral("TDmProva"), QStringLiteral("Salva"),
                  QStringLiteral("Errore nella memorizzazione"), std::runtime_error("disco pieno")),
        kWhat + QStringLiteral("\n\rdisco pieno"));
}

TEST(OperationError, AWrappedDatabaseErrorKeepsItsKindAndCode)
{
    struct Case {
        const char *name;
        std::exception_ptr thrown;
        const std::type_info &kind;
    };
    const Case cases[] = {
        {"locked",
            wrapped(RecordLockedError(QStringLiteral("riga in uso"), QStringLiteral("55P03"))),
            typeid(RecordLockedError)},
        {"key", wrapped(KeyViolationError(QStringLiteral("riga in uso"), QStringLiteral("23505"))),
            typeid(KeyViolationError)},
        {"abort", wrapped(AbortError(QStringLiteral("riga in uso"), QStringLiteral("x"))),
            typeid(AbortError)},
        {"database", wrapped(DbError(QStringLiteral("riga in uso"), QStringLiteral("1"))),
            typeid(DbError)},
    };
    for (const Case &c : cases) {
        try {
            std::rethrow_exception(c.thrown);
        } catch (const DbError &e) {
            EXPECT_EQ(typeid(e), c.kind) << c.name;
            EXPECT_EQ(e.message(), kWhat + QStringLiteral("\n\rriga in uso")) << c.name;
            EXPECT_FALSE(e.nativeCode().isEmpty()) << c.name;
        } catch (...) {
            ADD_FAILURE() << c.name << ": not a database error";
        }
    }
    // The retry loops catch the wrapped lock as a lock.
    EXPECT_THROW(
        std::rethrow_exception(wrapped(RecordLockedError(QStringLiteral("x")))), RecordLockedError);
}

TEST(OperationError, AnyOtherCauseGivesAPlainErrorWithItsMessage)
{
    try {
        std::rethrow_exception(wrapped(std::logic_error("valore errato")));
        FAIL();
    } catch (const DbError &) {
        FAIL() << "not a database error";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), kWhat + QStringLiteral("\n\rvalore errato"));
    }
}

TEST(OperationError, ARefusalKeepsItsKindAndAFailureNamesItsPlace)
{
    EXPECT_THROW(std::rethrow_exception(wrapped(RefusedError(QStringLiteral("Codice errato")))),
        RefusedError);
    try {
        throwFailure(QStringLiteral("TDmProva"), QStringLiteral("Salva"),
            QStringLiteral("Errore nella memorizzazione"));
    } catch (const DbError &) {
        FAIL() << "not a database failure";
    } catch (const OperationError &e) {
        EXPECT_EQ(e.message(), kWhat);
    }
    try {
        throwDbFailure(QStringLiteral("TDmProva"), QStringLiteral("Salva"),
            QStringLiteral("Errore nella memorizzazione"), QStringLiteral("23505"));
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), kWhat);
        EXPECT_EQ(e.nativeCode(), QStringLiteral("23505"));
    }
    EXPECT_THROW(throwRefused(QStringLiteral("Codice errato")), RefusedError);
}
