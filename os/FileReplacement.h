// How every program of ours writes a file it was given by name. A regular file, or a
// name that does not exist yet, is written as a new file in the same folder and renamed
// onto the name only once complete, so a failed write leaves an earlier file as it was
// and never a cut-off one under the final name. Anything else (a device such as
// /dev/null or /dev/full, a pipe) is written where it is and is never removed or renamed
// over: run as root, a rename over a device node would replace the device. A symbolic
// link is followed, so the file it names is replaced and the link stays; a link to an
// open file (/dev/stdout, /proc/self/fd/N) is written where it is, and "-" is standard
// output. A run ended by SIGINT, SIGTERM or SIGHUP removes the new file on its way out
// (os/InterruptionCleanup.h).
#pragma once

#include <cstdio>
#include <string>

namespace os {

// Whether a file of that name is this process's standard output: "-", or a name for
// the file that standard output is (/dev/stdout, /proc/self/fd/1).
bool writesToStandardOutput(const std::string& path);

class FileReplacement {
  public:
    FileReplacement() = default;
    // Discards the new file unless commit() put it in place.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Decides how `path` is written and, for a file to be replaced, creates the new file
    // beside it with the permissions a direct write would give. False, with a one-line
    // reason naming the path, when that is not possible.
    bool begin(const std::string& path, std::string* why);

    // The name to open for writing: the new file, or the path itself when it is written
    // in place ("-" for standard output, which openForWriting() opens).
    const std::string& writePath() const { return writePath_; }

    // Opens writePath() for binary writing, or null with errno set. The new file is the
    // one begin() created, taken over as it is: opening it again to truncate it would
    // make the file system flush the whole file to disk when it is closed (ext4 treats
    // a file truncated to nothing as one being rewritten in place).
    std::FILE* openForWriting();

    // Whether the new file will be renamed over an existing one. The file system then
    // writes the new file out before the rename returns, so a writer does well to start
    // that early (os::startWriteOut).
    bool replacesExistingFile() const { return replacing_ && existed_; }

    // Once the writer has closed writePath() without error: renames the new file onto the
    // target. False, with the reason, when the rename fails (the new file is removed).
    bool commit(std::string* why);

    // After a failed write: removes the new file and leaves the target as it was. Does
    // nothing for a path written in place, which is never removed.
    void discard();

  private:
    std::string target_;     // where the finished file goes, links followed
    std::string writePath_;  // what the writer opens
    bool replacing_ = false;  // writePath_ is a new file of ours that commit() renames
    bool existed_ = false;    // the target was a file before
    int newFile_ = -1;        // begin()'s opening of the new file, until openForWriting()
    bool standardOutput_ = false;  // "-": written to standard output
    int interruptionRecord_ = -1;  // the new file's record for removal on an interruption
};

}  // namespace os
