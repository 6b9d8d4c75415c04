// Archives, procedurals and variables as production renderers read them: ${NAME} in
// the strings used to find things, members of zip files, archives defined inline, and
// each procedural's expansion in an attribute scope of its own.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RibReader.h"
#include "RibRewrite.h"
#include "ZipBytes.h"
#include "tests/RibTestSupport.h"
#include "os/Platform.h"

namespace ri {
namespace {

const char* const kBound = " [-1 1 -1 1 -1 1]\n";
const std::string kSphere = "Sphere 2 -2 2 360\n";

class ArchivesAsRenderersRead : public test::RibFileTest {
  protected:
    void SetUp() override {
        // Named with '/', which Windows takes too, since '\' starts an escape in a RIB string.
        folder = std::filesystem::path(path() + "_files").generic_string();
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(std::filesystem::create_directories(folder + "/sub"));
        std::ofstream(folder + "/sub/part.rib") << kSphere;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string save(const std::string& name, const std::string& bytes) {
        const std::string file = folder + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    test::Written replay(const std::string& rib, ReadOptions options = expanding()) {
        const std::string main = save("main.rib", rib);
        return write([&] { problems = readRibFile(main.c_str(), options); });
    }
    static ReadOptions expanding() {
        ReadOptions options;
        options.expandProcedurals = true;
        return options;
    }
    // The same RIB as a binary stream writes it.
    std::string binaryRib(const std::string& rib) {
        return test::rewrite(rib, test::Encoding{"binary", "binary", "none"}, folder + "/binary.rib").file;
    }
    static std::string gzipped(const std::string& bytes) {
        std::vector<unsigned char> out(compressBound(static_cast<uLong>(bytes.size())) + 64);
        z_stream stream{};
        deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream.avail_in = static_cast<uInt>(bytes.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, Z_FINISH);
        const std::string result(reinterpret_cast<char*>(out.data()), stream.total_out);
        deflateEnd(&stream);
        return result;
    }
    std::string makeZip(const std::string& name, const std::vector<test_support::ZipMember>& members) {
        return save(name, test_support::zipFile(members));
    }

    std::string folder;
    std::uint64_t problems = 0;
};

// ${NAME} and $NAME in archive names and search paths stand for Option "user", else the
// environment; the text written back keeps them as read.
TEST_F(ArchivesAsRenderersRead, VariablesInArchiveNamesAndSearchPaths) {
    const std::string on = "Option \"ribparse\" \"string varsubst\" [\"$\"]\n";
    const std::string dir = "Option \"user\" \"string DIR\" [\"" + folder + "\"]\n";
    ASSERT_TRUE(os::setEnvironmentVariable("HAIR_TEST_FOLDER", folder.c_str()));
    struct Case {
        const char* what;
        std::string rib;
        bool found;
        std::string message;
    } cases[] = {
        {"set by the user option", on + dir + "ReadArchive \"${DIR}/sub/part.rib\"\n", true, ""},
        {"from the environment", on + "ReadArchive \"$HAIR_TEST_FOLDER/sub/part.rib\"\n", true, ""},
        {"the user option before the environment",
         on + "Option \"user\" \"string HAIR_TEST_FOLDER\" [\"/nonexistent\"]\nReadArchive \"${HAIR_TEST_FOLDER}/sub/part.rib\"\n",
         false, "cannot open \"/nonexistent/sub/part.rib\""},
        {"nested in one string",
         on + "Option \"user\" \"string A\" [\"" + folder + "\"] \"string B\" [\"sub\"]\nReadArchive \"${A}/${B}/part.rib\"\n",
         true, ""},
        {"in the archive search path",
         on + dir + "Option \"searchpath\" \"string archive\" [\"/nonexistent:${DIR}/sub\"]\nReadArchive \"part.rib\"\n",
         true, ""},
        {"turned off", on + dir + "Option \"ribparse\" \"string varsubst\" [\"\"]\nReadArchive \"${DIR}/sub/part.rib\"\n",
         false, "ReadArchive: cannot open \"${DIR}/sub/part.rib\": No such file or directory"},
        {"never turned on", dir + "ReadArchive \"${DIR}/sub/part.rib\"\n", false,
         "ReadArchive: cannot open \"${DIR}/sub/part.rib\""},
        {"unset", on + "ReadArchive \"${HAIR_TEST_UNSET}/sub/part.rib\"\n", false,
         "note: variable HAIR_TEST_UNSET is set neither by Option \"user\" \"string HAIR_TEST_UNSET\" nor in the "
         "environment; \"${HAIR_TEST_UNSET}\" kept as written"},
        {"not a variable", on + "ReadArchive \"$/${}/$5/${A/part.rib$\"\n", false,
         "cannot open \"$/${}/$5/${A/part.rib$\": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const test::Written written = replay(c.rib);
        EXPECT_EQ(written.body().find(kSphere) != std::string::npos, c.found) << c.what << ": " << written.errors;
        EXPECT_EQ(problems, c.found ? 0u : 1u) << c.what << ": " << written.errors;
        if (c.found)
            EXPECT_EQ(written.errors, "") << c.what;
        else
            EXPECT_NE(written.errors.find(c.message), std::string::npos) << c.what << ": " << written.errors;
        // Everything but the archive read is written back as read, ${...} and all.
        const std::string options = c.rib.substr(0, c.rib.find("ReadArchive"));
        EXPECT_EQ(written.body().compare(0, options.size(), options), 0) << c.what << ": " << written.body();
    }
    os::setEnvironmentVariable("HAIR_TEST_FOLDER", nullptr);
}

// Procedural library and helper program names are substituted too.
TEST_F(ArchivesAsRenderersRead, VariablesInProceduralSearchPathAndProgramName) {
    const std::string library = os::modulePathOf(reinterpret_cast<const void*>(&RiProcDynamicLoad));
    const std::string bin = std::filesystem::path(library).parent_path().generic_string();
    const test::Written written =
        replay("Option \"ribparse\" \"string varsubst\" [\"$\"]\n"
               "Option \"user\" \"string PLUGINS\" [\"" + bin + "\"] \"string HELPER\" [\"" ANSWER_PROGRAM "\"]\n"
               "Option \"searchpath\" \"string procedural\" [\"${PLUGINS}\"]\n"
               "Procedural \"DynamicLoad\" [\"TestProcedural\" \"2.5\"]" + std::string(kBound) +
               "Procedural \"RunProgram\" [\"${HELPER} ascii\" \"3\"]" + kBound);
    EXPECT_EQ(written.errors, "");
    // The library counts its conversions in the sphere's zmax; the radius is the data.
    EXPECT_NE(written.body().find("Sphere 2.5 -1 "), std::string::npos) << written.body();
    EXPECT_NE(written.body().find("Sphere 3 -1 1 360\n"), std::string::npos) << written.body();
    EXPECT_NE(written.body().find("[\"${PLUGINS}\"]"), std::string::npos) << written.body();
}

// A procedural's expansion stands in its own attribute scope: what the archive sets
// ends with it, as when a renderer expands it.
TEST_F(ArchivesAsRenderersRead, WhatAProceduralSetsEndsWithIt) {
    const std::string setter = save("setter.rib", "Color [1 0 0]\nTranslate 1 0 0\nSphere 1 -1 1 360\n");
    const test::Written written =
        replay("Procedural \"DelayedReadArchive\" [\"" + setter + "\"]" + kBound + "Sphere 3 -3 3 360\n");
    EXPECT_EQ(written.errors, "");
    EXPECT_EQ(written.body(),
              "AttributeBegin\nColor [1 0 0]\nTranslate 1 0 0\nSphere 1 -1 1 360\nAttributeEnd\nSphere 3 -3 3 360\n");
}

// ArchiveBegin "name" ... ArchiveEnd is kept, and ReadArchive "name" reads it in place,
// values and strings as they were.
TEST_F(ArchivesAsRenderersRead, AnInlineArchiveIsReadByItsName) {
    const std::string definition =
        "ArchiveBegin \"Wave\"\n"
        "Surface \"plastic\" \"float Ks\" [0.5] \"string texturename\" [\"a \\\"b\\\"\\\\c.tex\"]\n"
        "Translate 0.1 -2 3e-08\n"
        "Points \"P\" [0 0 0 1 1 1]\n"
        "ArchiveEnd\n";
    const std::string inside = definition.substr(definition.find('\n') + 1, definition.rfind("ArchiveEnd") -
                                                                               definition.find('\n') - 1);
    const test::Written written = replay(definition + "ReadArchive \"Wave\"\nProcedural \"DelayedReadArchive\" [\"Wave\"]" +
                                         kBound);
    EXPECT_EQ(written.errors, "");
    EXPECT_EQ(problems, 0u);
    EXPECT_EQ(written.body(), definition + inside + "AttributeBegin\n" + inside + "AttributeEnd\n");
    // Without expansion the request stays as it is.
    const test::Written passed = replay(definition + "ReadArchive \"Wave\"\n", ReadOptions{});
    EXPECT_EQ(passed.body(), definition + "ReadArchive \"Wave\"\n");
}

// A definition holds its requests as they stand: its ReadArchive is read when the
// definition is, once, not kept both as the request and as what it read.
TEST_F(ArchivesAsRenderersRead, AnInlineArchiveThatReadsAFileReadsItOnce) {
    const std::string definition = "ArchiveBegin \"Wrapper\"\nReadArchive \"" + folder + "/sub/part.rib\"\nArchiveEnd\n";
    const test::Written written = replay(definition + "ReadArchive \"Wrapper\"\n");
    EXPECT_EQ(written.errors, "");
    EXPECT_EQ(written.body(), "ArchiveBegin \"Wrapper\"\n" + kSphere + "ArchiveEnd\n" + kSphere);
}

// "file.zip!member" names a member of a zip file, stored or deflated, that holds
// ASCII, binary or gzip RIB; the zip is found like any archive.
TEST_F(ArchivesAsRenderersRead, MembersOfAZipFile) {
    const std::string binary = binaryRib(kSphere);
    ASSERT_NE(binary, kSphere);
    makeZip("cache.zip", {{"dir/ascii.rib", kSphere, false},
                          {"dir/ascii-deflated.rib", kSphere, true},
                          {"dir/binary.rib", binary, false},
                          {"dir/binary-deflated.rib", binary, true},
                          {"gzip.rib.gz", gzipped(kSphere), false},
                          {"gzip-deflated.rib.gz", gzipped(kSphere), true}});
    const std::string searchPath = "Option \"searchpath\" \"string archive\" [\"" + folder + "\"]\n";
    for (const char* member : {"dir/ascii.rib", "dir/ascii-deflated.rib", "dir/binary.rib", "dir/binary-deflated.rib",
                               "gzip.rib.gz", "gzip-deflated.rib.gz"}) {
        const test::Written written =
            replay(searchPath + "ReadArchive \"cache.zip!" + member + "\"\nProcedural \"DelayedReadArchive\" [\"" +
                   folder + "/cache.zip!" + member + "\"]" + kBound);
        EXPECT_EQ(written.errors, "") << member;
        EXPECT_EQ(written.body(), searchPath + kSphere + "AttributeBegin\n" + kSphere + "AttributeEnd\n") << member;
    }
    // The zip's name may hold variables like any archive name.
    const test::Written substituted =
        replay("Option \"ribparse\" \"string varsubst\" [\"$\"]\nOption \"user\" \"string CACHE\" [\"" + folder +
               "\"]\nReadArchive \"${CACHE}/cache.zip!dir/binary.rib\"\n");
    EXPECT_EQ(substituted.errors, "");
    EXPECT_NE(substituted.body().find(kSphere), std::string::npos);
}

TEST_F(ArchivesAsRenderersRead, ZipMembersThatCannotBeReadAreWrittenBackWithTheirProblem) {
    const std::string zip = makeZip("cache.zip", {{"a.rib", kSphere, true}, {"../up.rib", kSphere, false}});
    const std::string zeros(8u << 20, ' ');
    makeZip("large.zip", {{"large.rib", zeros, true}});
    save("notzip.zip", "PK this is no zip at all");
    // Names that hold ".zip!" of their own: a file, and a file in a folder.
    save("plain.zip!b.rib", kSphere);
    ASSERT_TRUE(std::filesystem::create_directories(folder + "/take.zip!2"));
    save("take.zip!2/shape.rib", kSphere);
    struct Case {
        std::string name, message;
    } cases[] = {
        {zip + "!b.rib", "cannot open \"" + zip + "!b.rib\": the zip has no member \"b.rib\""},
        {zip + "!../up.rib", "the member name \"../up.rib\" is empty, absolute or holds \"..\": no member of a zip"},
        {zip + "!/a.rib", "is empty, absolute or holds \"..\""},
        {zip + "!", "is empty, absolute or holds \"..\""},
        {folder + "/notzip.zip!a.rib", "not a readable zip file: not a zip archive (no end of central directory record)"},
        {folder + "/missing.zip!a.rib", "cannot open \"" + folder + "/missing.zip!a.rib\": no zip file \"" + folder +
                                            "/missing.zip\" to take the member \"a.rib\" from: No such file or directory"},
        {folder + "/plain.zip!b.rib",
         "no zip file \"" + folder + "/plain.zip\" to take the member \"b.rib\" from: No such file or directory; \"" +
             folder + "/plain.zip!b.rib\" is a file of that whole name, but a name holding \".zip!\" names a member of a zip"},
        {folder + "/take.zip!2/shape.rib", "no zip file \"" + folder + "/take.zip\" to take the member \"2/shape.rib\" from: "
                                           "No such file or directory; \"" + folder + "/take.zip!2/shape.rib\" is a file of"},
        {folder + "/large.zip!large.rib", "inflates to 8388608 bytes, more than the 1048576 bytes of RIB one read may take"},
    };
    ReadOptions options = expanding();
    options.limits.maxBytes = 1 << 20;
    for (const Case& c : cases) {
        const std::string rib = "ReadArchive \"" + c.name + "\"\n";
        const test::Written written = replay(rib, options);
        EXPECT_NE(written.errors.find("ReadArchive: "), std::string::npos) << c.name << ": " << written.errors;
        EXPECT_NE(written.errors.find(c.message), std::string::npos) << c.name << ": " << written.errors;
        EXPECT_EQ(problems, 1u) << c.name;
        EXPECT_EQ(written.body(), rib) << c.name;
    }
    // Looked for in a search path, the zip is what was not found.
    const std::string searched = "Option \"searchpath\" \"string archive\" [\"" + folder + "/sub\"]\n";
    const test::Written written = replay(searched + "ReadArchive \"plain.zip!b.rib\"\n", options);
    EXPECT_NE(written.errors.find("ReadArchive: cannot open \"plain.zip!b.rib\": \"plain.zip\" not found in the archive "
                                  "search path \"" + folder + "/sub\""),
              std::string::npos)
        << written.errors;
}

// A name that several entries of a zip carry is ambiguous: the last entry is read, as a
// zip updated by appending holds its newest copy last, and a note says so. The zip's
// other members read as usual.
TEST_F(ArchivesAsRenderersRead, ANameTwoEntriesCarryReadsTheLastAndLeavesTheOthersAlone) {
    const std::string zip = makeZip("twice.zip", {{"shape.rib", "Sphere 1 -1 1 360\n"},
                                                  {"other.rib", kSphere},
                                                  {"shape.rib", "Sphere 3 -3 3 360\n"}});
    const test::Written other = replay("ReadArchive \"" + zip + "!other.rib\"\n");
    EXPECT_EQ(other.errors, "");
    EXPECT_EQ(other.body(), kSphere);
    const test::Written twice = replay("ReadArchive \"" + zip + "!shape.rib\"\nReadArchive \"" + zip + "!shape.rib\"\n");
    EXPECT_EQ(problems, 0u);
    EXPECT_EQ(twice.body(), "Sphere 3 -3 3 360\nSphere 3 -3 3 360\n");
    const std::string note = "note: the zip \"" + zip +
                             "\" holds 2 entries named \"shape.rib\", so the name is ambiguous; the last of them is read\n";
    // Said once in the read, however often the name is read.
    EXPECT_NE(twice.errors.find(note), std::string::npos) << twice.errors;
    EXPECT_EQ(twice.errors.find("note:"), twice.errors.rfind("note:")) << twice.errors;
}

// Procedural2 "DelayedReadArchive" and "DelayedReadArchive2" read "string filename"
// like Procedural "DelayedReadArchive", the bound in "__bound" or "bound"; the
// renderer's own plug-ins ("DynamicLoad") and archives that are not there are
// written back as read.
TEST_F(ArchivesAsRenderersRead, Procedural2ReadsArchivesAndCarriesTheRest) {
    makeZip("cache.zip", {{"dir/shape.rib", binaryRib(kSphere), true}});
    const std::string on = "Option \"ribparse\" \"string varsubst\" [\"$\"]\n"
                           "Option \"user\" \"string CACHE\" [\"" + folder + "\"]\n";
    const std::string bound = " [-1 1 -1 1 -1 1]";
    const std::string dynamicLoad =
        "Procedural2 \"DynamicLoad\" \"DSOBound\" \"string dsoname\" [\"fur\"] \"float[6] __bound\"" + bound + "\n";
    const std::string missing = "Procedural2 \"DelayedReadArchive\" \"SimpleBound\" \"string filename\" "
                                "[\"missing.rib\"] \"float[6] __bound\"" + bound + "\n";
    const test::Written written =
        replay(on +
               "Procedural2 \"DelayedReadArchive\" \"SimpleBound\" \"string filename\" [\"${CACHE}/sub/part.rib\"] "
               "\"float[6] __bound\"" + bound + "\n" +
               "Procedural2 \"DelayedReadArchive2\" \"SimpleBound\" \"string filename\" "
               "[\"${CACHE}/cache.zip!dir/shape.rib\"] \"float[6] bound\"" + bound + " \"int __immediatesubdivide\" [0]\n" +
               dynamicLoad + missing);
    const std::string scoped = "AttributeBegin\n" + kSphere + "AttributeEnd\n";
    EXPECT_EQ(written.body(), on + scoped + scoped + dynamicLoad + missing);
    EXPECT_NE(written.errors.find("note: Procedural2 \"DynamicLoad\" runs through the renderer's own plug-in interface"),
              std::string::npos)
        << written.errors;
    EXPECT_NE(written.errors.find("DelayedReadArchive: cannot open \"missing.rib\""), std::string::npos)
        << written.errors;
    EXPECT_EQ(problems, 1u);
}

// A "filename" that the stream does not take for a string (bare with numbers, declared
// inline or by Declare as a float) names no file: reported and written as read.
TEST_F(ArchivesAsRenderersRead, Procedural2WithAFileNameThatIsNoStringIsWrittenAsRead) {
    const std::string procedural = "Procedural2 \"DelayedReadArchive\" \"SimpleBound\" ";
    for (const std::string& rib : {procedural + "\"filename\" [1]\n", procedural + "\"float filename\" [1]\n",
                                   "Declare \"filename\" \"float\"\n" + procedural + "\"filename\" [1]\n"}) {
        const test::Written written = replay(rib);
        EXPECT_EQ(written.body(), rib);
        EXPECT_NE(written.errors.find("Procedural2 \"DelayedReadArchive\": its \"filename\" is not a string; written as read"),
                  std::string::npos)
            << rib << written.errors;
        EXPECT_EQ(problems, 1u) << rib;
    }
}

}  // namespace
}  // namespace ri
