/*
 * A single-shot timer clicks a real button, so the click needs a running event loop.
 */
#include "ClickProbe.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

ClickProbe::ClickProbe(int afterMs)
{
    m_button.setText(QStringLiteral("Prova"));
    m_button.resize(120, 40);
    m_button.show();
    QObject::connect(&m_button, &QPushButton::clicked, [this] { ++m_clicks; });
    // With the button as context, the timer dies with the probe.
    QTimer::singleShot(afterMs, &m_button, [this] {
        m_fired = true;
        QTest::mouseClick(&m_button, Qt::LeftButton);
    });
}

void ClickProbe::deliver()
{
    // Several passes, as one event may post another.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
