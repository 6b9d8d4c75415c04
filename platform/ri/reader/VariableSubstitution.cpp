#include "VariableSubstitution.h"

#include <cstdlib>

#include "OptionStore.h"
#include "ReadSession.h"

namespace ri::reader {

namespace {

// The character that starts a variable, or 0 when substitution is off.
char variableMark(const OptionStore* options) {
    const OptionValue* mark = options ? options->find("ribparse:varsubst") : nullptr;
    if (!mark || mark->strings.empty() || mark->strings.front().empty()) return 0;
    return mark->strings.front().front();
}

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The value of the variable `name`: the user option first, then the environment.
const char* valueOf(const OptionStore* options, const std::string& name) {
    const OptionValue* user = options ? options->find("user:" + name) : nullptr;
    if (user && !user->strings.empty()) return user->strings.front().c_str();
    return std::getenv(name.c_str());
}

}  // namespace

std::string substituteVariables(const std::string& text) {
    const OptionStore* options = currentOptions();
    const char mark = variableMark(options);
    if (mark == 0 || text.find(mark) == std::string::npos) return text;
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find(mark, at);
        if (start == std::string::npos) {
            result.append(text, at, std::string::npos);
            break;
        }
        result.append(text, at, start - at);
        // ${NAME} ends at its brace; $NAME at the first character a name cannot hold.
        const bool braced = start + 1 < text.size() && text[start + 1] == '{';
        const std::size_t nameStart = start + (braced ? 2 : 1);
        // A name starts with a letter or '_': "$5" is no variable.
        std::size_t nameEnd = nameStart;
        if (nameEnd < text.size() && (text[nameEnd] < '0' || text[nameEnd] > '9'))
            while (nameEnd < text.size() && isNameCharacter(text[nameEnd])) ++nameEnd;
        const bool closed = !braced || (nameEnd < text.size() && text[nameEnd] == '}');
        if (nameEnd == nameStart || !closed) {
            // Not a variable ("$5.00", "${}", "${A", "a$"): the mark is plain text.
            result += mark;
            at = start + 1;
            continue;
        }
        const std::size_t end = nameEnd + (braced ? 1 : 0);
        const std::string name = text.substr(nameStart, nameEnd - nameStart);
        if (const char* value = valueOf(options, name)) {
            result += value;
        } else {
            noteRead("unset variable " + name, "variable " + name + " is set neither by Option \"user\" \"string " +
                                                   name + "\" nor in the environment; \"" +
                                                   text.substr(start, end - start) + "\" kept as written");
            result.append(text, start, end - start);
        }
        if (result.size() > kMaxSubstitutedBytes) {
            reportReadProblem("\"" + text.substr(0, 200) + "\": substituting its variables makes more than " +
                              std::to_string(kMaxSubstitutedBytes) + " bytes; used as written");
            return text;
        }
        at = end;
    }
    return result;
}

}  // namespace ri::reader
