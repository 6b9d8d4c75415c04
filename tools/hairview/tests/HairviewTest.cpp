// hairview as a user runs it: the strands land where they are, in their colour, the same
// picture from a HAIR file, from hairrib's RIB of it and from a frame that holds the hair
// procedural; broken input gets a message and a failure, and no picture.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FileText.h"
#include "Groom.h"
#include "HairFileWriter.h"
#include "HairInput.h"
#include "StrandSet.h"
#include "ViewCamera.h"

namespace {

using test_support::readFile;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

Picture readPng(const std::string& path) {
    Picture picture;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return Picture();
    picture.width = int(image.width), picture.height = int(image.height);
    return picture;
}

bool exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// The HAIR layout written by hand, as another tool would write it: the header, then
// segments and points. `points` holds x, y, z for every point.
std::string hairBytes(std::uint32_t strands, const std::vector<std::uint16_t>& segments,
                      const std::vector<float>& points) {
    std::string bytes(128, '\0');
    const std::uint32_t pointCount = static_cast<std::uint32_t>(points.size() / 3);
    const std::uint32_t arrays = (segments.empty() ? 0 : 1) | 2;
    const float thickness = 0.05f, transparency = 0, color[3] = {0.8f, 0.6f, 0.4f};
    std::memcpy(&bytes[0], "HAIR", 4);
    std::memcpy(&bytes[4], &strands, 4);
    std::memcpy(&bytes[8], &pointCount, 4);
    std::memcpy(&bytes[12], &arrays, 4);
    const std::uint32_t defaultSegments = 2;
    std::memcpy(&bytes[16], &defaultSegments, 4);
    std::memcpy(&bytes[20], &thickness, 4);
    std::memcpy(&bytes[24], &transparency, 4);
    std::memcpy(&bytes[28], color, 12);
    bytes.append(reinterpret_cast<const char*>(segments.data()), segments.size() * 2);
    bytes.append(reinterpret_cast<const char*>(points.data()), points.size() * 4);
    return bytes;
}

class Hairview : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = ::testing::TempDir() + "hairview_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()), 0);
    }

    std::string save(const std::string& name, const std::string& bytes) {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    int run(const std::string& command) {
        const int status = std::system((command + " >'" + folder + "/out' 2>'" + folder + "/errors'").c_str());
        errors = readFile(folder + "/errors");
        output = readFile(folder + "/out");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int view(const std::string& in, const std::string& out, const std::string& options = "") {
        return run(std::string("'") + HAIRVIEW + "' '" + in + "' '" + out + "' " + options);
    }
    std::string groom(const std::string& options) {
        const std::string path = folder + "/groom.hair";
        EXPECT_EQ(run(std::string("'") + HAIRGEN + "' " + options + " '" + path + "'"), 0) << errors;
        return path;
    }

    std::string folder, errors, output;
};

// Pixels that differ from the background.
bool drawn(const std::uint8_t* pixel, const std::uint8_t* background) {
    return std::abs(pixel[0] - background[0]) + std::abs(pixel[1] - background[1]) +
               std::abs(pixel[2] - background[2]) >
           6;
}

// Inside the strands' projected box most rows and columns show strands; outside it
// (beyond the widest line) every pixel is the background.
void expectStrandsWithinTheirBounds(const std::string& hairFile, const Picture& picture, hairview::View view) {
    hairview::StrandSet strands;
    std::string error;
    ASSERT_TRUE(hairview::readHairStrands(hairFile, strands, error)) << error;
    const hairview::Bounds bounds = hairview::boundsOf(strands);
    const hairview::ViewCamera camera(view, bounds, picture.width, picture.height);
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f, widest = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const float p[3] = {corner & 1 ? bounds.max[0] : bounds.min[0], corner & 2 ? bounds.max[1] : bounds.min[1],
                            corner & 4 ? bounds.max[2] : bounds.min[2]};
        float x, y, depth, scale;
        ASSERT_TRUE(camera.project(p, x, y, depth, scale));
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        for (const hairview::StrandPoint& point : strands.points) widest = std::max(widest, point.width * scale);
    }
    const float margin = widest / 2 + 2;
    const std::uint8_t* background = picture.at(0, 0);
    std::size_t inside = 0, covered = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const bool within = x + 0.5f >= left - margin && x + 0.5f <= right + margin && y + 0.5f >= top - margin &&
                                y + 0.5f <= bottom + margin;
            if (!within) {
                ASSERT_FALSE(drawn(picture.at(x, y), background)) << "pixel " << x << "," << y << " outside the bounds";
            } else {
                ++inside;
                covered += drawn(picture.at(x, y), background);
            }
        }
    // The box is framed to fill the picture across or down, with a margin of a tenth.
    EXPECT_GT(std::max((right - left) / picture.width, (bottom - top) / picture.height), 0.85f);
    EXPECT_GT(double(covered), 0.2 * double(inside)) << covered << " of " << inside;
}

TEST_F(Hairview, TheBundledSampleLiesWithinItsProjectedBoundsInEveryView) {
    const std::pair<const char*, hairview::View> views[] = {
        {"front", hairview::View::Front}, {"side", hairview::View::Side}, {"top", hairview::View::Top}};
    for (const auto& [name, which] : views) {
        const std::string png = folder + "/" + name + ".png";
        ASSERT_EQ(view(SAMPLE_HAIR, png, std::string("--view ") + name + " --size 320x320"), 0) << errors;
        EXPECT_EQ(errors, "");
        const Picture picture = readPng(png);
        ASSERT_EQ(picture.width, 320);
        expectStrandsWithinTheirBounds(SAMPLE_HAIR, picture, which);
    }
}

TEST_F(Hairview, AGeneratedGroomFillsItsBoundsAndItsRedStrandsShowRed) {
    const std::string hair = groom("--seed 11 --strands 3000 --points 12 --color 1,0,0 --omit color");
    const std::string png = folder + "/groom.png";
    ASSERT_EQ(view(hair, png, "--view front --size 400x300 --background 0,0,0"), 0) << errors;
    const Picture picture = readPng(png);
    ASSERT_EQ(picture.height, 300);
    expectStrandsWithinTheirBounds(hair, picture, hairview::View::Front);
    std::size_t strandPixels = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = picture.at(x, y);
            if (p[0] + p[1] + p[2] == 0) continue;
            ++strandPixels;
            ASSERT_GT(p[0], 0) << x << "," << y;
            ASSERT_EQ(p[1], 0) << x << "," << y;
            ASSERT_EQ(p[2], 0) << x << "," << y;
        }
    EXPECT_GT(strandPixels, 10000u);
}

TEST_F(Hairview, TheSamePictureFromTheHairFileFromHairribsRibAndFromAFrameHoldingTheProcedural) {
    const std::string hair = groom("--seed 4 --strands 400 --points 9 --curl 0.3");
    const std::string rib = folder + "/groom.rib";
    ASSERT_EQ(run(std::string("'") + HAIRRIB + "' '" + hair + "' '" + rib + "'"), 0) << errors;
    // As a generator writes a frame: the procedural under a transformation that the
    // picture's own framing takes out again (a translation and a uniform scale).
    const std::string frame = save("frame.rib",
                                   "FrameBegin 1\n"
                                   "Projection \"perspective\" \"fov\" [40]\n"
                                   "Translate 0 0 10\n"
                                   "WorldBegin\n"
                                   "  AttributeBegin\n"
                                   "    Procedural \"DynamicLoad\" [\"corvaneDSO.dll\" \"" +
                                       hair +
                                       "\"] [-100 100 -100 100 -100 100]\n"
                                       "  AttributeEnd\n"
                                       "WorldEnd\n"
                                       "FrameEnd\n");
    for (const char* which : {"persp", "front", "sheet"}) {
        std::vector<Picture> pictures;
        for (const std::string& in : {hair, rib, frame}) {
            const std::string png = in + "." + which + ".png";
            ASSERT_EQ(view(in, png, std::string("--size 300x240 --view ") + which), 0) << in << ": " << errors;
            pictures.push_back(readPng(png));
            ASSERT_EQ(pictures.back().width, 300);
        }
        // The sheet's caption names the file, so only its views are compared.
        const std::size_t compared = std::string(which) == "sheet" ? 300 * 3 * 100 : pictures[0].rgb.size();
        for (std::size_t k = 1; k < pictures.size(); ++k)
            EXPECT_TRUE(
                std::equal(pictures[0].rgb.begin(), pictures[0].rgb.begin() + compared, pictures[k].rgb.begin()))
                << which << " picture " << k;
    }
}

// A groom stored z-up, drawn with --up z, looks as its y-up copy does: the copy's point
// (x, y, z) is the z-up groom's (x, -z, y).
TEST_F(Hairview, AZUpGroomWithUpZLooksAsItsYUpCopyDoes) {
    hair::GroomSettings settings;
    settings.strands = 2000;
    settings.curl = 0.2f;
    const hair::HairData upright = hair::growGroom(settings);
    hair::HairData lying = hair::growGroom(settings);
    for (std::size_t i = 0; i < lying.points.size(); i += 3) {
        lying.points[i + 1] = -upright.points[i + 2];
        lying.points[i + 2] = upright.points[i + 1];
    }
    std::string error;
    const std::string yUp = folder + "/y-up.hair", zUp = folder + "/z-up.hair";
    ASSERT_TRUE(hair::writeHairFile(yUp.c_str(), upright, error)) << error;
    ASSERT_TRUE(hair::writeHairFile(zUp.c_str(), lying, error)) << error;
    for (const char* name : {"front", "side", "top", "persp"}) {
        const std::string options = std::string("--size 300x240 --view ") + name;
        ASSERT_EQ(view(yUp, folder + "/y.png", options), 0) << errors;
        ASSERT_EQ(view(zUp, folder + "/z.png", options + " --up z"), 0) << errors;
        ASSERT_EQ(view(zUp, folder + "/lying.png", options), 0) << errors;
        const Picture y = readPng(folder + "/y.png"), z = readPng(folder + "/z.png");
        const Picture asStored = readPng(folder + "/lying.png");
        ASSERT_EQ(y.rgb.size(), z.rgb.size());
        // The light falls the same way; sums taken in another order may round a
        // value the other way.
        int differ = 0, unlike = 0;
        for (std::size_t i = 0; i < y.rgb.size(); ++i) {
            EXPECT_LE(std::abs(y.rgb[i] - z.rgb[i]), 1) << name << " at " << i / 3;
            differ += y.rgb[i] != z.rgb[i];
            unlike += y.rgb[i] != asStored.rgb[i];
        }
        EXPECT_LT(differ, int(y.rgb.size() / 100)) << name;
        // Without --up the groom lies on its side: another picture.
        EXPECT_GT(unlike, int(y.rgb.size() / 20)) << name;
    }
}

// Through the frame's own camera the strands lie where a render of the frame covers:
// the expected pixels are worked out here from the projection the requests describe, a
// perspective with an off-centre screen window seen from a camera moved and mirrored.
TEST_F(Hairview, TheCameraViewPutsTheStrandsWhereTheFrameRendersThem) {
    // Camera space is world space mirrored in z and moved 10 along it: (x, y, 10 - z).
    const std::string camera =
        "Projection \"perspective\" \"fov\" [40]\n"
        "ScreenWindow -1 3 -1 1\n"
        "Scale 1 1 -1\n"
        "Translate 0 0 -10\n";
    // Strands upright, a unit long, at the foot of each: one behind the camera.
    const float feet[][3] = {{0, 0, 0}, {1, -0.5f, 5}, {-1, 0.5f, 0}, {2.5f, 0, -10}, {0, 0, 20}};
    std::string world = "WorldBegin\nColor [1 1 1]\n";
    for (const auto& f : feet) {
        char curve[256];
        std::snprintf(curve, sizeof curve,
                      "Curves \"linear\" [2] \"nonperiodic\" \"P\" [%g %g %g %g %g %g] \"constantwidth\" [0.1]\n", f[0],
                      f[1], f[2], f[0], f[1] + 1, f[2]);
        world += curve;
    }
    world += "WorldEnd\n";
    const double focal = 1 / std::tan(20 * M_PI / 180);
    struct Run {
        std::string format, options;
        int width, height;
    };
    // --size stands for the Format, as rendering at another resolution would frame it.
    for (const Run& r : {Run{"Format 200 100 1\n", "", 200, 100}, Run{"Format 200 100 1\n", "--size 400x200", 400, 200},
                         Run{"", "", 640, 480}}) {
        const std::string rib = save("frame.rib", r.format + camera + world);
        const std::string png = folder + "/camera.png";
        ASSERT_EQ(view(rib, png, "--view camera " + r.options), 0) << errors;
        const Picture picture = readPng(png);
        ASSERT_EQ(picture.width, r.width) << r.options;
        ASSERT_EQ(picture.height, r.height) << r.options;
        // Each strand's ends in pixels; the one behind the camera projects nowhere.
        struct Segment {
            double x0, y0, x1, y1;
        };
        std::vector<Segment> segments;
        auto toPixel = [&](const float p[3], double& x, double& y) {
            const double depth = 10 - p[2];
            const double sx = focal * p[0] / depth, sy = focal * p[1] / depth;
            x = (sx + 1) / 4 * r.width;
            y = (1 - sy) / 2 * r.height;
        };
        for (const auto& f : feet) {
            if (10 - f[2] <= 0) continue;
            const float top[3] = {f[0], f[1] + 1, f[2]};
            Segment segment;
            toPixel(f, segment.x0, segment.y0);
            toPixel(top, segment.x1, segment.y1);
            segments.push_back(segment);
        }
        const std::uint8_t* background = picture.at(0, 0);
        // Along each strand the picture is covered.
        int inside = 0;
        for (const Segment& s : segments)
            for (double t = 0.2; t < 0.85; t += 0.2) {
                const int x = int(s.x0 + t * (s.x1 - s.x0)), y = int(s.y0 + t * (s.y1 - s.y0));
                if (x < 0 || y < 0 || x >= r.width || y >= r.height) continue;
                ++inside;
                EXPECT_TRUE(drawn(picture.at(x, y), background)) << r.options << " pixel " << x << "," << y;
            }
        EXPECT_GE(inside, 12) << r.options;
        // Away from every strand it is not.
        const double margin = 3 + 0.1 * focal / 5 * r.width / 4;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                double nearest = 1e9;
                for (const Segment& s : segments) {
                    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
                    double t = ((x + 0.5 - s.x0) * dx + (y + 0.5 - s.y0) * dy) / (dx * dx + dy * dy);
                    t = std::max(0.0, std::min(1.0, t));
                    nearest = std::min(nearest, std::hypot(x + 0.5 - s.x0 - t * dx, y + 0.5 - s.y0 - t * dy));
                }
                if (nearest > margin) {
                    ASSERT_FALSE(drawn(picture.at(x, y), background)) << r.options << " pixel " << x << "," << y;
                }
            }
    }
    // Without a camera to look through: a HAIR file, and a RIB frame that sets none.
    const std::string hair = save("two.hair", hairBytes(1, {1}, {0, 0, 0, 0, 1, 0}));
    const std::string bare = save("bare.rib", world);
    for (const std::string& in : {hair, bare}) {
        EXPECT_EQ(view(in, folder + "/none.png", "--view camera"), 2) << in;
        EXPECT_NE(errors.find("--view camera needs a RIB frame with a camera"), std::string::npos) << errors;
        EXPECT_FALSE(exists(folder + "/none.png"));
    }
}

TEST_F(Hairview, BrokenInputGetsAMessageAFailureAndNoPicture) {
    const std::vector<float> twoStrands = {0, 0, 0, 0, 1, 0, 0, 2, 0, 1, 0, 0, 1, 1, 0, 1, 2, 0};
    std::vector<float> nan = twoStrands;
    nan[7] = std::nanf("");
    const std::string good = hairBytes(2, {2, 2}, twoStrands);
    std::string curves;
    for (int i = 0; i < 26; ++i)
        curves += "Curves \"linear\" [2] \"nonperiodic\" \"P\" [" + std::to_string(i) + " 0 0 0 1 0] \"constantwidth\" [.1]\n";
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"empty.hair", "", "the file is empty"},
        {"truncated.hair", good.substr(0, good.size() - 5), "truncated"},
        {"header.hair", good.substr(0, 60), "header"},
        {"nan.hair", hairBytes(2, {2, 2}, nan), "not finite"},
        {"nostrands.hair", hairBytes(0, {}, {}), "no strand"},
        {"lonepoints.hair", hairBytes(2, {0, 0}, {0, 0, 0, 1, 1, 1}), "no strand"},
        {"nocurves.rib", "WorldBegin\nSphere 1 -1 1 360\nWorldEnd\n", "no curves"},
        {"comments.rib", "# nothing but a comment\n", "no curves"},
        {"cut.rib", "WorldBegin\nCurves \"linear\" [2] \"nonperiodic\" \"P\" [0 0 0 1 1", "problem"},
        // Cut inside a request's name, after whole requests and outside any block.
        {"cutname.rib", curves + "Curv", "cut short"},
        {"garbage.rib", std::string("\x01\x02 not RIB at all \x7f", 20), "problem"},
        {"nanpoint.rib",
         "WorldBegin\nScale 1e30 1e30 1e30\nScale 1e30 1e30 1e30\n"
         "Curves \"linear\" [2] \"nonperiodic\" \"P\" [0 0 0 1 1 1]\nWorldEnd\n",
         "not finite"},
    };
    for (const Case& c : cases) {
        const std::string in = save(c.name, c.bytes);
        const std::string png = folder + "/out.png";
        EXPECT_EQ(view(in, png), 1) << c.name << ": " << errors;
        EXPECT_NE(errors.find("hairview: "), std::string::npos) << c.name << ": " << errors;
        EXPECT_NE(errors.find(c.says), std::string::npos) << c.name << ": " << errors;
        EXPECT_FALSE(exists(png)) << c.name;
    }
    // A file that is not there, and a folder.
    EXPECT_EQ(view(folder + "/missing.hair", folder + "/out.png"), 1);
    EXPECT_EQ(errors.rfind("hairview: ", 0), 0u) << errors;
    EXPECT_EQ(view(folder, folder + "/out.png"), 1);
    EXPECT_FALSE(exists(folder + "/out.png"));
}

TEST_F(Hairview, AFailedWriteLeavesNoPartialPictureAndTheOldOneAsItWas) {
    const std::string png = save("old.png", "an earlier picture");
    EXPECT_EQ(view(SAMPLE_HAIR, "/dev/full", "--size 64x64"), 1);
    EXPECT_NE(errors.find("/dev/full"), std::string::npos) << errors;
    EXPECT_EQ(view(SAMPLE_HAIR, folder + "/no/such/folder/out.png", "--size 64x64"), 1);
    EXPECT_NE(errors.find("no/such/folder"), std::string::npos) << errors;
    // Broken input does not touch an existing picture either.
    save("empty.rib", "");
    EXPECT_EQ(view(folder + "/empty.rib", png), 1);
    EXPECT_EQ(readFile(png), "an earlier picture");
    EXPECT_EQ(system(("ls '" + folder + "' | grep -c png >'" + folder + "/count'").c_str()) >= 0, true);
    EXPECT_EQ(readFile(folder + "/count"), "1\n");
}

TEST_F(Hairview, CommandLineFollowsTheConventionsOfEveryProgram) {
    const std::string program = std::string("'") + HAIRVIEW + "'";
    EXPECT_EQ(run(program + " --help"), 0);
    EXPECT_EQ(output.rfind("usage: hairview", 0), 0u) << output;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(run(program + " -h"), 0);
    EXPECT_EQ(run(program + " --version"), 0);
    EXPECT_EQ(output.rfind("hairview ", 0), 0u) << output;
    struct Case {
        const char* arguments;
        const char* says;
    };
    for (const Case& c :
         {Case{"", "usage: hairview"}, Case{"a.hair", "give an input file and a PNG file"},
          Case{"a.hair b.png --frobnicate", "--frobnicate"}, Case{"a.hair b.png --size", "--size needs a value"},
          Case{"a.hair b.png --size 20x", "bad --size"}, Case{"a.hair b.png --size 10x10", "bad --size"},
          Case{"a.hair b.png --size 100000x100000", "bad --size"}, Case{"a.hair b.png --view back", "bad --view"},
          Case{"a.hair b.png --up x", "bad --up"}, Case{"a.hair b.png --up", "--up needs a value"},
          Case{"a.hair b.png --background 1,1", "bad --background"},
          Case{"a.hair b.png --background 255,0,0", "bad --background"}}) {
        EXPECT_EQ(run(program + " " + c.arguments), 2) << c.arguments;
        EXPECT_NE(errors.find(c.says), std::string::npos) << c.arguments << ": " << errors;
        EXPECT_NE(errors.find("usage: hairview"), std::string::npos) << c.arguments;
        EXPECT_EQ(output, "") << c.arguments;
    }
}

// A name on the command line is a file, and only a regular file is read: a FIFO would
// hold the run for ever and a device feed it without end. "-" is the standard stream,
// RIB coming in and the picture going out; a hair file piped in is named as such.
TEST_F(Hairview, NamedInputsAreFilesAndDashIsTheStandardStream) {
    const std::string program = "timeout 60 '" + std::string(HAIRVIEW) + "'";
    const std::string png = folder + "/out.png";
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& device : {fifo, std::string("/dev/zero")}) {
        EXPECT_EQ(view(device, png), 1) << device << ": " << errors;
        EXPECT_EQ(errors, "hairview: " + device + ": not a regular file (a device, pipe or socket)\n");
    }
    // /proc's files state a size of 0 and hold text: not an empty file, and not RIB.
    EXPECT_EQ(view("/proc/self/status", png), 1);
    EXPECT_EQ(errors.find("empty"), std::string::npos) << errors;
    EXPECT_NE(errors.find("problem"), std::string::npos) << errors;

    const std::string hair = groom("--seed 4 --strands 40 --points 5");
    const std::string rib = folder + "/groom.rib";
    ASSERT_EQ(run(std::string("'") + HAIRRIB + "' '" + hair + "' '" + rib + "'"), 0) << errors;
    for (const std::string& feed : {"cat '" + hair + "' | ", "<'" + hair + "' "}) {
        EXPECT_EQ(run(feed + program + " - '" + png + "'"), 1) << feed;
        EXPECT_EQ(errors, "hairview: -: a hair file cannot be read from standard input; name the file instead\n");
    }
    EXPECT_FALSE(exists(png));
    for (const std::string& feed : {"cat '" + rib + "' | ", "<'" + rib + "' "}) {
        EXPECT_EQ(run(feed + program + " - '" + png + "' --size 64x64"), 0) << feed << errors;
        EXPECT_EQ(readPng(png).width, 64) << feed;
    }
    // The picture on standard output, and no file named "-".
    EXPECT_EQ(run("cd '" + folder + "' && " + program + " '" + hair + "' - --size 64x64"), 0) << errors;
    EXPECT_EQ(output.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(exists(folder + "/-"));
}

}  // namespace
