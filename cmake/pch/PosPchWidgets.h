// The Qt headers most sources include, precompiled once for the targets that link Qt
// Widgets (cmake/PosPch.cmake); guarded like PosPchCore.h.
#include "PosPchCore.h"
#if __has_include(<QWidget>)
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#endif
