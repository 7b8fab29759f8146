#include "HelperProcess.h"
#include "TestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>

// One QApplication per test process, offscreen, also when the binary runs
// outside ctest (test discovery).
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Run again as a helper process of one of its own tests.
    int roleExit = 0;
    if (TestSupport::runHelperRole(argc, argv, roleExit))
        return roleExit;
    ::testing::InitGoogleTest(&argc, argv);
    TestSupport::failOnUnknownColumns();
    return RUN_ALL_TESTS();
}
