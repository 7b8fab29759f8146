#pragma once

#include <QString>

namespace quorlo {

// What the browser's data module asks or tells the user; the window answers with
// dialogs, tests with scripted answers.
class QuorloPrompter {
public:
    virtual ~QuorloPrompter() = default;
    // A question with Yes and No; true for Yes.
    virtual bool Conferma(const QString &text) = 0;
    virtual void Messaggio(const QString &text) = 0;
};

} // namespace quorlo
