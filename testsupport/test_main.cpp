#include "TestSupport.h"

// One QApplication per test process, offscreen, also when the binary runs
// outside ctest (test discovery).
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return TestSupport::runTests(argc, argv);
}
