#pragma once

#include <QString>

// State the back-office forms share.
namespace DeskGlobals {

// Start-up progress: the lookup catalogue's tables and the data-module steps.
inline constexpr int CatalogueTables = 49;
inline constexpr int DataModuleSteps = 29;

// Top of the main menu's status bar: forms centre themselves in this height.
int WorkAreaHeight();
void setWorkAreaHeight(int height);

// Joins the codes ticked in the multiple selection.
inline constexpr QChar SelectionSeparator = u',';

// Caption of catalogue table n (1..49); empty for numbers without a table.
QString TableCaption(int n);

// Process-wide conventions of the back office: Italian dates ("dd/MM/yyyy"), day and
// month names, hint delay.
void InitGlobals();

// Where a form opens: centred horizontally on the screen and vertically in the work area.
int CentredTop(int formHeight);
int CentredLeft(int screenWidth, int formWidth);

} // namespace DeskGlobals
