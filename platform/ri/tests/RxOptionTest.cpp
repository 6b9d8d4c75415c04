// RxOption answers from the open stream: options by "category:token", Format, Frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "rx.h"

namespace {

// Sets options, a format and a frame on an open RIB stream and checks what RxOption reports about
// them: status, type, count and values. The fixture opens the stream before each test and closes
// it afterwards, so a query sees the state left by the Ri calls above it. A status of zero means
// success. The last test does without the fixture because it needs no stream to be open.
RtToken tok(const char* text) { return const_cast<RtToken>(text); }

class RxOptionQuery : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = ::testing::TempDir() + "rxoption.rib";
        RiBegin(tok(path_.c_str()));
    }
    void TearDown() override {
        // The stream is closed before its file is removed, as some platforms refuse to delete an
        // open file.
        RiEnd();
        std::remove(path_.c_str());
    }
    std::string path_;
};

TEST_F(RxOptionQuery, OptionsAnswerWithTheirTypeAndValues) {
    RtFloat rate = 0.5f;
    RtInt depth[2] = {3, 4};
    char* shader = tok("/shaders");
    RtFloat tint[3] = {1, 0.5f, 0};
    // The inline declarations fix the type and length of each value; the queries below use the
    // bare token.
    RiOption(tok("user"), tok("float shadingrate"), &rate, tok("int[2] depth"), depth, tok("color tint"), tint,
             RI_NULL);
    RiOption(tok("searchpath"), tok("string shader"), &shader, RI_NULL);

    RtFloat f[3] = {};
    RxInfoType_t type;
    int count = 0;
    ASSERT_EQ(RxOption("user:shadingrate", f, sizeof f, &type, &count), 0);
    EXPECT_EQ(type, RxInfoFloat);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(f[0], 0.5f);

    ASSERT_EQ(RxOption("user:tint", f, sizeof f, &type, &count), 0);
    EXPECT_EQ(type, RxInfoColor);
    // The count is in floats, so one color counts as 3.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(f[1], 0.5f);

    RtInt ints[2] = {};
    ASSERT_EQ(RxOption("user:depth", ints, sizeof ints, &type, &count), 0);
    EXPECT_EQ(type, RxInfoInteger);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ints[1], 4);

    // A string answer is a char pointer stored in the buffer, so the size passed is that of the
    // pointer, not of the text.
    const char* text = nullptr;
    ASSERT_EQ(RxOption("searchpath:shader", &text, sizeof text, &type, &count), 0);
    EXPECT_EQ(type, RxInfoStringV);
    EXPECT_STREQ(text, "/shaders");
}

TEST_F(RxOptionQuery, UnknownNamesAndSmallBuffersFail) {
    RtFloat rate = 0.5f;
    RiOption(tok("user"), tok("float shadingrate"), &rate, RI_NULL);
    RtFloat one = 0;
    RxInfoType_t type;
    int count = 0;
    EXPECT_NE(RxOption("user:missing", &one, sizeof one, &type, &count), 0);
    EXPECT_NE(RxOption("Format", &one, sizeof one, &type, &count), 0);  // not set yet
    EXPECT_NE(RxOption("Frame", &one, sizeof one, &type, &count), 0);   // no frame open
    RiFormat(1920, 1080, 1);
    EXPECT_NE(RxOption("Format", &one, sizeof one, &type, &count), 0);  // needs three floats
    // The call fails with room for one float, yet still reports the count needed and leaves the
    // buffer untouched.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(one, 0.0f);
}

TEST_F(RxOptionQuery, FormatAndFrameFollowTheStream) {
    RiFormat(1920, 1080, 1.5f);
    RtFloat format[3];
    RxInfoType_t type;
    int count = 0;
    ASSERT_EQ(RxOption("Format", format, sizeof format, &type, &count), 0);
    EXPECT_EQ(type, RxInfoFloat);
    EXPECT_EQ(format[0], 1920.0f);
    EXPECT_EQ(format[1], 1080.0f);
    EXPECT_EQ(format[2], 1.5f);

    RiFrameBegin(42);
    RtFloat rate = 2;
    // Set after RiFrameBegin, so that RiFrameEnd has an option to discard.
    RiOption(tok("user"), tok("float shadingrate"), &rate, RI_NULL);
    RtInt frame = 0;
    ASSERT_EQ(RxOption("Frame", &frame, sizeof frame, &type, &count), 0);
    EXPECT_EQ(type, RxInfoInteger);
    EXPECT_EQ(frame, 42);
    RiFrameEnd();
    // Options set inside a frame end with it.
    EXPECT_NE(RxOption("Frame", &frame, sizeof frame, &type, &count), 0);
    EXPECT_NE(RxOption("user:shadingrate", &rate, sizeof rate, &type, &count), 0);
}

TEST(RxOptionOutsideAStream, Fails) {
    RtFloat value;
    RxInfoType_t type;
    int count;
    EXPECT_NE(RxOption("Format", &value, sizeof value, &type, &count), 0);
}

}  // namespace
