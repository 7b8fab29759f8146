#pragma once

class QLineEdit;

// What the administration forms' edits share beyond the form base.
namespace AdminFormParts {

// What the operator types into edit is written in capitals, the cursor where it was.
void TypeUpperCase(QLineEdit *edit);

} // namespace AdminFormParts
