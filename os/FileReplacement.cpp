// 32-bit builds too must see files whose sizes or inode numbers need 64 bits; without
// this, stat and readdir fail on them with EOVERFLOW.
#define _FILE_OFFSET_BITS 64

#include "os/FileReplacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "os/InterruptionCleanup.h"
#include "os/NewFileName.h"
#include "os/Platform.h"

namespace os {

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    return path.substr(0, slash + 1);
}

// Whether a link is one of the kernel's links to an open file (/proc/self/fd/N, and
// through it /dev/stdout and /dev/fd/N): such a link names no path that a rename could
// replace, as its text is only a description ("pipe:[1234]", or a file's name at the
// time it was opened).
bool isOpenFileLink(const struct stat& link) {
    struct stat proc;
    return stat("/proc", &proc) == 0 && link.st_dev == proc.st_dev;
}

// The file a path finally names, through any chain of symbolic links. A link that
// points nowhere yields the name it points at, which writing will create. `openFile`
// tells that the chain passed through a link to an open file, where it stops.
bool followLinks(const std::string& path, std::string& resolved, bool& openFile, std::string* why) {
    resolved = path;
    openFile = false;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link;
        if (lstat(resolved.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
        if (isOpenFileLink(link)) {
            openFile = true;
            return true;
        }
        std::string pointee(static_cast<size_t>(link.st_size > 0 ? link.st_size : 255) + 1, '\0');
        const ssize_t n = readlink(resolved.c_str(), &pointee[0], pointee.size());
        if (n < 0 || static_cast<size_t>(n) >= pointee.size()) {
            if (why) *why = "cannot follow the link \"" + resolved + "\"";
            return false;
        }
        pointee.resize(static_cast<size_t>(n));
        resolved = pointee[0] == '/' ? pointee : folderOf(resolved) + pointee;
    }
    if (why) *why = "cannot write \"" + path + "\": " + std::strerror(ELOOP);
    return false;
}

// The folder's limit on a name's length, in bytes.
std::size_t longestName(const std::string& folder) {
    const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

std::size_t bytesOf(const std::string& name) { return name.size(); }

// The folder a new file is made in, named for a message: the user who reads "Permission
// denied" must learn it is the folder's, not that of a file they can write.
std::string folderForMessage(const std::string& folder) {
    if (folder.empty()) return "the current folder";
    return "the folder \"" + (folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder) + "\"";
}

}  // namespace

bool writesToStandardOutput(const std::string& path) {
    if (path == "-") return true;
    struct stat named, output;
    return stat(path.c_str(), &named) == 0 && fstat(STDOUT_FILENO, &output) == 0 && named.st_dev == output.st_dev &&
           named.st_ino == output.st_ino;
}

FileReplacement::~FileReplacement() { discard(); }

bool FileReplacement::begin(const std::string& path, std::string* why) {
    discard();
    writePath_ = path;
    standardOutput_ = path == "-";
    if (standardOutput_) return true;
    bool openFile = false;
    if (!followLinks(path, target_, openFile, why)) return false;
    // A file the caller already holds open (a shell's "> out.rib" or "| next") is
    // written through that opening, as any program would.
    if (openFile) return true;
    struct stat existing;
    const bool exists = stat(target_.c_str(), &existing) == 0;
    // Devices, pipes and whatever else is not a plain file are written where they are;
    // so is a name that cannot be looked at, whose opening then says why.
    if (exists ? !S_ISREG(existing.st_mode) : errno != ENOENT) return true;

    static std::atomic<unsigned> serial{0};
    const std::string folder = folderOf(target_);
    const std::string base = target_.substr(folder.size());
    const std::size_t longest = longestName(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate =
            folder + newFileName(base, static_cast<unsigned long>(getpid()), serial.fetch_add(1), longest, bytesOf);
        // An interruption removes the new file once it is recorded, and must not come
        // between its making and its record.
        InterruptionsHeld held;
        // Created as a direct write would create the file, so the umask applies; an
        // existing file's mode and owner are carried over below.
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            if (why)
                *why = "cannot open \"" + path + "\" for writing: cannot make a new file in " + folderForMessage(folder) +
                       ": " + std::strerror(errno);
            return false;
        }
        interruptionRecord_ = removeOnInterruption(candidate);
        if (exists) {
            // Only root can give a file away; for anyone else a failure here leaves the new
            // file theirs, as it is already.
            const bool ownerKept = fchown(fd, existing.st_uid, existing.st_gid) == 0;
            (void)ownerKept;
            fchmod(fd, existing.st_mode & 07777);
        }
        newFile_ = fd;
        existed_ = exists;
        writePath_ = candidate;
        replacing_ = true;
        return true;
    }
    if (why) *why = "cannot open \"" + path + "\" for writing: too many left-over files beside it";
    return false;
}

std::FILE* FileReplacement::openForWriting() {
    if (standardOutput_) {
        // A copy of the descriptor, so that the writer's fclose leaves the process's
        // standard output open.
        const int copy = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        std::FILE* file = copy >= 0 ? fdopen(copy, "wb") : nullptr;
        if (copy >= 0 && !file) close(copy);
        return file;
    }
    if (newFile_ < 0) return openFile(writePath_.c_str(), "wb");
    std::FILE* file = fdopen(newFile_, "wb");
    if (file) newFile_ = -1;
    return file;
}

bool FileReplacement::commit(std::string* why) {
    if (!replacing_) return true;
    if (newFile_ >= 0) close(newFile_), newFile_ = -1;
    if (rename(writePath_.c_str(), target_.c_str()) != 0) {
        if (why) *why = "cannot put the new file in place of \"" + target_ + "\": " + std::strerror(errno);
        discard();
        return false;
    }
    forgetOnInterruption(interruptionRecord_);
    interruptionRecord_ = -1;
    replacing_ = false;
    return true;
}

void FileReplacement::discard() {
    if (newFile_ >= 0) close(newFile_);
    newFile_ = -1;
    if (replacing_) unlink(writePath_.c_str());
    forgetOnInterruption(interruptionRecord_);
    interruptionRecord_ = -1;
    replacing_ = false;
}

}  // namespace os
