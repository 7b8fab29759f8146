#pragma once

class Dataset;
class QString;
class QVariant;

// Cancels the dataset's edit or insert when the scope ends before a post:
//   EditScope scope(t);
//   t.edit(); t.setValue(...); t.post();
// A failure between edit and post leaves the dataset browsing, its row free for
// the other stations, and the error on its way to the caller.
class EditScope {
public:
    explicit EditScope(Dataset &dataset)
        : m_dataset(dataset)
    {
    }
    ~EditScope();
    EditScope(const EditScope &) = delete;
    EditScope &operator=(const EditScope &) = delete;

private:
    Dataset &m_dataset;
};

// One field of the current record changed and posted, in an EditScope: a failure leaves
// the dataset browsing, the record as it was.
void postField(Dataset &dataset, const QString &field, const QVariant &value);
