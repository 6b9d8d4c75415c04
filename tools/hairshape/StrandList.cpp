/*
 * Hands out strands one at a time: each call to next() pulls lines through readLine() until one
 * holds options, then applies them over the caller's base. Skipped lines still advance
 * lineNumber_, so messages point at the real line of the file, while strands_ grows only with
 * lines that parsed. open() must succeed before the first next(), because reading starts from the
 * file_ it sets.
 */
#include "tools/hairshape/StrandList.h"

#include <algorithm>

#include "os/InputFile.h"

StrandList::~StrandList() {
    if (file_) std::fclose(file_);
}

bool StrandList::open(const std::string& path, std::string& error) {
    std::string why;
    const os::InputFile input = os::openInputFile(path.c_str(), kLargestStrandListBytes, &why);
    if (!input.file) {
        error = path + ": " + why;
        return false;
    }
    path_ = path;
    file_ = input.file;
    return true;
}

bool StrandList::readLine(std::string& line, std::string& error) {
    line.clear();
    int c = std::getc(file_);
    // End of file counts only before a line's first byte, so a last line without '\n' is still
    // returned.
    if (c == EOF) {
        if (std::ferror(file_)) error = path_ + ": cannot read the file";
        return false;
    }
    ++lineNumber_;
    for (; c != EOF && c != '\n'; c = std::getc(file_)) {
        if (line.size() == kLongestStrandLine) {
            error = path_ + ":" + std::to_string(lineNumber_) + ": a line longer than " +
                    std::to_string(kLongestStrandLine) + " bytes";
            return false;
        }
        line += static_cast<char>(c);
    }
    if (std::ferror(file_)) {
        error = path_ + ": cannot read the file";
        return false;
    }
    return true;
}

bool StrandList::next(const StrandOptions& base, StrandOptions& strand, std::string& error) {
    error.clear();
    for (std::string line; readLine(line, error);) {
        // Without a '#', find() gives npos, the largest size_t, and min() keeps the whole line.
        line.resize(std::min(line.size(), line.find('#')));
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string where = path_ + ":" + std::to_string(lineNumber_) + ": ";
        if (strands_ == kMostStrands) {
            error = where + "more than " + std::to_string(kMostStrands) + " strands";
            return false;
        }
        // Starting again from base keeps one line's options from leaking into the next strand.
        strand = base;
        std::string reason;
        if (!readStrandLine(line, strand, reason)) {
            error = where + reason;
            return false;
        }
        ++strands_;
        return true;
    }
    if (error.empty() && strands_ == 0) error = path_ + " holds no strands";
    return false;
}
