// Strings and comments that try to leave their string or comment stay inside it.
#include "RibTestSupport.h"

namespace ri::test {
namespace {

// Text that could break out of its place in the RIB is written and the result compared byte for
// byte. Strings go through RiSurface and comments through RiArchiveRecord, both inside write,
// whose body is the text checked. As whole bodies are compared, a stray line or request fails the
// test too.
class Escaping : public RibFileTest {};

// Quotes and backslashes get a backslash, the common control bytes their letter, and other control
// or non-ASCII bytes three octal digits, so 0xc3 becomes \303. An unescaped quote would end the
// string and turn WorldEnd into a request.
TEST_F(Escaping, StringsEscapeQuotesBackslashesAndControlBytes) {
    struct Case {
        const char* name;
        const char* rib;
    };
    const Case cases[] = {
        {"plain/path.sl", "Surface \"plain/path.sl\"\n"},
        {"a\" WorldEnd \"b", "Surface \"a\\\" WorldEnd \\\"b\"\n"},
        {"back\\slash\\", "Surface \"back\\\\slash\\\\\"\n"},
        {"line\nbreak\rand\ttab", "Surface \"line\\nbreak\\rand\\ttab\"\n"},
        {"\b\f\x01\x7f", "Surface \"\\b\\f\\001\\177\"\n"},
        {"caf\xc3\xa9", "Surface \"caf\\303\\251\"\n"},
        {"", "Surface \"\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rib);
        const Written w = write([&] { RiSurface(tok(c.name), RI_NULL); });
        EXPECT_EQ(w.body(), c.rib);
    }
}

// A line feed, a carriage return or the pair of them is one line break, and each line after it
// gets the mark again. A break at the very end adds no empty line. Verbatim text gets no mark.
TEST_F(Escaping, CommentLinesEachKeepTheirMark) {
    struct Case {
        const char* type;
        const char* text;
        const char* rib;
    };
    const Case cases[] = {
        {"comment", "one line", "#one line\n"},
        {"comment", "two\nWorldEnd", "#two\n#WorldEnd\n"},
        {"comment", "cr\rWorldEnd\r\nnext", "#cr\n#WorldEnd\n#next\n"},
        {"comment", "trailing\n", "#trailing\n"},
        {"comment", "", "#\n"},
        {"comment", "100% \"quoted\" \\ %d %s", "#100% \"quoted\" \\ %d %s\n"},
        {"structure", "Scene hair\nFrames 1", "##Scene hair\n##Frames 1\n"},
        // A plain comment's text that begins with '#' must not make a structure comment.
        {"comment", "x\n#Include secret", "#x\n# #Include secret\n"},
        {"comment", "##RenderMan RIB", "# ##RenderMan RIB\n"},
        {"comment", "  #indented", "#   #indented\n"},
        {"comment", " plain", "# plain\n"},
        {"structure", "#Include", "###Include\n"},
        {"verbatim", "Sphere 1 -1 1 360\n", "Sphere 1 -1 1 360\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The text is an argument to "%s" and not the format, so its own percent signs stay as
        // they are.
        const Written w = write([&] { RiArchiveRecord(tok(c.type), "%s", c.text); });
        EXPECT_EQ(w.body(), c.rib);
        EXPECT_EQ(w.errors, "");
    }
}

TEST_F(Escaping, ArchiveRecordFormatsItsArgumentsWhateverTheLength) {
    // Used twice in one record, it makes a line of 2001 characters that must come out uncut.
    const std::string longText(1000, 'x');
    const Written w = write([&] {
        RiArchiveRecord(RI_COMMENT, "frame %d of %s", 12, "shot");
        RiArchiveRecord(RI_COMMENT, "%s|%s", longText.c_str(), longText.c_str());
    });
    EXPECT_EQ(w.body(), "#frame 12 of shot\n#" + longText + "|" + longText + "\n");
}

TEST_F(Escaping, UnknownRecordTypeIsReported) {
    const Written w = write([] { RiArchiveRecord(tok("remark"), "%s", "text"); });
    EXPECT_EQ(w.body(), "");
    EXPECT_NE(w.errors.find("RiArchiveRecord:"), std::string::npos);
}

}  // namespace
}  // namespace ri::test
