#pragma once

class QWidget;

// Removes the form's title bar, keeping the height of its client area. Every touch
// dialog calls it when it is created (RemoveFormCaption is the same operation).
void RemoveCaption(QWidget *form);
void RemoveFormCaption(QWidget *form);
