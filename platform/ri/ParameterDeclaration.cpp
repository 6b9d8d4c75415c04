/*
 * Parses declaration text into a ParameterDeclaration, using a scanner that only moves forward and
 * hands out views into the caller's text. Both parse functions share scanTypePart for the class,
 * reference, type and array size, and differ in what may follow: nothing, or exactly one name. A
 * failure gives nullopt and puts the reason in `why` when the caller passed one.
 */
#include "ParameterDeclaration.h"

#include <cctype>

namespace ri {

namespace {

// The cast matters because std::isspace is undefined for negative values, which a plain char above
// 127 can have.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Walks a declaration word by word; a bracketed array size is a word of its own
// whether or not white space separates it from the type.
class DeclarationScanner {
  public:
    explicit DeclarationScanner(std::string_view text) : text_(text) {}

    bool atEnd() {
        skipSpace();
        return pos_ == text_.size();
    }

    // Gives an empty view at the end of the text or directly before '[', which the callers treat
    // as a missing word.
    std::string_view word() {
        skipSpace();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !isSpace(text_[pos_]) && text_[pos_] != '[') ++pos_;
        return text_.substr(start, pos_ - start);
    }

    bool startsArraySize() {
        skipSpace();
        return pos_ < text_.size() && text_[pos_] == '[';
    }

    // Reads "[ n ]"; false when it is not a positive size within the limit.
    bool arraySize(std::size_t& size) {
        // Skipped unchecked, so startsArraySize() must have just returned true.
        ++pos_;  // '['
        skipSpace();
        std::size_t value = 0;
        bool digits = false;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            value = value * 10 + static_cast<std::size_t>(text_[pos_] - '0');
            // Tested after each digit, so a long run of digits is refused before value can
            // overflow.
            if (value > kMaxDeclaredArraySize) return false;
            digits = true;
            ++pos_;
        }
        skipSpace();
        if (!digits || value == 0 || pos_ == text_.size() || text_[pos_] != ']') return false;
        ++pos_;
        size = value;
        return true;
    }

  private:
    void skipSpace() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

bool fail(std::string* why, std::string message) {
    if (why) *why = std::move(message);
    return false;
}

// Reads "[class] type['[' n ']']" from the scanner into the declaration.
bool scanTypePart(DeclarationScanner& scanner, std::string_view text, ParameterDeclaration& declaration,
                  std::string* why) {
    // The class is optional: in "float width" the first word names no class and is tried as the
    // type instead.
    std::string_view word = scanner.word();
    if (const auto cls = parameterClassNamed(word)) {
        declaration.parameterClass = *cls;
        word = scanner.word();
    }
    if (word == "reference") {
        declaration.reference = true;
        word = scanner.word();
    }
    const auto type = parameterTypeNamed(word);
    if (!type) {
        return fail(why, word.empty() ? "declaration \"" + std::string(text) + "\" names no type"
                                      : "unknown type \"" + std::string(word) + "\" in declaration \"" +
                                            std::string(text) + "\"");
    }
    declaration.type = *type;
    // For "float[2] st", word() stopped at '[' after "float", and this sets arraySize to 2;
    // without brackets it stays 1.
    if (scanner.startsArraySize() && !scanner.arraySize(declaration.arraySize))
        return fail(why, "bad array size in declaration \"" + std::string(text) + "\"");
    return true;
}

}  // namespace

ValueStorage storageOf(const ParameterDeclaration& declaration) {
    return declaration.reference ? ValueStorage::String : storageOf(declaration.type);
}

std::size_t componentsOf(const ParameterDeclaration& declaration, int colorSamples) {
    return declaration.reference ? 1 : componentsOf(declaration.type, colorSamples);
}

std::optional<ParameterDeclaration> parseTypeDeclaration(std::string_view text, std::string* why) {
    DeclarationScanner scanner(text);
    ParameterDeclaration declaration;
    if (!scanTypePart(scanner, text, declaration, why)) return std::nullopt;
    if (!scanner.atEnd()) {
        fail(why, "unexpected text after the type in declaration \"" + std::string(text) + "\"");
        return std::nullopt;
    }
    return declaration;
}

std::optional<ParameterDeclaration> parseInlineDeclaration(std::string_view text, std::string* why) {
    DeclarationScanner scanner(text);
    ParameterDeclaration declaration;
    if (!scanTypePart(scanner, text, declaration, why)) return std::nullopt;
    const std::string_view name = scanner.word();
    // The name must be the last word: "float a b" fails with "b" left over, and "float st[2]"
    // fails because word() stops at the bracket.
    if (name.empty() || !scanner.atEnd()) {
        fail(why, "declaration \"" + std::string(text) + "\" must end in exactly one name");
        return std::nullopt;
    }
    declaration.name = std::string(name);
    return declaration;
}

// "float[2]" has no white space, so it counts as a bare name.
bool isInlineDeclaration(std::string_view token) {
    for (char c : token)
        if (isSpace(c)) return true;
    return false;
}

}  // namespace ri
