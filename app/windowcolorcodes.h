#pragma once

#include "formsupport/colorcode.h"

// The colour codes behind the colours the settings file keeps, so that a save writes back the
// code that was applied (a system colour stays a system colour).
struct WindowColorCodes
{
    ColorCode form = ColorCode::fromRgb(192, 192, 192); // silver
    ColorCode calendar = ColorCode::system(SystemColor::Window);
    ColorCode calendarFont = ColorCode::system(SystemColor::WindowText);
    ColorCode pieBack = ColorCode::fromRgb(255, 255, 0); // yellow
    // The rectangle around the pie, once it no longer follows the window colour.
    ColorCode pie;
};
