/*
 * Checks that the buffer covers the whole image before stb_image_write encodes it, and turns
 * either failure into a log line and a false return.
 */
#include "engine/render/gl/Screenshot.h"

#include "engine/base/Log.h"

// Kept file-local so another module bundling the same single-header library cannot clash with us.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine
{

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    // The sign checks run first, so the cast never sees a negative; 1280x720 needs 3,686,400
    // bytes, and extra bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
    {
        Log::Error("render", "screenshot has no pixels to write");
        return false;
    }
    // The last argument is the row stride in bytes: rows are tightly packed, without padding.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
    {
        Log::Error("render", "could not write screenshot \"" + path + "\"");
        return false;
    }
    return true;
}

} // namespace engine
