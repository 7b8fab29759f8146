/*
 * Builds a small window with a waiting text above a progress bar, which the code running the job
 * moves through ProgressBar().
 */
#include "TWnUpdateGiacenza.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TWnUpdateGiacenza::TWnUpdateGiacenza(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WnUpdateGiacenza"));
    setWindowTitle(QStringLiteral("Aggiornamento giacenza da magazzino"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(
        QStringLiteral("Aggiornamento giacenza da magazzino in corso. Attendere ..."), this);
    layout->addWidget(label, 1);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    // The maximum stays at Qt's default of 100 until the user of the bar sets another.
    m_progress->setMinimum(0);
    layout->addWidget(m_progress);
    resize(420, 110);
}
