/*
 * Checks that RemoveCaption makes a dialog frameless without changing its height of 200 pixels.
 */
#include "TouchCaption.h"

#include <QDialog>
#include <gtest/gtest.h>

TEST(TouchSaleUtils, RemoveCaptionKeepsTheHeight)
{
    QDialog form;
    form.resize(300, 200);
    RemoveCaption(&form);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.height(), 200);
}
