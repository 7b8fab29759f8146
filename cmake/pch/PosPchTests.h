// The Qt headers of PosPchWidgets.h and GoogleTest's, precompiled once for the tests and
// their plumbing (cmake/PosPch.cmake): every test source includes gtest.h, which alone
// takes about as long to parse as a small test. Qt Test is left out: its headers change
// with the QT_*_LIB and QT_TESTCASE_* definitions, which differ between the test programs.
#include "PosPchWidgets.h"
#if __has_include(<gtest/gtest.h>)
#include <gtest/gtest.h>
#endif
