// Where RIB bytes come from: a file, a descriptor (standard input, a pipe), memory, or
// another source seen through gzip. The tokenizer pulls from one of these in chunks, so
// nothing is held beyond what has actually arrived.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace ri::reader {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Up to `capacity` bytes into `destination`; 0 once the input has ended.
    virtual std::size_t read(unsigned char* destination, std::size_t capacity) = 0;
    // Why the input ended early (a read error, corrupt compression, a timeout); empty
    // when it simply ran out.
    const std::string& failure() const { return failure_; }

  protected:
    std::string failure_;
};

// Reads a descriptor it may or may not own; retries interrupted reads.
class DescriptorSource : public ByteSource {
  public:
    DescriptorSource(int descriptor, bool owned) : descriptor_(descriptor), owned_(owned) {}
    ~DescriptorSource() override;
    DescriptorSource(const DescriptorSource&) = delete;
    DescriptorSource& operator=(const DescriptorSource&) = delete;

    std::size_t read(unsigned char* destination, std::size_t capacity) override;

  private:
    int descriptor_;
    bool owned_;
};

// Opens a file for reading; "-" is the standard input. Null, with `why` set, when the
// file cannot be opened or is a directory.
std::unique_ptr<ByteSource> openFileSource(const std::string& path, std::string* why);

// Opens a regular file and nothing else ("-" is a file of that name): the input a
// file names for itself, which must neither block on a pipe nor read a device for ever.
std::unique_ptr<ByteSource> openRegularFileSource(const std::string& path, std::string* why);
// The same rule for a reader that takes a descriptor: -1, with `why` set, when refused.
int openRegularFile(const std::string& path, std::string* why);

// Lends a source that someone else owns to code that takes ownership of its input.
class BorrowedSource : public ByteSource {
  public:
    explicit BorrowedSource(ByteSource& inner) : inner_(inner) {}
    std::size_t read(unsigned char* destination, std::size_t capacity) override;

  private:
    ByteSource& inner_;
};

class MemorySource : public ByteSource {
  public:
    MemorySource(const void* data, std::size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}
    std::size_t read(unsigned char* destination, std::size_t capacity) override;

  private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// Passes plain input through and inflates input that begins with the gzip magic
// bytes, so that callers never need to know which kind of file they were given.
// Concatenated gzip members are read one after the other, as gzip itself does.
std::unique_ptr<ByteSource> decompressIfGzip(std::unique_ptr<ByteSource> inner);

}  // namespace ri::reader
