#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/runner/Script.h"

// A script comes from a file anybody can edit, or from standard input: any text must parse without
// a crash into lines that each name where they were written, in order, for the player's errors.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const cf::Script script = cf::Script::Parse(text, "fuzz.script");
    int previous = 0;
    for (const cf::Script::Line& line : script.lines) {
        if (line.number <= previous) std::abort();
        previous = line.number;
    }
    return 0;
}
