#include "ZipArchive.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>

namespace ri::reader {

namespace {

struct ZipCloser {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;
using ZipFileHandle = std::unique_ptr<zip_file_t, ZipFileCloser>;

class ZipMemberSource : public ByteSource {
  public:
    ZipMemberSource(ZipHandle zip, ZipFileHandle file, std::uint64_t statedSize)
        : zip_(std::move(zip)), file_(std::move(file)), statedSize_(statedSize) {}
    ~ZipMemberSource() override {
        // The member is closed before the zip that holds it.
        file_.reset();
        zip_.reset();
    }
    ZipMemberSource(const ZipMemberSource&) = delete;
    ZipMemberSource& operator=(const ZipMemberSource&) = delete;

    std::size_t read(unsigned char* destination, std::size_t capacity) override {
        if (!file_) return 0;
        // One byte more than the zip says is left shows a member that inflates past its
        // size (a bomb that lies about itself) without inflating the rest of it.
        const std::uint64_t left = statedSize_ - std::min(statedSize_, delivered_);
        const std::size_t asked = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, left + 1));
        const zip_int64_t n = zip_fread(file_.get(), destination, asked);
        if (n < 0) {
            failure_ = std::string("corrupt zip data: ") + zip_error_strerror(zip_file_get_error(file_.get()));
            file_.reset();
            return 0;
        }
        delivered_ += static_cast<std::uint64_t>(n);
        if (delivered_ > statedSize_) {
            failure_ = "corrupt zip data: the member inflates past the " + std::to_string(statedSize_) +
                       " bytes its zip states";
            file_.reset();
            return 0;
        }
        return static_cast<std::size_t>(n);
    }

  private:
    ZipHandle zip_;
    ZipFileHandle file_;
    std::uint64_t statedSize_;
    std::uint64_t delivered_ = 0;
};

std::string zipOpenError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// A member is named by its full path inside the zip; ".." or a leading '/' would name
// something outside it, which a zip never holds and a writer never means.
bool namesInsideZip(const std::string& member) {
    if (member.empty() || member.front() == '/') return false;
    std::size_t start = 0;
    while (start <= member.size()) {
        std::size_t end = member.find('/', start);
        if (end == std::string::npos) end = member.size();
        if (member.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::unique_ptr<ByteSource> openZipMember(const std::string& zipFile, const std::string& member,
                                          std::uint64_t maxBytes, std::string* why) {
    if (!namesInsideZip(member)) {
        *why = "the member name \"" + member + "\" is empty, absolute or holds \"..\": no member of a zip";
        return nullptr;
    }
    const int descriptor = openRegularFile(zipFile, why);
    if (descriptor < 0) return nullptr;
    int code = 0;
    // Checking consistency compares each entry's local header with the central
    // directory: entries that overlap one another or disagree are refused up front.
    ZipHandle zip(zip_fdopen(descriptor, ZIP_CHECKCONS, &code));
    if (!zip) {
        ::close(descriptor);
        *why = "not a readable zip file: " + zipOpenError(code);
        return nullptr;
    }
    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_stat(zip.get(), member.c_str(), 0, &status) != 0) {
        *why = "the zip has no member \"" + member + "\"";
        return nullptr;
    }
    if (!(status.valid & ZIP_STAT_SIZE)) {
        *why = "the zip does not state the size of \"" + member + "\"";
        return nullptr;
    }
    if (status.size > maxBytes) {
        *why = "the member \"" + member + "\" inflates to " + std::to_string(status.size) + " bytes, more than the " +
               std::to_string(maxBytes) + " bytes of RIB one read may take";
        return nullptr;
    }
    ZipFileHandle file(zip_fopen_index(zip.get(), status.index, 0));
    if (!file) {
        *why = std::string("cannot read the member \"") + member + "\": " + zip_error_strerror(zip_get_error(zip.get()));
        return nullptr;
    }
    return std::make_unique<ZipMemberSource>(std::move(zip), std::move(file), status.size);
}

}  // namespace ri::reader
