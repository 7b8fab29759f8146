#pragma once

class QLineEdit;

// The whole number typed in the edit, blanks around it ignored; 0 when the text does not
// read as one (empty, "12,5", letters).
int EditWholeNumber(const QLineEdit *edit);
