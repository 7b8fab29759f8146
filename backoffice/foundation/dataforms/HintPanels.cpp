/*
 * Builds a row of two sunken labels through the form base's line layout, returning the row and
 * handing back the labels through the reference parameters.
 */
#include "HintPanels.h"

#include "FormBase.h"

#include <QHBoxLayout>
#include <QLabel>

QHBoxLayout *HintPanels(QWidget *parent, QLabel *&hint1, QLabel *&hint2)
{
    auto *riga = new QHBoxLayout;
    using FormBase::CaptionRow;
    const FormBase::FormFields made = FormBase::LayOutLine(parent, riga, nullptr,
        {
            CaptionRow(0, 0, {}, QStringLiteral("PAN_HINT1"), 1, QStringLiteral("PAN_HINT1")),
            CaptionRow(0, 0, {}, QStringLiteral("PAN_HINT2"), 1, QStringLiteral("PAN_HINT2")),
        });
    // These names must match those given to the caption rows above, and the rows must make labels,
    // because the loop below uses both pointers directly.
    hint1 = qobject_cast<QLabel *>(made.control(QStringLiteral("PAN_HINT1")));
    hint2 = qobject_cast<QLabel *>(made.control(QStringLiteral("PAN_HINT2")));
    for (QLabel *h : {hint1, hint2}) {
        h->setFrameShape(QFrame::Panel);
        h->setFrameShadow(QFrame::Sunken);
    }
    hint1->setMinimumWidth(120);
    riga->setStretchFactor(hint2, 1);
    return riga;
}
