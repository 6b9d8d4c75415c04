/*
 * Cuts a text into words at runs of white space. Quotes and backslashes are ordinary characters,
 * and blanks at either end give no empty words.
 */
#include "ChildProcess.h"

namespace ri::reader {

std::vector<std::string> splitOnWhiteSpace(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is emptied explicitly.
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

}  // namespace ri::reader
