// Drawing strands: their colour and opacity, nearer over farther, at least a pixel wide,
// the same picture on any number of threads, a strand showing past what hides its start,
// a groom anywhere a float reaches, wide strands at the cost of the pixels they cover,
// and running out of memory on a thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "BoundedChild.h"
#include "Groom.h"
#include "HairInput.h"
#include "Parallel.h"
#include "Picture.h"
#include "StrandRasterizer.h"

namespace {

using namespace hairview;

void addPoint(StrandSet& strands, float x, float y, float z, Color color, float opacity, float width) {
    strands.points.push_back({{x, y, z}, width, {color.r, color.g, color.b}, opacity});
}

// A straight strand from `from` to `to` in eight points.
void addStrand(StrandSet& strands, const float from[3], const float to[3], Color color, float opacity, float width) {
    for (int k = 0; k < 8; ++k) {
        const float t = k / 7.0f;
        addPoint(strands, from[0] * (1 - t) + to[0] * t, from[1] * (1 - t) + to[1] * t, from[2] * (1 - t) + to[2] * t,
                 color, opacity, width);
    }
    strands.endStrand(true);
}

Image draw(const StrandSet& strands, View view, int size, unsigned threads = 2) {
    PictureSettings settings;
    settings.width = settings.height = size;
    settings.view = view;
    settings.threads = threads;
    return drawPicture(strands, settings);
}

TEST(Drawing, AStrandShowsInItsOwnColourAndOpacityAndNoOther) {
    const float from[3] = {-1, -1, 0}, to[3] = {1, 1, 0};
    for (const float opacity : {1.0f, 0.5f}) {
        StrandSet strands;
        addStrand(strands, from, to, {1, 0, 0}, opacity, 0.05f);
        const Image image = draw(strands, View::Front, 100);
        float reddest = 0;
        int drawn = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const float* p = image.pixel(x, y);
                ASSERT_EQ(p[1], 0.0f);
                ASSERT_EQ(p[2], 0.0f);
                reddest = std::max(reddest, p[0]);
                drawn += p[0] > 0;
            }
        // Along the diagonal, lit and shaded, at most the strand's opacity.
        EXPECT_GT(drawn, 90) << opacity;
        EXPECT_LE(reddest, opacity + 1e-6f);
        EXPECT_GT(reddest, opacity * 0.4f);
    }
}

TEST(Drawing, TheNearerStrandLiesOverTheFartherWhicheverComesFirst) {
    // Seen from the front (+z), the red strand at z = 1 is nearer than the green one.
    const float redFrom[3] = {-1, 0, 1}, redTo[3] = {1, 0, 1};
    const float greenFrom[3] = {0, -1, -1}, greenTo[3] = {0, 1, -1};
    for (const bool redFirst : {true, false}) {
        StrandSet strands;
        if (redFirst) addStrand(strands, redFrom, redTo, {1, 0, 0}, 1, 0.1f);
        addStrand(strands, greenFrom, greenTo, {0, 1, 0}, 1, 0.1f);
        if (!redFirst) addStrand(strands, redFrom, redTo, {1, 0, 0}, 1, 0.1f);
        const Image front = draw(strands, View::Front, 101);
        const float* crossing = front.pixel(50, 50);
        EXPECT_GT(crossing[0], 0.2f) << redFirst;
        EXPECT_EQ(crossing[1], 0.0f) << redFirst;
        // From above, the two lie apart and neither covers the other.
        const Image top = draw(strands, View::Top, 101);
        float red = 0, green = 0;
        for (std::size_t i = 0; i < top.rgb.size(); i += 3) red += top.rgb[i], green += top.rgb[i + 1];
        EXPECT_GT(red, 1.0f);
        EXPECT_GT(green, 1.0f);
    }
}

TEST(Drawing, AStrandThinnerThanAPixelStillDrawsAWholePixelLine) {
    StrandSet strands;
    const float from[3] = {-1, 0, 0}, to[3] = {1, 0, 0};
    addStrand(strands, from, to, {1, 1, 1}, 1, 1e-7f);
    // A second strand frames the picture so that the first crosses it.
    const float a[3] = {0, -1, 0}, b[3] = {0, 1, 0};
    addStrand(strands, a, b, {1, 1, 1}, 1, 1e-7f);
    const Image image = draw(strands, View::Front, 64);
    int covered = 0;
    for (int x = 10; x < 54; ++x) {
        float column = 0;
        for (int y = 0; y < 64; ++y)
            if (std::abs(x - 32) > 2) column += image.pixel(x, y)[0];
        covered += x < 30 || x > 34 ? column > 0.3f : 1;
    }
    EXPECT_EQ(covered, 44);
}

TEST(Drawing, AStrandAcrossAWidePictureRunsUnbrokenFromEndToEnd) {
    // A large picture is drawn in pieces: a strand crossing their borders in every
    // direction, thick or a pixel wide, must show at full strength in every column and
    // every row it passes through.
    struct Case {
        float from[3], to[3], width;
    };
    const Case cases[] = {
        {{-1, -1, 0}, {1, 1, 0}, 0.02f},        // down the diagonal, several pixels wide
        {{-1, 0.7f, 0}, {1, -0.9f, 0}, 1e-6f},  // a pixel wide, the other way
    };
    for (const Case& c : cases) {
        StrandSet strands;
        addStrand(strands, c.from, c.to, {1, 0, 0}, 1, c.width);
        PictureSettings settings;
        settings.width = 1500, settings.height = 1100;
        settings.view = View::Front;
        settings.threads = 2;
        const Image image = drawPicture(strands, settings);
        std::vector<float> byColumn(image.width, 0.0f), byRow(image.height, 0.0f);
        float strongest = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const float red = image.pixel(x, y)[0];
                byColumn[x] = std::max(byColumn[x], red), byRow[y] = std::max(byRow[y], red);
                strongest = std::max(strongest, red);
            }
        ASSERT_GT(strongest, 0.3f) << c.width;
        // Between the first and last column (row) the strand reaches, away from its
        // round ends.
        auto unbroken = [&](const std::vector<float>& line, const char* what) {
            int first = 0, last = int(line.size()) - 1;
            while (first <= last && line[first] == 0) ++first;
            while (last >= first && line[last] == 0) --last;
            ASSERT_GT(last - first, 500) << what << " " << c.width;
            for (int k = first + 4; k <= last - 4; ++k)
                ASSERT_GT(line[k], 0.6f * strongest) << what << " " << k << " of a strand " << c.width << " wide";
        };
        unbroken(byColumn, "column");
        unbroken(byRow, "row");
    }
}

TEST(Drawing, ThePictureIsTheSameOnAnyNumberOfThreads) {
    hair::GroomSettings settings;
    settings.strands = 3000;
    settings.pointsPerStrand = 10;
    settings.curl = 0.2f;
    settings.noise = 0.1f;
    const StrandSet strands = strandsOfHair(hair::growGroom(settings));
    for (const View view : {View::Front, View::Perspective}) {
        const Image one = draw(strands, view, 300, 1);
        for (const unsigned threads : {2u, 3u, 8u}) {
            const Image many = draw(strands, view, 300, threads);
            EXPECT_TRUE(one.rgb == many.rgb) << viewName(view) << " on " << threads << " threads";
        }
    }
}

TEST(Drawing, AStrandStartingBehindWhatHidesAllStillShowsWhereItReachesPastIt) {
    // Opaque green dots in front cover the left half of the picture, more of them than
    // are drawn at a time, so that the left half is hidden whole before the strands
    // behind are looked at. Far behind them a red strand starts under the dots and runs
    // out into the open right half, its first stretch of segments reaching from deep
    // under the dots far into the open: that stretch must still be drawn where it shows.
    StrandSet strands;
    for (int column = 0; column < 200; ++column)
        for (int row = 0; row < 400; ++row) {
            const float x = -1 + column * 0.005f, y = -1 + row * 0.005f;
            addPoint(strands, x, y, 1, {0, 1, 0}, 1, 0.02f);
            addPoint(strands, x, y + 0.004f, 1, {0, 1, 0}, 1, 0.02f);
            strands.endStrand(false);
        }
    const float from[3] = {-0.5f, 0, -1}, to[3] = {0.9f, 0, -1};
    addStrand(strands, from, to, {1, 0, 0}, 1, 0.02f);
    const Image image = draw(strands, View::Front, 200);
    // The bounds run from x = -1 to 0.9 and y = -1 to 1: 90 pixels a unit, x = -0.05 at
    // the middle. The dots end at x = 0 (column 104), the strand at x = 0.9 (185).
    int hiddenRed = 0;
    for (int x = 0; x < 100; ++x) hiddenRed += image.pixel(x, 100)[0] > 0;
    EXPECT_EQ(hiddenRed, 0);
    for (int x = 110; x < 180; ++x) {
        float red = 0;
        for (int y = 95; y < 106; ++y) red = std::max(red, image.pixel(x, y)[0]);
        EXPECT_GT(red, 0.1f) << "column " << x;
    }
}

// Pixels of a picture on a black background that show a strand.
int drawnPixels(const Image& image) {
    int drawn = 0;
    for (std::size_t i = 0; i < image.rgb.size(); i += 3)
        drawn += image.rgb[i] + image.rgb[i + 1] + image.rgb[i + 2] > 0;
    return drawn;
}

TEST(Drawing, AGroomAnywhereAFloatReachesIsFramedInEveryView) {
    // Two strands across the diagonals of a box, from a millimetre to the float's limit.
    for (const float reach : {1e-3f, 1.0f, 1e20f, 1e38f, 3e38f}) {
        StrandSet strands;
        const float a[3] = {-reach, -reach, -reach}, b[3] = {reach, reach, reach};
        const float c[3] = {-reach, reach, -reach}, d[3] = {reach, -reach, reach};
        addStrand(strands, a, b, {1, 1, 1}, 1, reach * 0.01f);
        addStrand(strands, c, d, {1, 1, 1}, 1, reach * 0.01f);
        for (const View view : {View::Front, View::Side, View::Top, View::Perspective})
            EXPECT_GT(drawnPixels(draw(strands, view, 200)), 150) << reach << " " << viewName(view);
    }
}

// An opaque strand wider than the picture covers all of it; the strands behind change no
// pixel, and drawing them is passed over instead of costing the picture for each of
// their segments (2,000 such strands took minutes).
TEST(Drawing, StrandsWiderThanThePictureCostThePixelsTheyCanChange) {
    hair::GroomSettings settings;
    settings.strands = 2000;
    settings.pointsPerStrand = 16;
    settings.thickness = 1000;
    const StrandSet strands = strandsOfHair(hair::growGroom(settings));
    const test_support::ChildOutcome outcome = test_support::runBounded(
        [&] {
            const Image image = draw(strands, View::Front, 4096);
            return drawnPixels(image) == image.width * image.height ? 0 : 1;
        },
        RLIM_INFINITY, 60);
    EXPECT_TRUE(outcome.finished) << "drawing 2,000 wide strands took more than a minute";
    EXPECT_TRUE(outcome.exited && outcome.status == 0) << outcome.errors;
}

// std::bad_alloc on a drawing thread reaches the caller, which reports the lack of
// memory; thrown out of the thread it would end the program.
TEST(Drawing, WhatADrawingThreadThrowsReachesTheCaller) {
    const test_support::ChildOutcome outcome = test_support::runBounded(
        [] {
            try {
                forEachTask(2, 64, [](std::size_t) { throw std::bad_alloc(); });
            } catch (const std::bad_alloc&) {
                return 7;
            }
            return 0;
        },
        RLIM_INFINITY, 60);
    EXPECT_TRUE(outcome.finished);
    EXPECT_TRUE(outcome.exited) << outcome.errors;
    EXPECT_EQ(outcome.status, 7);
}

}  // namespace
