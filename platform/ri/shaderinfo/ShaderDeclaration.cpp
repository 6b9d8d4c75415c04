#include "ShaderDeclaration.h"

#include <cmath>
#include <string>
#include <unordered_set>

#include "ConstantExpression.h"
#include "SlTokenizer.h"

namespace slo {
namespace {

SloType shaderKindNamed(const std::string& word) {
    if (word == "surface") return SLO_TYPE_SURFACE;
    if (word == "displacement") return SLO_TYPE_DISPLACEMENT;
    if (word == "light") return SLO_TYPE_LIGHT;
    if (word == "volume") return SLO_TYPE_VOLUME;
    if (word == "imager") return SLO_TYPE_IMAGER;
    if (word == "transformation") return SLO_TYPE_TRANSFORMATION;
    return SLO_TYPE_UNKNOWN;
}

SloType valueTypeNamed(const std::string& word) {
    if (word == "float") return SLO_TYPE_FLOAT;
    if (word == "string") return SLO_TYPE_STRING;
    if (word == "color") return SLO_TYPE_COLOR;
    if (word == "point") return SLO_TYPE_POINT;
    if (word == "vector") return SLO_TYPE_VECTOR;
    if (word == "normal") return SLO_TYPE_NORMAL;
    if (word == "matrix") return SLO_TYPE_MATRIX;
    return SLO_TYPE_UNKNOWN;
}

// Records the space an element names; elements naming none after the last that does
// take none from the empty tail.
void keepSpace(ShaderParameter& parameter, size_t element, const std::string& space) {
    if (space.empty()) return;
    parameter.spaces.resize(element + 1);
    parameter.spaces[element] = space;
}

// One element's value in the parameter's type, or false when it does not fit.
bool appendElement(ShaderParameter& parameter, const SlValue& value) {
    if (parameter.type == SLO_TYPE_STRING) {
        if (value.kind != SlValue::Kind::String) return false;
        parameter.stringDefaults.push_back(value.text);
        return true;
    }
    if (value.kind != SlValue::Kind::Numbers) return false;
    const size_t size = static_cast<size_t>(componentCountOf(parameter.type));
    const size_t element = parameter.floatDefaults.size() / size;
    if (value.numbers.size() == size) {
        parameter.floatDefaults.insert(parameter.floatDefaults.end(), value.numbers.begin(), value.numbers.end());
    } else if (value.numbers.size() == 1) {
        // A float given for a tuple fills it; for a matrix it scales the identity.
        for (size_t i = 0; i < size; ++i)
            parameter.floatDefaults.push_back(size == 16 && i % 5 != 0 ? 0.0f : value.numbers[0]);
    } else {
        return false;
    }
    keepSpace(parameter, element, value.space);
    return true;
}

// Elements the parameter's storage holds: one at least, as slo.h promises.
size_t storedElements(const ShaderParameter& parameter) {
    return parameter.isArray && parameter.arrayLength > 0 ? static_cast<size_t>(parameter.arrayLength) : 1;
}

// Default values the parameter holds, a float or a string each.
size_t storedValues(const ShaderParameter& parameter) {
    const int components = componentCountOf(parameter.type);
    return storedElements(parameter) * static_cast<size_t>(components > 0 ? components : 1);
}

bool assignDefault(ShaderParameter& parameter, const SlValue& value) {
    if (!parameter.isArray) return appendElement(parameter, value);
    if (value.kind != SlValue::Kind::List) return false;
    if (value.items.size() != static_cast<size_t>(parameter.arrayLength)) return false;
    for (const SlValue& item : value.items)
        if (!appendElement(parameter, item)) return false;
    // An array of no elements still holds one value of zeros or "".
    if (parameter.arrayLength == 0) {
        if (parameter.type == SLO_TYPE_STRING)
            parameter.stringDefaults.emplace_back();
        else
            parameter.floatDefaults.assign(static_cast<size_t>(componentCountOf(parameter.type)), 0.0f);
    }
    return true;
}

// Zeros or empty strings for every element, for a parameter whose default is unknown.
void clearDefault(ShaderParameter& parameter) {
    const size_t elements = storedElements(parameter);
    parameter.floatDefaults.clear();
    parameter.stringDefaults.clear();
    parameter.spaces.clear();
    if (parameter.type == SLO_TYPE_STRING)
        parameter.stringDefaults.assign(elements, std::string());
    else
        parameter.floatDefaults.assign(elements * static_cast<size_t>(componentCountOf(parameter.type)), 0.0f);
}

bool isPunctuation(const SlToken& token, char c) {
    return token.kind == SlToken::Kind::Punctuation && token.text[0] == c;
}

// The number of elements of a braced list in tokens[start, end), counted from its
// commas without evaluating them; -1 when the tokens are not one braced list.
long countListItems(const std::vector<SlToken>& tokens, size_t start, size_t end) {
    if (!isPunctuation(tokens[start], '{')) return -1;
    size_t pos = start + 1;
    if (isPunctuation(tokens[pos], '}')) return pos + 1 == end ? 0 : -1;
    for (long count = 1;; ++count) {
        const size_t item = pos;
        pos = findExpressionEnd(tokens, pos);
        if (pos == item) return -1;
        if (isPunctuation(tokens[pos], '}')) return pos + 1 == end ? count : -1;
        if (!isPunctuation(tokens[pos], ',')) return -1;
        ++pos;
    }
}

class DeclarationReader {
  public:
    explicit DeclarationReader(const std::vector<SlToken>& tokens) : tokens_(tokens) {}

    ShaderReadResult run() {
        readParameterList();
        return std::move(result_);
    }

  private:
    const SlToken& current() const { return tokens_[pos_]; }
    bool atEnd() const { return current().kind == SlToken::Kind::End; }
    bool atPunctuation(char c) const { return current().kind == SlToken::Kind::Punctuation && current().text[0] == c; }
    bool atIdentifier() const { return current().kind == SlToken::Kind::Identifier; }

    bool failed(const std::string& why) {
        result_.error = why;
        result_.errorLine = current().line;
        return false;
    }

    bool readParameterList() {
        if (!findShaderHeader()) return false;
        while (!atPunctuation(')')) {
            if (atEnd()) return failed("parameter list is not closed");
            if (atPunctuation(';')) {
                ++pos_;
                continue;
            }
            if (!readDeclaration()) return false;
        }
        return true;
    }

    // Skips to the shader's "kind name (" at the outermost level, over any functions
    // defined before it.
    bool findShaderHeader() {
        int depth = 0;
        for (; !atEnd(); ++pos_) {
            if (atPunctuation('{')) ++depth;
            if (atPunctuation('}') && depth > 0) --depth;
            if (depth != 0 || !atIdentifier()) continue;
            const SloType kind = shaderKindNamed(current().text);
            if (kind == SLO_TYPE_UNKNOWN) continue;
            const SlToken& name = tokens_[pos_ + 1];
            if (name.kind != SlToken::Kind::Identifier) continue;
            const SlToken& open = tokens_[pos_ + 2];
            if (open.kind != SlToken::Kind::Punctuation || open.text[0] != '(') continue;
            result_.shader.type = kind;
            result_.shader.name = name.text;
            pos_ += 3;
            return true;
        }
        return failed("no shader declaration found");
    }

    // [output] [uniform|varying] type name [ [size] ] [= default] {, name ...}
    bool readDeclaration() {
        ShaderParameter common;
        for (; atIdentifier(); ++pos_) {
            const std::string& word = current().text;
            if (word == "output")
                common.storage = SLO_STOR_OUTPUTPARAMETER;
            else if (word == "uniform")
                common.detail = SLO_DETAIL_UNIFORM;
            else if (word == "varying")
                common.detail = SLO_DETAIL_VARYING;
            else
                break;
        }
        if (!atIdentifier()) return failed("expected a parameter type");
        common.type = valueTypeNamed(current().text);
        if (common.type == SLO_TYPE_UNKNOWN) return failed("unknown parameter type '" + current().text + "'");
        ++pos_;
        for (;;) {
            if (result_.shader.parameters.size() >= kMaxParameters)
                return failed("the shader declares more than " + std::to_string(kMaxParameters) + " parameters");
            ShaderParameter parameter = common;
            if (!readDeclarator(parameter)) return false;
            result_.shader.parameters.push_back(std::move(parameter));
            if (atPunctuation(',')) {
                ++pos_;
                continue;
            }
            if (atPunctuation(';') || atPunctuation(')')) return true;
            if (atEnd()) return failed("parameter list is not closed");
            return failed("expected ',', ';' or ')' after parameter '" + result_.shader.parameters.back().name + "'");
        }
    }

    bool readDeclarator(ShaderParameter& parameter) {
        if (!atIdentifier()) return failed("expected a parameter name");
        parameter.name = current().text;
        // Two parameters of one name would leave a lookup by name to pick one of them.
        if (!names_.insert(parameter.name).second)
            return failed("parameter '" + parameter.name + "' is declared twice");
        ++pos_;
        if (atPunctuation('[') && !readArrayLength(parameter)) return false;
        if (!atPunctuation('=')) {
            if (!reserveValues(parameter)) return false;
            clearDefault(parameter);
            return true;
        }
        ++pos_;
        const size_t start = pos_;
        pos_ = findExpressionEnd(tokens_, start);
        if (pos_ == start) return failed("parameter '" + parameter.name + "' has an empty default");
        if (parameter.isArray && parameter.arrayLength == 0 && !countUnsizedArray(parameter, start)) return false;
        if (!reserveValues(parameter)) return false;
        const auto value = evaluateConstant(tokens_, start, pos_);
        parameter.defaultIsValid = value && assignDefault(parameter, *value);
        if (!parameter.defaultIsValid) clearDefault(parameter);
        return true;
    }

    // An array declared with "[]" is as long as the list of its default; its elements are
    // counted before any is evaluated, so that a list too long is refused before it is
    // built. A default that is no braced list leaves the length unknown: 0.
    bool countUnsizedArray(ShaderParameter& parameter, size_t start) {
        const long count = countListItems(tokens_, start, pos_);
        if (count > kMaxArrayLength)
            return failed("array '" + parameter.name + "' has " + std::to_string(count) +
                          " default elements, more than the " + std::to_string(kMaxArrayLength) + " allowed");
        if (count > 0) parameter.arrayLength = static_cast<int>(count);
        return true;
    }

    // Counts the parameter's values against the shader's budget before they are stored.
    bool reserveValues(const ShaderParameter& parameter) {
        valueCount_ += storedValues(parameter);
        if (valueCount_ <= kMaxParameterValues) return true;
        return failed("parameter '" + parameter.name + "' brings the shader's default values to " +
                      std::to_string(valueCount_) + ", more than the " + std::to_string(kMaxParameterValues) +
                      " allowed");
    }

    // "[n]" with a constant whole n, or "[]" for a length taken from the default.
    bool readArrayLength(ShaderParameter& parameter) {
        parameter.isArray = true;
        ++pos_;
        if (atPunctuation(']')) {
            ++pos_;
            return true;
        }
        const size_t start = pos_;
        pos_ = findExpressionEnd(tokens_, start);
        if (!atPunctuation(']')) return failed("array length of '" + parameter.name + "' is not closed");
        const auto value = evaluateConstant(tokens_, start, pos_);
        ++pos_;
        const bool whole = value && value->kind == SlValue::Kind::Numbers && value->numbers.size() == 1 &&
                           value->numbers[0] >= 1.0f && value->numbers[0] <= static_cast<float>(kMaxArrayLength) &&
                           std::floor(value->numbers[0]) == value->numbers[0];
        if (!whole)
            return failed("array length of '" + parameter.name + "' must be a whole number from 1 to " +
                          std::to_string(kMaxArrayLength));
        parameter.arrayLength = static_cast<int>(value->numbers[0]);
        return true;
    }

    const std::vector<SlToken>& tokens_;
    size_t pos_ = 0;
    ShaderReadResult result_;
    std::unordered_set<std::string> names_;
    size_t valueCount_ = 0;
};

}  // namespace

int componentCountOf(SloType type) {
    switch (type) {
        case SLO_TYPE_FLOAT:
            return 1;
        case SLO_TYPE_STRING:
            return 0;
        case SLO_TYPE_MATRIX:
            return 16;
        default:
            return 3;
    }
}

ShaderReadResult readShaderDeclaration(const std::string& source) {
    const SlTokenList list = tokenizeShadingLanguage(source);
    if (!list.error.empty()) {
        ShaderReadResult result;
        result.error = list.error;
        result.errorLine = list.errorLine;
        return result;
    }
    return DeclarationReader(list.tokens).run();
}

}  // namespace slo
