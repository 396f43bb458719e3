#include "render/Screenshot.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace cf {

bool Screenshot::Save(const std::string& path, glm::ivec2 size, std::string& error) {
    const size_t row = static_cast<size_t>(size.x) * 3;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up, PNG's top-down.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < size.y; ++y)
        std::memcpy(flipped.data() + row * static_cast<size_t>(y),
                    pixels.data() + row * static_cast<size_t>(size.y - 1 - y), row);
    errno = 0;
    const int written =
        stbi_write_png(path.c_str(), size.x, size.y, 3, flipped.data(), static_cast<int>(row));
    if (!written) {
        error = "cannot write the screenshot '" + path + "'" +
                (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace cf
