// Writes a small sample scene through the RenderMan Interface library: a camera, a
// light, a few primitives and a tuft of curves.
//
//   ribsample [--binary] [--gzip] [file]      (default file: sample.rib)
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "OutputLossWatch.h"
#include "ri.h"

namespace {

// The interface takes non-const character pointers, so literals need the cast; nothing may write
// through the result.
RtToken tok(const char* text) { return const_cast<RtToken>(text); }

const command_line::Program kProgram{
    "ribsample",
    "usage: ribsample [--binary] [--gzip] [FILE]\n"
    "  writes a small sample scene (a camera, a light, a few primitives and a tuft of\n"
    "  curves) into FILE (default sample.rib; \"-\": standard output)\n"
    "  --binary: write binary RIB; --gzip: compress the RIB\n"
    "  -h, --help: this text; --version: the version\n"
    "  exit status: 0 when the scene was written, 1 when it could not be, 2 for bad usage\n"};

// A tuft of hairs rising from the ground, each bent a little further along its length.
void tuft() {
    // One RiCurves call takes all the hairs, so the lists are flat: P receives 64 * 8 points of
    // three floats, 1536 in all, and width 64 * 6 = 384 values. Changing kVertices also changes
    // how many widths each curve needs.
    constexpr int kCurves = 64, kVertices = 8;
    std::vector<RtInt> nvertices(kCurves, kVertices);
    std::vector<RtFloat> P, width;
    for (int c = 0; c < kCurves; ++c) {
        const float angle = 2.399963f * static_cast<float>(c);  // golden angle spreads the roots
        // The square root keeps the roots evenly dense over the disc: a quarter of the hairs, up
        // to c = 16, lie within half the radius, 0.4 * 0.5 = 0.2.
        const float radius = 0.4f * std::sqrt(static_cast<float>(c) / kCurves);
        const float x = radius * std::cos(angle), z = radius * std::sin(angle);
        for (int v = 0; v < kVertices; ++v) {
            // Dividing by kVertices - 1 makes t run from exactly 0 at the root to 1 at the tip.
            const float t = static_cast<float>(v) / (kVertices - 1);
            // Height grows with t but the outward lean with its square, so the root rises almost
            // straight: at v = 1 the lean is about 0.006, at the tip 0.3 with a height of 1.2.
            P.insert(P.end(), {x + 0.3f * t * t * std::cos(angle), 1.2f * t, z + 0.3f * t * t * std::sin(angle)});
        }
        // Catmull-rom curves of 8 vertices have 5 segments and 6 varying values.
        for (int v = 0; v < 6; ++v) width.push_back(0.02f * (1.0f - static_cast<float>(v) / 6));
    }
    // The block keeps the basis and colour from reaching anything declared after the tuft.
    RiAttributeBegin();
    RiBasis(RiCatmullRomBasis, RI_CATMULLROMSTEP, RiCatmullRomBasis, RI_CATMULLROMSTEP);
    RtColor hair = {0.45f, 0.3f, 0.15f};
    RiColor(hair);
    RiCurves(RI_CUBIC, kCurves, nvertices.data(), RI_NONPERIODIC, RI_P, P.data(), RI_WIDTH, width.data(), RI_NULL);
    RiAttributeEnd();
}

void scene(bool binary, bool gzip) {
    // A string parameter is passed as the address of a char pointer, so the choice needs a
    // variable of its own. Being static, these two are set on the first call only; a second call
    // with other flags would keep the first choice.
    static char* format = tok(binary ? "binary" : "ascii");
    static char* compression = tok(gzip ? "gzip" : "none");
    RiOption(tok("rib"), tok("format"), &format, tok("compression"), &compression, RI_NULL);

    // Passing the text through "%s" keeps a percent sign in it from being read as a format.
    RiArchiveRecord(RI_STRUCTURE, "%s", "Scene hair sample");
    RiFormat(640, 480, 1);
    RiPixelSamples(4, 4);
    RiPixelFilter(RiGaussianFilter, 2, 2);
    RtFloat fov = 40;
    RiProjection(RI_PERSPECTIVE, RI_FOV, &fov, RI_NULL);
    RiDisplay(tok("sample.tif"), RI_FILE, RI_RGBA, RI_NULL);
    RiFrameBegin(1);
    // Transformations before RiWorldBegin place the camera. The last one given acts on points
    // first, so the scene is tilted by 20 degrees about x, then lowered by 0.6 and moved 3 units
    // away.
    RiTranslate(0, -0.6f, 3);
    RiRotate(-20, 1, 0, 0);
    RiWorldBegin();
    RtFloat intensity = 0.3f;
    RiLightSource(RI_AMBIENTLIGHT, RI_INTENSITY, &intensity, RI_NULL);
    RtPoint from = {2, 4, -3}, to = {0, 0, 0};
    RtFloat keyIntensity = 1.0f;
    RiLightSource(RI_DISTANTLIGHT, RI_FROM, from, RI_TO, to, RI_INTENSITY, &keyIntensity, RI_NULL);

    // The plastic surface and the translation below end with this block, so the tuft is not
    // shifted along with the sphere.
    RiAttributeBegin();
    RtFloat roughness = 0.2f;
    RiSurface(RI_PLASTIC, RI_ROUGHNESS, &roughness, RI_NULL);
    RtFloat ground[12] = {-2, 0, -2, 2, 0, -2, 2, 0, 2, -2, 0, 2};
    RiPolygon(4, RI_P, ground, RI_NULL);
    // Given after the polygon, so only the sphere moves. Raising it by its radius, 0.35, rests it
    // on the ground at y = 0.
    RiTranslate(-0.9f, 0.35f, 0.5f);
    RiSphere(0.35f, -0.35f, 0.35f, 360, RI_NULL);
    RiAttributeEnd();

    tuft();
    RiWorldEnd();
    RiFrameEnd();
}

}  // namespace

int main(int argc, char** argv) {
    bool binary = false, gzip = false;
    const char* file = "sample.rib";
    bool named = false;
    // Words are taken left to right, and help, version or a usage error returns before RiBegin, so
    // no output is started in those cases.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--binary") == 0) {
            binary = true;
        } else if (std::strcmp(argv[i], "--gzip") == 0) {
            gzip = true;
        } else if (command_line::isHelp(argv[i])) {
            return kProgram.help();
        } else if (command_line::isVersion(argv[i])) {
            return kProgram.version();
        } else if (command_line::isOption(argv[i])) {
            return kProgram.usageError(command_line::unknownOption(argv[i]));
        } else if (named) {
            // The flag, not the name, tells that a file was given, so naming sample.rib twice is
            // refused too.
            return kProgram.usageError("more than one file");
        } else {
            file = argv[i];
            named = true;
        }
    }
    // The library reports a file it cannot open or write to the error handler; an earlier
    // file of the name stays as it was.
    RiErrorHandler(output_loss_watch::handler);
    // The error handler is installed before this call so that a failure to open the file is
    // already noticed.
    RiBegin(tok(file));
    scene(binary, gzip);
    RiEnd();
    // Asked after RiEnd because output can still fail while the last of it is written out.
    if (output_loss_watch::outputLost()) {
        std::fprintf(stderr, "ribsample: %s was not written\n", file);
        return 1;
    }
    // The scene itself may be on standard output.
    if (std::strcmp(file, "-") == 0) return 0;
    struct stat written;
    // The size is final only after RiEnd. It is printed for regular files; for a device such as
    // /dev/null, or when stat fails, the message leaves it out and the run still counts as a
    // success.
    if (stat(file, &written) == 0 && S_ISREG(written.st_mode))
        std::printf("ribsample: wrote %s (%s%s, %lld bytes)\n", file, binary ? "binary" : "ascii",
                    gzip ? ", gzip" : "", static_cast<long long>(written.st_size));
    else
        std::printf("ribsample: wrote %s (%s%s)\n", file, binary ? "binary" : "ascii", gzip ? ", gzip" : "");
    return 0;
}
