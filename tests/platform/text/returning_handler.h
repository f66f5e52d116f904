#pragma once

#include <tchar.h>

#include "support/panel_fixture.h"

#include <gtest/gtest.h>

// A panel whose invalid-parameter handler counts its calls and returns, as a program's may, so
// that the checked routines go on to fail with their errors.
class ReturningHandler : public testing::Test {
protected:
    ReturningHandler() {
        calls = 0;
        _set_invalid_parameter_handler(count_call);
    }

    static void count_call(const WCHAR*, const WCHAR*, const WCHAR*, unsigned, UINT_PTR) {
        ++calls;
    }

    static inline int calls = 0;
    testing_support::PanelTest panel;
};
