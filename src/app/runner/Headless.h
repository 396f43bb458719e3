#pragma once

#include "app/runner/Options.h"

namespace cf {

// `cellforge --headless`: no window, no GPU, no audio device; every frame is exactly 1/60 s.
class Headless {
public:
    // Returns the exit status: 0, 1 (an expectation failed), 2 (a script error).
    static int Run(const Options& options);
};

}  // namespace cf
