// The form base's rows of the run and tool dialogs: typed and calendar dates, digit edits,
// captions and buttons.
#include "DatasetMapper.h"
#include "FormBase.h"
#include "FormUtility.h"
#include "SystemClock.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace FormBase {

namespace {
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QWidget *newDialogWidget(QWidget *parent, const FormField &f)
{
    switch (f.kind) {
    case RowKind::TypedDate: {
        auto *e = new QLineEdit(SystemClock::today().toString(kDateFormat), parent);
        e->setMaxLength(10);
        KeyFilter::install(e, KeyFilter::Date);
        return e;
    }
    case RowKind::CalendarDate:
        return NewCalendarDateEdit(parent, f.name);
    case RowKind::DigitsOnly: {
        auto *e = new QLineEdit(parent);
        TypeDigitsOnly(e);
        return e;
    }
    case RowKind::Caption:
        return new QLabel(f.label, parent);
    case RowKind::PushButton:
        // A dialog's button: Enter presses it while it has the focus.
        return new QPushButton(f.label, parent);
    default:
        return nullptr;
    }
}
} // namespace

QWidget *NewDialogControl(QWidget *parent, const FormField &f)
{
    QWidget *w = newDialogWidget(parent, f);
    if (!w)
        return nullptr;
    if (!f.name.isEmpty())
        w->setObjectName(f.name);
    if (!f.hint.isEmpty())
        w->setToolTip(f.hint);
    if (f.width > 0 && (f.kind == RowKind::TypedDate || f.kind == RowKind::DigitsOnly))
        w->setFixedWidth(f.width);
    return w;
}

} // namespace FormBase
