/*
 * Creates the application object and hands it to the wizard's run.
 */
#include "PosApplication.h"
#include "PrelvoStartup.h"

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    return RunPrelvo(app);
}
