#pragma once

#include "app/runner/Options.h"

namespace cf {

// `cellforge` without --headless: the game in an SDL window with sound, at 60 frames a second.
class WindowApp {
public:
    // Returns the exit status: 0, or 1 when the window cannot open (no display: the message
    // points at --headless), a screenshot cannot be written or a debug run saw a GL error.
    static int Run(const Options& options);
};

}  // namespace cf
