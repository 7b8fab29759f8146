#pragma once

#include <QString>

// Constants and helpers the back-office forms share.
namespace DeskGlobals {

// Start-up progress: the lookup catalogue's tables and the data-module steps.
inline constexpr int CatalogueTables = 49;
inline constexpr int DataModuleSteps = 29;

// Joins the codes ticked in the multiple selection.
inline constexpr QChar SelectionSeparator = u',';

// Caption of catalogue table n (1..49); empty for numbers without a table.
QString TableCaption(int n);

// Process-wide conventions of the back office: Italian dates ("dd/MM/yyyy"), day and
// month names, hint delay.
void InitGlobals();

// Where a form opens: centred horizontally on the screen (vertically in the work area,
// DeskWorkArea.h).
int CentredLeft(int screenWidth, int formWidth);

} // namespace DeskGlobals
