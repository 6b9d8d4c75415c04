/*
 * Checks how parseHostOptions turns command-line words into a HostOptions, and how it refuses
 * words it cannot read. Each test builds an argument list, sends it through the local parse helper
 * and then looks at either the filled options or the error text. Every parse starts from a fresh
 * HostOptions and error string, so no case depends on an earlier one. Where a parse has to succeed
 * it is an ASSERT that prints the error, so a refusal ends the test before any field is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HostOptions.h"

namespace ribgenhost {
namespace {

// The list holds no program name: its first word is the plugin and its second the output. The
// vector is a copy that is gone on return, but the words are string literals, so a pointer kept to
// their text stays valid.
bool parse(std::vector<const char*> args, HostOptions& options, std::string& error) {
    return parseHostOptions(int(args.size()), args.data(), options, error);
}

TEST(HostOptionsTest, ReadsEverySettingAndKeepsArgumentsInOrder) {
    HostOptions options;
    std::string error;
    // The two --arg words stand far apart, with other options between them, to show that their
    // order survives. The -3 after --frame shows that a value may begin with a dash.
    ASSERT_TRUE(parse({"gen.so",
                       "out.rib",
                       "--arg",
                       "string FileName=a=b.hair",
                       "--node",
                       "hairShape1",
                       "--frame",
                       "-3",
                       "--pass",
                       "Shadow",
                       "--decl",
                       "--motion-blur",
                       "--shutter",
                       "0.25",
                       "0.75",
                       "--fps",
                       "30",
                       "--subframe-motion",
                       "--shutter-angle",
                       "90",
                       "--arg",
                       "float Ascii=0.5",
                       "--times",
                       "3",
                       "--matrix",
                       "1",
                       "0",
                       "0",
                       "0",
                       "0",
                       "1",
                       "0",
                       "0",
                       "0",
                       "0",
                       "1",
                       "0",
                       "4",
                       "5",
                       "6",
                       "1"},
                      options, error))
        << error;
    EXPECT_EQ(options.plugin, "gen.so");
    EXPECT_EQ(options.output, "out.rib");
    // An ASSERT, because the lines below index the vector.
    ASSERT_EQ(options.arguments.size(), 2u);
    // The split is at the first equals sign: "string FileName=a=b.hair" gives the name "string
    // FileName", type word included, and the text "a=b.hair".
    EXPECT_EQ(options.arguments[0].name, "string FileName");
    EXPECT_STREQ(options.arguments[0].textPointer, "a=b.hair");
    EXPECT_EQ(options.arguments[1].name, "float Ascii");
    // Exact comparison works here and below because 0.5, 0.25 and 0.75 have exact binary forms.
    EXPECT_EQ(options.arguments[1].number, 0.5f);
    EXPECT_EQ(options.times, 3);
    const RibGenHostSettings& s = options.settings;
    EXPECT_STREQ(s.objectName, "hairShape1");
    EXPECT_EQ(s.frame, -3);
    EXPECT_EQ(s.pass, kPassShadow);
    EXPECT_TRUE(s.declarationsOnly && s.motionBlur && s.subframeMotion);
    EXPECT_EQ(s.shutterOpen, 0.25f);
    EXPECT_EQ(s.shutterClose, 0.75f);
    EXPECT_EQ(s.fps, 30.0f);
    EXPECT_EQ(s.shutterAngle, 90.0f);
    // The sixteen numbers are stored in the order given, so index 12 is the thirteenth word, 4,
    // and index 14 is 6: the translation sits in the last row.
    EXPECT_EQ(s.matrix[12], 4.0f);
    EXPECT_EQ(s.matrix[14], 6.0f);
}

TEST(HostOptionsTest, DefaultsToOneFinalGenerationAt24Fps) {
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parse({"gen.so", "out.rib"}, options, error)) << error;
    EXPECT_EQ(options.times, 1);
    EXPECT_EQ(options.settings.pass, kPassFinal);
    EXPECT_EQ(options.settings.fps, 24.0f);
    EXPECT_STREQ(options.settings.objectName, "");
    EXPECT_FALSE(options.settings.declarationsOnly || options.settings.motionBlur);
}

TEST(HostOptionsTest, PassesAreWordsOrAnyNumber) {
    // Upper and lower case both read, and a number passes through unchanged, even a negative one.
    const std::pair<const char*, int> passes[] = {
        {"final", 2}, {"TRAVERSEONLY", 1}, {"photon", 9}, {"12", 12}, {"-1", -1}};
    for (const auto& [text, code] : passes) {
        HostOptions options;
        std::string error;
        ASSERT_TRUE(parse({"g", "o", "--pass", text}, options, error)) << text << ": " << error;
        EXPECT_EQ(options.settings.pass, code) << text;
    }
}

// Every form a generator accepts can be handed to it: a plain name is a string, as the
// generators take it, and a float may be any float, NaN and infinity included.
TEST(HostOptionsTest, ArgumentsTakeEveryFormAGeneratorAccepts) {
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parse({"g", "o", "--arg", "FileName=C:/hair/a=b.hair", "--arg", "float Ascii=nan", "--arg",
                       "float Dump=-inf", "--arg", "float RayTrace=Infinity", "--arg", "string JobName="},
                      options, error))
        << error;
    ASSERT_EQ(options.arguments.size(), 5u);
    // Without a type word the name is kept bare, and isString alone tells that the value is text.
    EXPECT_EQ(options.arguments[0].name, "FileName");
    EXPECT_TRUE(options.arguments[0].isString);
    EXPECT_STREQ(options.arguments[0].textPointer, "C:/hair/a=b.hair");
    // NaN compares unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(options.arguments[1].number));
    EXPECT_EQ(options.arguments[2].number, -INFINITY);
    EXPECT_EQ(options.arguments[3].number, INFINITY);
    // Nothing after the equals sign is a valid, empty string.
    EXPECT_STREQ(options.arguments[4].textPointer, "");
}

TEST(HostOptionsTest, RefusesWhatDoesNotReadWithOneLine) {
    // The lists cover missing words, too few values, bad names and values out of range. 1e99 is
    // refused because it exceeds the largest float, about 3.4e38, although a written infinity is
    // accepted.
    const std::vector<std::vector<const char*>> bad = {
        {"g"},
        {"g", "o", "extra"},
        {"g", "o", "--arg"},
        {"g", "o", "--arg", "=x"},
        {"g", "o", "--arg", "File Name=x"},
        {"g", "o", "--arg", "float Dump=1e99"},
        {"g", "o", "--arg", "int Dump=1"},
        {"g", "o", "--arg", "float Dump"},
        {"g", "o", "--arg", "float Dump=yes"},
        {"g", "o", "--times", "0"},
        {"g", "o", "--frame", "1.5"},
        {"g", "o", "--pass", "beauty"},
        {"g", "o", "--fps", "0"},
        {"g", "o", "--fps", "nan"},
        {"g", "o", "--shutter", "0"},
        {"g", "o", "--matrix", "1", "0", "0"},
        {"g", "o", "--verbose"},
    };
    for (const auto& args : bad) {
        HostOptions options;
        std::string error;
        // EXPECT lets the remaining lists run after one fails, and the last word printed helps to
        // tell which list it was.
        EXPECT_FALSE(parse(args, options, error)) << args.back();
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace ribgenhost
