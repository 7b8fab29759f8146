// Another program of the PC for the rooms screen's tests: posts one table change
//   rooms_test_poster <table> <state code> <covers> <joined seats>
// on the bus folder of $POS_BUS_DIR, as the handheld server and the relay client do.
#include "TableChange.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5)
        return 64;
    const quint32 msg = TableChange::messageId();
    TableChange::postTableChange(
        msg, a[1].toInt(), TableChange::PackTableState(a[2].toInt(), a[3].toInt(), a[4].toInt()));
    std::printf("POSTED %u\n", msg);
    return msg != 0 ? 0 : 1;
}
