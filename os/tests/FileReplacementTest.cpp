// 32-bit builds too must see files whose sizes or inode numbers need 64 bits; without
// this, stat and readdir fail on them with EOVERFLOW.
#define _FILE_OFFSET_BITS 64

#include "os/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BoundedChild.h"

namespace {

// Gives each test a new folder of its own, so that a test can compare entries() with the exact
// names it should leave there; a forgotten temporary file fails that comparison.
class FileReplacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/file-replacement-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // entries() has read the whole folder before the first removal, and rmdir succeeds only
        // once the folder is empty.
        for (const std::string& name : entries()) std::remove((folder + "/" + name).c_str());
        rmdir(folder.c_str());
    }

    // Names come in readdir's order, unsorted, which is enough while the tests expect a single
    // name. A folder that cannot be opened gives an empty list.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(folder.c_str())) {
            while (const dirent* entry = readdir(dir))
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        return names;
    }

    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next line of a test runs. A file already there is cut to nothing first but keeps its
    // mode.
    static void put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // A missing file reads as an empty string, just as an empty file does.
    static std::string get(const std::string& path) {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    std::string folder;
};

TEST_F(FileReplacementTest, NewFileAppearsOnlyWhenCommitted) {
    const std::string path = folder + "/out.rib";
    os::FileReplacement file;
    std::string why;
    ASSERT_TRUE(file.begin(path, &why)) << why;
    EXPECT_NE(file.writePath(), path);
    // With a start of 0, rfind can match only at the beginning, so this is a test for a prefix.
    EXPECT_EQ(file.writePath().rfind(folder + "/", 0), 0u) << "the new file lies beside the target";
    put(file.writePath(), "whole");
    // The bytes are already written under the other name, yet the target must not exist before
    // commit.
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    ASSERT_TRUE(file.commit(&why)) << why;
    EXPECT_EQ(get(path), "whole");
    EXPECT_EQ(entries(), std::vector<std::string>{"out.rib"});
}

TEST_F(FileReplacementTest, DiscardLeavesTheEarlierFileAndNothingElse) {
    const std::string path = folder + "/out.rib";
    put(path, "earlier");
    {
        os::FileReplacement file;
        ASSERT_TRUE(file.begin(path, nullptr));
        put(file.writePath(), "cut off");
        // Going out of scope without commit is a failed write.
    }
    EXPECT_EQ(get(path), "earlier");
    EXPECT_EQ(entries(), std::vector<std::string>{"out.rib"});
}

// With the mask 027 a new file gets 0666 less the masked bits, 0640. The file already there must
// keep its 0604, whose read bit for others the mask would have taken away.
TEST_F(FileReplacementTest, NewFileGetsTheModeADirectWriteWouldGive) {
    const mode_t saved = umask(027);
    const std::string fresh = folder + "/fresh", kept = folder + "/kept";
    put(kept, "x");
    // chmod is not subject to the mask, so the file starts with exactly 0604.
    chmod(kept.c_str(), 0604);
    for (const std::string& path : {fresh, kept}) {
        os::FileReplacement file;
        ASSERT_TRUE(file.begin(path, nullptr));
        put(file.writePath(), "y");
        ASSERT_TRUE(file.commit(nullptr));
    }
    umask(saved);
    struct stat st;
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_EQ(stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST_F(FileReplacementTest, LinkStaysAndTheFileItNamesIsReplaced) {
    const std::string real = folder + "/real.rib", link = folder + "/link.rib";
    put(real, "earlier");
    // The link holds a relative name, which counts from the link's own folder and not from the
    // directory the test runs in.
    ASSERT_EQ(symlink("real.rib", link.c_str()), 0);
    os::FileReplacement file;
    ASSERT_TRUE(file.begin(link, nullptr));
    put(file.writePath(), "new");
    ASSERT_TRUE(file.commit(nullptr));
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report the regular file behind it.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(get(real), "new");
}

TEST_F(FileReplacementTest, DevicesAndPipesAreWrittenInPlace) {
    const std::string pipe = folder + "/pipe";
    // Nobody reads this pipe, so an ordinary open for writing would wait for ever: the test also
    // shows that begin and commit do not do that.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/null"), pipe}) {
        os::FileReplacement file;
        ASSERT_TRUE(file.begin(path, nullptr));
        EXPECT_EQ(file.writePath(), path);
        EXPECT_TRUE(file.commit(nullptr));
    }
    // Had either path been replaced instead of written in place, a regular file would now stand
    // under its name.
    struct stat st;
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A pipe or a file handed over as an open descriptor, as a shell does with
// "prog /dev/stdout | next" or "prog /dev/stdout > file".
TEST_F(FileReplacementTest, LinksToOpenFilesAreWrittenInPlace) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string regular = folder + "/opened.rib";
    put(regular, "earlier");
    const int file = open(regular.c_str(), O_WRONLY);
    ASSERT_GE(file, 0);
    // The link of a pipe's descriptor leads to no path in a folder, while that of the regular file
    // reads as its real path. Following the latter as an ordinary link would put a new file there
    // and leave the open descriptor on the old one.
    for (const int fd : {ends[1], file}) {
        for (const char* prefix : {"/proc/self/fd/", "/dev/fd/"}) {
            const std::string path = std::string(prefix) + std::to_string(fd);
            os::FileReplacement replacement;
            std::string why;
            ASSERT_TRUE(replacement.begin(path, &why)) << path << ": " << why;
            EXPECT_EQ(replacement.writePath(), path);
            EXPECT_TRUE(replacement.commit(&why)) << path << ": " << why;
        }
    }
    close(file), close(ends[0]), close(ends[1]);
    EXPECT_EQ(entries(), std::vector<std::string>{"opened.rib"});
}

TEST_F(FileReplacementTest, MissingFolderIsRefusedWithThePath) {
    os::FileReplacement file;
    std::string why;
    EXPECT_FALSE(file.begin(folder + "/no/such/out.rib", &why));
    EXPECT_NE(why.find(folder + "/no/such/out.rib"), std::string::npos) << why;
}

// The new file's name carries the target's and a suffix of its own; for a long legal
// name the whole must still fit the folder's limit on a name.
TEST_F(FileReplacementTest, ANameOfAnyLegalLengthIsWritten) {
    // pathconf gives -1 when there is no fixed limit or the call fails; NAME_MAX then stands in.
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    // Where the limit is 255, a name of 250 leaves room for only five more characters, and the
    // longest name leaves none, so the target's name cannot simply be carried over whole with a
    // longer suffix.
    for (const size_t length : {size_t(1), size_t(200), size_t(250), size_t(longest > 0 ? longest : NAME_MAX)}) {
        const std::string name(length, 'n');
        const std::string path = folder + "/" + name;
        for (const char* text : {"first", "second"}) {  // new, then replacing
            os::FileReplacement file;
            std::string why;
            ASSERT_TRUE(file.begin(path, &why)) << length << ": " << why;
            // Taking off the folder and the slash leaves the length of the last name alone, which
            // is what the limit applies to.
            EXPECT_LE(file.writePath().size() - folder.size() - 1, size_t(longest > 0 ? longest : NAME_MAX));
            put(file.writePath(), text);
            ASSERT_TRUE(file.commit(&why)) << length << ": " << why;
            EXPECT_EQ(get(path), text) << length;
        }
        EXPECT_EQ(entries(), std::vector<std::string>{name});
        // Clears the folder so that the next length again finds a single name in it.
        std::remove(path.c_str());
    }
}

// "-" names standard output, as on every command line of ours; the writer's fclose
// closes only its own copy of the descriptor.
TEST_F(FileReplacementTest, DashIsStandardOutput) {
    const std::string captured = folder + "/captured";
    // Text still buffered in stdout would otherwise be flushed into the capture file after the
    // switch.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int capture = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(capture, 0);
    // From here until the saved descriptor is put back, all that the process writes to standard
    // output lands in the capture file.
    dup2(capture, STDOUT_FILENO);
    close(capture);
    EXPECT_TRUE(os::writesToStandardOutput("-"));
    EXPECT_TRUE(os::writesToStandardOutput("/dev/stdout"));
    EXPECT_FALSE(os::writesToStandardOutput(folder + "/other"));
    os::FileReplacement file;
    ASSERT_TRUE(file.begin("-", nullptr));
    std::FILE* out = file.openForWriting();
    ASSERT_NE(out, nullptr);
    std::fputs("streamed", out);
    EXPECT_EQ(std::fclose(out), 0);
    EXPECT_TRUE(file.commit(nullptr));
    // A plain write skips the buffer of stdout. The duplicated descriptors share one file
    // position, so these 10 bytes follow "streamed" and do not overwrite it.
    EXPECT_EQ(write(STDOUT_FILENO, " and after", 10), 10) << "standard output stays open";
    dup2(saved, STDOUT_FILENO);
    close(saved);
    EXPECT_EQ(get(captured), "streamed and after");
    EXPECT_EQ(entries(), std::vector<std::string>{"captured"});
}

// A file the user may write, in a folder they may not: the new file cannot be made
// beside it, and the message names the folder, not the file's permissions.
TEST_F(FileReplacementTest, AFolderThatTakesNoNewFileIsNamedInTheMessage) {
    const std::string path = folder + "/x.png";
    put(path, "earlier");
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    // The user is changed in a child, since a process that has given up root cannot take it back.
    // The child returns 0 when begin refuses, 1 when it succeeds and 2 when root could not be
    // given up.
    const test_support::ChildOutcome outcome = test_support::runBounded(
        [&] {
            // Root writes anywhere: the folder's permission holds only for another user.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
            os::FileReplacement file;
            std::string why;
            if (file.begin(path, &why)) return 1;
            std::fputs(why.c_str(), stderr);
            return 0;
        },
        test_support::addressSpaceInUse() + (test_support::Bytes(1) << 30), 30);
    // Gives back the right to write in the folder, without which TearDown could not remove the
    // file; it comes before the ASSERT, which may leave the test early.
    chmod(folder.c_str(), 0700);
    ASSERT_TRUE(outcome.finished && outcome.exited);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    // The whole text is compared, so the message must name both the file and the folder and end
    // without a line break.
    EXPECT_EQ(outcome.errors, "cannot open \"" + path + "\" for writing: cannot make a new file in the folder \"" +
                                  folder + "\": Permission denied");
    EXPECT_EQ(get(path), "earlier");
}

}  // namespace
