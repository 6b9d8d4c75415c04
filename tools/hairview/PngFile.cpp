/*
 * Encodes an image as PNG through libpng and swaps the finished file into place. writePng converts
 * the pixels, then begins a replacement, opens it, encodes, closes and commits, in that order; a
 * failure to open, encode or close discards the replacement. An error inside libpng travels by
 * long jump from onError to the setjmp in encode, with its text left in PngProblem.
 */
#include "PngFile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "os/FileReplacement.h"
#include "os/Platform.h"

namespace hairview {

namespace {

struct PngProblem {
    char message[256] = {};
};

// libpng requires that an error handler does not return, so the text is copied first and the jump
// comes last.
void onError(png_structp png, png_const_charp message) {
    auto* problem = static_cast<PngProblem*>(png_get_error_ptr(png));
    std::snprintf(problem->message, sizeof problem->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame, which libpng leaves by a long jump on an error.
bool encode(std::FILE* file, png_bytep* rows, int width, int height, PngProblem& problem) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &problem, onError, onWarning);
    if (png == nullptr) {
        std::snprintf(problem.message, sizeof problem.message, "cannot start the PNG encoder");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // The null test comes first, so the jump target is set only when both structures exist. Any
    // later libpng error lands here again, and the one exit frees both structures.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        if (problem.message[0] == '\0') std::snprintf(problem.message, sizeof problem.message, "cannot encode PNG");
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // A picture to look at soon, not to archive: fast compression is small enough.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB_gAMA_and_cHRM(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(const std::string& path, const Image& image, std::string& error) {
    std::vector<std::uint8_t> bytes = image.toSrgb8();
    std::vector<png_bytep> rows(image.height);
    // The row pointers point into bytes, which must stay alive and unresized until encode returns.
    for (int y = 0; y < image.height; ++y) rows[y] = &bytes[std::size_t(y) * image.width * 3];

    os::FileReplacement replacement;
    if (!replacement.begin(path, &error)) return false;
    std::FILE* file = replacement.openForWriting();
    if (file == nullptr) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        replacement.discard();
        return false;
    }
    PngProblem problem;
    const bool encoded = encode(file, rows.data(), image.width, image.height, problem);
    // The file is closed even after a failed encoding, so it is no longer open when the
    // replacement is discarded. A failed close counts as a failed write, since buffered data may
    // be lost there.
    const bool closed = os::closeWrittenFile(file);
    if (!encoded || !closed) {
        error = "cannot write \"" + path +
                "\": " + (!encoded ? std::string(problem.message) : std::string(std::strerror(errno)));
        replacement.discard();
        return false;
    }
    return replacement.commit(&error);
}

}  // namespace hairview
