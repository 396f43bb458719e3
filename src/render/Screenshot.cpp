/*
 * Reads the back buffer, turns the rows over and encodes them as a PNG in memory, then hands the
 * bytes to OutputFile::Write. The output path is not touched before encoding has succeeded.
 */
#include "render/Screenshot.h"

#include <cstring>
#include <vector>

#include <stb_image_write.h>
#include "render/Gl.h"

#include "app/runner/OutputFile.h"

namespace cf {

bool Screenshot::Save(const std::string& path, glm::ivec2 size, std::string& error) {
    const size_t row = static_cast<size_t>(size.x) * 3;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(size.y));
    // GL pads rows to 4 bytes by default: a width of 5 gives 15 bytes per row, stored as 16, which
    // would overrun this tightly packed buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up, PNG's top-down.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < size.y; ++y)
        std::memcpy(flipped.data() + row * static_cast<size_t>(y),
                    pixels.data() + row * static_cast<size_t>(size.y - 1 - y), row);
    std::string png;
    // stb may deliver the PNG in several pieces, so each one is appended.
    const auto append = [](void* to, void* data, int bytes) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data),
                                              static_cast<size_t>(bytes));
    };
    if (!stbi_write_png_to_func(append, &png, size.x, size.y, 3, flipped.data(),
                                static_cast<int>(row))) {
        error = "cannot encode the screenshot '" + path + "'";
        return false;
    }
    // Whole or not at all: a full disk leaves an earlier screenshot as it was.
    if (!OutputFile::Write(path, png, error)) {
        // Puts context in front of the reason that Write left in error.
        error = "cannot write the screenshot: " + error;
        return false;
    }
    return true;
}

}  // namespace cf
