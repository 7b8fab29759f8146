#include "NestedScope.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

// Only the outermost scope starts and ends; the flag stays set until it goes, whatever
// the inner scopes do.
TEST(NestedScope, OnlyTheOutermostStartsAndEnds)
{
    bool active = false;
    int starts = 0;
    int ends = 0;
    auto start = [&] {
        EXPECT_FALSE(active);
        ++starts;
    };
    auto end = [&] {
        EXPECT_FALSE(active);
        ++ends;
    };
    {
        const NestedScope outer(active, start, end);
        EXPECT_TRUE(active);
        EXPECT_FALSE(outer.isInner());
        {
            const NestedScope inner(active, start, end);
            EXPECT_TRUE(inner.isInner());
            const NestedScope innermost(active, start, end);
        }
        EXPECT_TRUE(active);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ends, 0);
    }
    EXPECT_FALSE(active);
    EXPECT_EQ(ends, 1);

    // A new outermost scope starts again.
    std::optional<NestedScope> again;
    again.emplace(active, start, end);
    EXPECT_EQ(starts, 2);
    again.reset();
    EXPECT_EQ(ends, 2);
}

// A start that throws leaves the flag as it was and runs no end.
TEST(NestedScope, AFailedStartLeavesTheFlagClear)
{
    bool active = false;
    bool ended = false;
    EXPECT_THROW(NestedScope(
                     active, [] { throw std::runtime_error("lettura"); }, [&] { ended = true; }),
        std::runtime_error);
    EXPECT_FALSE(active);
    EXPECT_FALSE(ended);
}
