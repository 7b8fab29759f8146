#pragma once

#include <QValidator>

// Letters typed into an edit become capitals (the edit's upper-case rule).
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};
