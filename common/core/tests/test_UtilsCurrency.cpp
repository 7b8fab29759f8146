/*
 * Checks rounding, formatting and comparison of money held as long double, and the warning given
 * when the processor does not round to nearest. RoundTwoDecimals scales the value in extended
 * precision, whereas FormatTwoDecimals rounds an 18-digit decimal form, so the two can disagree on
 * the same input. RoundCurrency and CurrencyToStr add a check of the rounding mode before doing
 * their work. The receiver of the warning, the default locale and the rounding mode are all
 * process or thread state, so the fixture and the guards set them for a scope and put them back.
 */
#include "ModalDriver.h"
#include "OperationError.h"
#include "RoundModeErrorDialog.h"
#include "UtilsCurrency.h"

#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

using namespace UtilsCurrency;

namespace {

// Spelled out here on its own, so that a change to the program's text shows up as a failure in
// both the recorder and the dialog tests.
const QString kWarningText
    = QString::fromUtf8("Il tipo di arrotondamento del sistema non è rmNearest.\n"
                        "Errore in UtilsCurrency.CheckRoundMode.\n"
                        "Contattare l'assistenza tecnica.");

// Pins the program's locale for one test, whatever the machine's locale is.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(saved_); }

private:
    // A default-constructed QLocale is the current default. As a member it is initialised before
    // the constructor body runs, so it holds the old locale by the time setDefault replaces it.
    QLocale saved_;
};

// Sets the processor's rounding mode for a scope, as a loaded driver might.
class RoundingModeGuard {
public:
    // The current mode is saved in the initialiser list, before the body changes it. Restoring it
    // matters because later tests in the same thread would otherwise compute under the broken
    // mode.
    explicit RoundingModeGuard(int mode)
        : saved_(std::fegetround())
    {
        std::fesetround(mode);
    }
    ~RoundingModeGuard() { std::fesetround(saved_); }

private:
    int saved_;
};

class RecordingWarning : public RoundModeWarning {
public:
    void showRoundModeError(const QString &message) override { messages << message; }
    QStringList messages;
};

class UtilsCurrencyTest : public ::testing::Test {
protected:
    void SetUp() override { setRoundModeWarning(&recorder); }
    // The recorder is a member and dies with the fixture, so the pointer registered in SetUp has
    // to be withdrawn first.
    void TearDown() override { setRoundModeWarning(nullptr); }

    // Gives the decimal comma that the expected texts rely on.
    LocaleGuard italian {QLocale(QLocale::Italian, QLocale::Italy)};
    RecordingWarning recorder;
};

struct RoundCase {
    const char *label;
    long double value;
    long double expected;
};

TEST_F(UtilsCurrencyTest, RoundTwoDecimalsRoundsHalfAwayFromZeroInExtendedPrecision)
{
    // The table needs a long double wider than double. The literal 1.005L must round to 1.01, and
    // the same number passed through a double must give 1.0; with equal widths the two rows would
    // hold the same value and contradict each other.
    const RoundCase cases[] = {
        {"0.125", 0.125L, 0.13L},
        {"-0.125", -0.125L, -0.13L},
        {"2.675: extended product is exactly 267.5", 2.675L, 2.68L},
        {"-2.675", -2.675L, -2.68L},
        {"1.045: extended product is 104.4999...", 1.045L, 1.04L},
        {"-1.045", -1.045L, -1.04L},
        {"1.005", 1.005L, 1.01L},
        {"-1.005", -1.005L, -1.01L},
        {"1.005 passed as a double is 1.00499999...", static_cast<long double>(1.005), 1.0L},
        {"12.344", 12.344L, 12.34L},
        {"-12.346", -12.346L, -12.35L},
        {"0.004999", 0.004999L, 0.0L},
        {"-0.004 gives a positive zero", -0.004L, 0.0L},
        {"-0.000000001 gives a positive zero", -0.000000001L, 0.0L},
        {"-0", -0.0L, 0.0L},
        {"1e20: beyond a 64-bit integer once scaled", 1e20L, 1e20L},
        {"-1e20", -1e20L, -1e20L},
    };
    for (const RoundCase &c : cases) {
        SCOPED_TRACE(c.label);
        const long double r = RoundTwoDecimals(c.value);
        EXPECT_EQ(r, c.expected);
        // Positive and negative zero compare equal, so the sign bit is checked separately. It
        // catches a result of -0 for small negative input such as -0.004.
        EXPECT_EQ(std::signbit(r), std::signbit(c.expected));
    }
}

TEST_F(UtilsCurrencyTest, SelfTestValuesRoundAndFormatToOneCent)
{
    const long double values[] = {0.005L, 1.005L, 2.005L, 3.005L, 4.005L, 5.005L};
    const long double expected[] = {0.01L, 1.01L, 2.01L, 3.01L, 4.01L, 5.01L};
    // Both functions must agree on these values, which sit half a cent above a whole number. For i
    // = 3, 3.005 rounds to 3.01 and formats as 3,01, and the negative value mirrors both.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RoundTwoDecimals(values[i]), expected[i]);
        EXPECT_EQ(RoundTwoDecimals(-values[i]), -expected[i]);
        EXPECT_EQ(FormatTwoDecimals(values[i]), QString::number(i) + QStringLiteral(",01"));
        EXPECT_EQ(FormatTwoDecimals(-values[i]), QStringLiteral("-%1,01").arg(i));
    }
    EXPECT_TRUE(RoundModeSelfTest());
}

TEST_F(UtilsCurrencyTest, RoundToDecimalsOtherPlaces)
{
    struct Case {
        int n;
        long double value;
        long double expected;
    };
    // The last row would survive rounding to nine places as 0.000000004, but it lies below the
    // currency tolerance of 0.00000001 and so becomes zero.
    const Case cases[] = {
        {0, 2.5L, 3.0L}, {0, -2.5L, -3.0L}, {0, 0.49L, 0.0L}, {0, -0.4L, 0.0L}, {1, 0.25L, 0.3L},
        {1, -0.25L, -0.3L}, {3, 0.0625L, 0.063L}, {3, -0.0625L, -0.063L},
        {9, 1.2345678912L, 1.234567891L}, {9, 4e-9L, 0.0L}, // within the tolerance: zero
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " value=" << c.value);
        const long double r = RoundToDecimals(c.n, c.value);
        // An epsilon of 0 asks for a tolerance relative to the values, not for exact equality,
        // which leaves room for a difference in the last bits after scaling back.
        EXPECT_TRUE(SameFloatValue(r, c.expected, 0));
        EXPECT_EQ(std::signbit(r), std::signbit(c.expected));
    }
}

TEST_F(UtilsCurrencyTest, Pow10IntCoversZeroToNineAndRejectsTheRest)
{
    EXPECT_EQ(Pow10Int(0), 1);
    EXPECT_EQ(Pow10Int(1), 10);
    EXPECT_EQ(Pow10Int(2), 100);
    EXPECT_EQ(Pow10Int(9), 1000000000);
    // The exponent is limited to 0 through 9, and 1000000000 is the largest power of ten that fits
    // a 32-bit int. The last check shows that RoundToDecimals passes the same error on to its
    // caller.
    EXPECT_THROW(Pow10Int(-1), OperationError);
    EXPECT_THROW(Pow10Int(10), OperationError);
    EXPECT_THROW(RoundToDecimals(10, 1.0L), OperationError);
}

TEST_F(UtilsCurrencyTest, FormatTwoDecimalsRoundsTheEighteenDigitFormHalfAwayFromZero)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    // Zero never carries a minus sign, even when it comes from -0.004999, while -0.005 reaches a
    // cent and keeps it. A carry can lengthen the number, as 9.995 becomes 10,00. Digits past the
    // eighteenth are lost: 123456789012345678901 is rounded to 123456789012345679 followed by
    // three zeros. No thousands separator is written.
    const struct {
        long double value;
        const char *expected;
    } cases[] = {
        {0.125L, "0,13"}, // printf would give the even 0.12
        {-0.125L, "-0,13"},
        {2.675L, "2,68"},
        // 18 digits of the extended 1.045 are 1.04500000000000000, unlike RoundTwoDecimals
        {1.045L, "1,05"},
        // 1.004999999999999999887...: the 19th digit lifts the 18th, then 5 rounds up
        {1.0049999999999999999L, "1,01"},
        // 1.00499999999999999002...: 18 digits end in 9, nothing to lift
        {1.00499999999999999L, "1,00"},
        {static_cast<long double>(1.005), "1,00"},
        {0.0L, "0,00"},
        {-0.0L, "0,00"},
        {-0.001L, "0,00"},
        {-0.004999L, "0,00"},
        {-0.005L, "-0,01"},
        {1e-30L, "0,00"},
        {0.5L, "0,50"},
        {7.0L, "7,00"},
        {9.995L, "10,00"},
        {-9.995L, "-10,00"},
        {99.999L, "100,00"},
        {1234567.891L, "1234567,89"},
        {1e20L, "100000000000000000000,00"},
        {123456789012345678901.0L, "123456789012345679000,00"},
        {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
        {inf, "INF"},
        {-inf, "-INF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatTwoDecimals(c.value), QString::fromLatin1(c.expected));
    }
}

TEST_F(UtilsCurrencyTest, DecimalSeparatorFollowsTheLocale)
{
    EXPECT_EQ(CurrencyToStr(1.005L), QStringLiteral("1,01"));
    {
        // The inner guard changes the default for this block alone, and its destructor brings the
        // Italian locale back. The self-test must pass under both separators, or a change of
        // locale would raise the rounding warning.
        LocaleGuard c(QLocale::c());
        EXPECT_EQ(CurrencyToStr(1.005L), QStringLiteral("1.01"));
        EXPECT_EQ(FormatTwoDecimals(-1234.5L), QStringLiteral("-1234.50"));
        EXPECT_TRUE(RoundModeSelfTest());
    }
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(UtilsCurrencyTest, CurrencyComparisonUsesTheCentTolerance)
{
    // Amounts count as equal up to a fixed difference of 0.00000001. So 0.300000005 equals 0.3,
    // being 0.000000005 away, while 0.30000002 is 0.00000002 away and compares as greater. The
    // double sum of 0.1 and 0.2 also falls inside the tolerance.
    const struct {
        long double a, b;
        int compare;
    } cases[] = {
        {0.1L + 0.2L, 0.3L, 0},
        {static_cast<long double>(0.1 + 0.2), 0.3L, 0},
        {0.300000005L, 0.3L, 0},
        {0.30000002L, 0.3L, 1},
        {0.3L, 0.30000002L, -1},
        {-0.300000005L, -0.3L, 0},
        {1.0L, 2.0L, -1},
        {2.0L, 1.0L, 1},
        {-1.0L, -2.0L, 1},
        {1.0L, 1.000000001L, 0},
        {0.0L, 1e-8L, 0},
        {0.0L, 2e-8L, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(CompareCurrency(c.a, c.b), c.compare);
        // The two functions must share one idea of equality, or a pair could be both the same and
        // ordered.
        EXPECT_EQ(SameCurrency(c.a, c.b), c.compare == 0);
    }
}

TEST_F(UtilsCurrencyTest, IsZeroCurrencyIncludesTheToleranceItself)
{
    EXPECT_TRUE(IsZeroCurrency(0.0L));
    EXPECT_TRUE(IsZeroCurrency(1e-8L));
    EXPECT_TRUE(IsZeroCurrency(-1e-8L));
    // Just past the limit, on either side, the value is no longer zero.
    EXPECT_FALSE(IsZeroCurrency(1.1e-8L));
    EXPECT_FALSE(IsZeroCurrency(-1.1e-8L));
}

TEST_F(UtilsCurrencyTest, SameFloatValueWithoutToleranceIsRelative)
{
    // An epsilon of 0 selects a tolerance that grows with the values: at 1e20 it is 10000, so a
    // gap of 5000 passes and 20000 does not. Near zero it stops shrinking at 1e-16. A given
    // epsilon is used as an absolute limit and includes the limit itself, as 1.0 and 1.5 with 0.5
    // show. The large values appear in both orders to prove that the result does not depend on it.
    const struct {
        long double a, b, epsilon;
        bool same;
    } cases[] = {
        {1e20L, 1e20L + 5000, 0, true}, // tolerance 1e4
        {1e20L + 5000, 1e20L, 0, true},
        {1e20L, 1e20L + 20000, 0, false},
        {1e20L + 20000, 1e20L, 0, false},
        {0.0L, 1e-17L, 0, true}, // tolerance 1e-16
        {0.0L, 1e-15L, 0, false},
        {1.0L, 1.5L, 0.5L, true},
        {1.0L, 1.6L, 0.5L, false},
        {-1.0L, -1.6L, 0.5L, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b << " eps " << c.epsilon);
        EXPECT_EQ(SameFloatValue(c.a, c.b, c.epsilon), c.same);
        EXPECT_EQ(CompareFloatValue(c.a, c.b, c.epsilon) == 0, c.same);
    }
    EXPECT_EQ(CompareFloatValue(1.0L, 1.6L, 0.5L), -1);
    EXPECT_EQ(CompareFloatValue(1.6L, 1.0L, 0.5L), 1);
}

TEST_F(UtilsCurrencyTest, MinAndMaxFloatGiveTheSecondOnATie)
{
    EXPECT_EQ(MinFloat(1.0L, 2.0L), 1.0L);
    EXPECT_EQ(MinFloat(2.0L, 1.0L), 1.0L);
    EXPECT_EQ(MaxFloat(1.0L, 2.0L), 2.0L);
    EXPECT_EQ(MaxFloat(2.0L, 1.0L), 2.0L);
    // +0 and -0 compare equal, so the sign shows which one came back.
    EXPECT_TRUE(std::signbit(MinFloat(0.0L, -0.0L)));
    EXPECT_FALSE(std::signbit(MinFloat(-0.0L, 0.0L)));
    EXPECT_TRUE(std::signbit(MaxFloat(0.0L, -0.0L)));
    EXPECT_FALSE(std::signbit(MaxFloat(-0.0L, 0.0L)));
}

TEST_F(UtilsCurrencyTest, NoWarningWhileTheEnvironmentRoundsToNearest)
{
    // Initialisation runs the rounding check too, so an empty recorder at the end covers the start
    // as well as the three calls that follow.
    initUtilsCurrency(&recorder);
    CheckRoundMode();
    EXPECT_EQ(RoundCurrency(2.675L), 2.68L);
    EXPECT_EQ(CurrencyToStr(2.675L), QStringLiteral("2,68"));
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// The parameter is the rounding mode to set, and the base class supplies the recorder and the
// Italian locale.
class BrokenRoundingModeTest : public UtilsCurrencyTest,
                               public ::testing::WithParamInterface<int> { };

TEST_P(BrokenRoundingModeTest, WarnsAtStartAndAtEveryCallAndGoesOn)
{
    {
        // The guard is confined to this block, so that the checks after it run in the restored
        // mode within the same test.
        RoundingModeGuard broken(GetParam());
        EXPECT_FALSE(RoundModeSelfTest());

        initUtilsCurrency(&recorder);
        // The counts below are running totals: one message from the start, then one for each
        // checked call, which makes 2, 3 and finally 5 after the last pair.
        EXPECT_EQ(recorder.messages.size(), 1);

        // The operation still runs after the warning.
        EXPECT_TRUE(SameCurrency(RoundCurrency(1.234L), 1.23L));
        EXPECT_EQ(recorder.messages.size(), 2);
        EXPECT_EQ(CurrencyToStr(2.5L), QStringLiteral("2,50"));
        EXPECT_EQ(recorder.messages.size(), 3);
        CurrencyToStr(2.5L);
        RoundCurrency(2.5L);
        EXPECT_EQ(recorder.messages.size(), 5);

        // Only the checked operations warn.
        RoundTwoDecimals(1.0L);
        FormatTwoDecimals(1.0L);
        EXPECT_EQ(recorder.messages.size(), 5);

        for (const QString &message : std::as_const(recorder.messages))
            EXPECT_EQ(message, kWarningText);

        // Nothing wired: the warning goes to the log and the call still works.
        setRoundModeWarning(nullptr);
        // The value is an exact half in binary, and the text must still round up to 0,13 in each
        // of the broken modes.
        EXPECT_EQ(CurrencyToStr(0.125L), QStringLiteral("0,13"));
        // Without the recorder back in place, the final count of 5 would hold even if warnings
        // went on being raised.
        setRoundModeWarning(&recorder);
    }
    // Mode restored: the warnings stop.
    EXPECT_TRUE(RoundModeSelfTest());
    RoundCurrency(1.0L);
    CurrencyToStr(1.0L);
    EXPECT_EQ(recorder.messages.size(), 5);
}

// These are the directed modes; FE_TONEAREST is left out because it is the mode the arithmetic
// needs.
INSTANTIATE_TEST_SUITE_P(
    Modes, BrokenRoundingModeTest, ::testing::Values(FE_TOWARDZERO, FE_DOWNWARD, FE_UPWARD));

TEST_F(UtilsCurrencyTest, ErrorDialogHasErrorIconAndOneOkButton)
{
    // The box is modal: answer it from the event loop once it is up.
    bool seen = false;
    // The handler is registered before the dialog is shown, because showing it blocks until the
    // button is clicked. The references it captures stay valid, since the call returns before this
    // test ends.
    ModalDriver::whenShown<QMessageBox>([&](QMessageBox *box) {
        seen = true;
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->text(), kWarningText);
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButton(box->buttons().first()), QMessageBox::Ok);
        box->buttons().first()->click();
    });
    RoundModeErrorDialog dialog;
    dialog.showRoundModeError(roundModeErrorMessage());
    // The checks inside the handler would be skipped unnoticed if no box appeared, and this flag
    // rules that out.
    EXPECT_TRUE(seen);
}

} // namespace
