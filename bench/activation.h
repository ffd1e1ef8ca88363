#pragma once

#include "kstr1.h"

#include <QTest>

#include <cstdio>
#include <cstdlib>

// Shows the main window and waits for its activation, as at start-up; a benchmark cannot go on
// without it.
inline void showAndActivate(TForm1 &form, const char *benchmark)
{
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)
        || !QTest::qWaitFor([&form] { return form.isActivated(); })) {
        std::fprintf(stderr, "%s: the window was not activated\n", benchmark);
        std::exit(1);
    }
}
