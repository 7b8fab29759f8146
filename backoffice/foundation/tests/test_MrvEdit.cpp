/*
 * Checks that setCharCase converts the text already entered as well as later insertions, and that
 * an insertion in mid-text leaves the cursor after it.
 */
#include "TMrvEdit.h"

#include <gtest/gtest.h>

TEST(TMrvEdit, CharCaseConvertsWhatIsEntered)
{
    TMrvEdit e;
    EXPECT_EQ(e.CharCase(), TMrvEdit::TEditCharCase::ecNormal);
    e.insert("Mario");
    EXPECT_EQ(e.text(), "Mario");
    e.setCharCase(TMrvEdit::TEditCharCase::ecUpperCase);
    EXPECT_EQ(e.text(), "MARIO");
    e.setCursorPosition(2);
    e.insert("x");
    EXPECT_EQ(e.text(), "MAXRIO");
    EXPECT_EQ(e.cursorPosition(), 3);
    e.setCharCase(TMrvEdit::TEditCharCase::ecLowerCase);
    EXPECT_EQ(e.text(), "maxrio");
}
