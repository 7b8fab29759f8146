#include "EditScope.h"

#include "Dataset.h"

#include <QtGlobal>
#include <exception>

EditScope::~EditScope()
{
    if (!m_dataset.isEditing())
        return;
    try {
        m_dataset.cancel();
    } catch (const std::exception &e) {
        // A destructor must not throw: the error that ended the edit is the one
        // the caller sees; the row's lock goes with the connection at worst.
        qWarning("EditScope: annullamento non riuscito: %s", e.what());
    }
}

void postField(Dataset &dataset, const QString &field, const QVariant &value)
{
    EditScope scope(dataset);
    dataset.edit();
    dataset.setValue(field, value);
    dataset.post();
}
