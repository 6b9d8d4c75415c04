// Splits a RIB stream into tokens. ASCII and binary encodings may be mixed byte by byte:
// bytes below 0200 are ASCII, the others are the binary codes. Lines are counted in the
// ASCII parts so that messages can point at the place in the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "ByteSource.h"
#include "ReadLimits.h"

namespace ri::reader {

enum class TokenKind {
    End,         // the input is over (or, for a program's answer, its end byte came)
    Request,     // text: the request's name
    Integer,     // integer
    Real,        // real
    String,      // text
    ArrayBegin,  // [
    ArrayEnd,    // ]
    RealArray,   // reals: a binary float array, delivered whole
    Comment,     // text without the '#'; structural for "##"
    Error,       // text: what is wrong; the tokenizer has moved past the bad bytes
};

// What the bytes of an Error token stood for. A bad value spoils the request it is in;
// a bad request name stands where a request begins, so the request before it is whole;
// past a limit, or inside a string cut short, the input cannot be followed any further.
enum class ErrorScope { Value, RequestName, Input };

struct Token {
    TokenKind kind = TokenKind::End;
    ErrorScope errorScope = ErrorScope::Value;
    int line = 1;
    std::int32_t integer = 0;
    float real = 0;
    bool structural = false;
    std::string text;
    std::vector<float> reals;
};

class RibTokenizer {
  public:
    // `endByte` makes the byte 0377 end the input, as a program answering a RunProgram
    // procedural marks the end of its answer.
    // Strings, comments and binary arrays longer than `limits` allow end the input
    // with an Error token of scope Input, before anything of that size is held.
    RibTokenizer(ByteSource& source, bool endByte = false, const ReadLimits& limits = ReadLimits{});

    // Fills `token` with the next token. Token storage is reused between calls so
    // that long streams of requests do not allocate once warmed up.
    void next(Token& token);

    int line() const { return line_; }
    // How many bytes of the input the tokens so far took up.
    std::uint64_t offset() const { return taken_ - (end_ - position_); }
    bool sawEndByte() const { return sawEndByte_; }
    // The input stopped before its proper end: a read failed, or an answer that ends
    // with the end byte stopped without it.
    bool endedEarly() const { return !failure().empty() || (endByte_ && !sawEndByte_); }
    // A reason the input ended early (read error, corrupt compression), or empty.
    const std::string& failure() const { return source_.failure(); }

  private:
    int peek() { return position_ < end_ ? buffer_[position_] : refillAndPeek(); }
    int refillAndPeek();
    // Makes up to `want` bytes readable without a refill; returns how many are.
    std::size_t ensure(std::size_t want);

    void skipComment(Token& token);
    // An Error token for a run of bytes that begin no token.
    void skipBadBytes(Token& token);
    // An Error token after which nothing more is read.
    void stopInput(Token& token, std::string text);
    void readNumber(Token& token);
    void readName(Token& token);
    void readQuotedString(Token& token);
    // Binary codes; false (with an Error token) when the code or its operands are bad.
    bool readBinary(int code, Token& token);
    bool readBytes(std::size_t count, unsigned char* destination);
    bool readBigEndian(std::size_t width, std::uint32_t& value);
    bool readByteString(std::size_t length, std::string& text);
    bool textFits(std::uint64_t length, const char* what, Token& token);
    // An operand that ends the input is passed on in `token`.
    bool readEncodedString(std::string& text, Token& token);

    ByteSource& source_;
    ByteBuffer<unsigned char> buffer_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    // Bytes the source delivered so far.
    std::uint64_t taken_ = 0;
    bool ended_ = false;
    bool endByte_;
    bool sawEndByte_ = false;
    int line_ = 1;
    std::uint64_t maxTextBytes_;
    std::uint64_t maxNumbers_;
    // Binary request and string definitions live as long as the stream.
    std::array<std::string, 256> requestNames_;
    std::vector<std::string> definedStrings_;
    std::vector<bool> stringDefined_;
    std::uint64_t definedTextBytes_ = 0;
};

}  // namespace ri::reader
