/*
 * Turns a groom's figures into printable text, either as labelled lines or as one JSON object.
 * Both forms are built by appending to a single string and share the number formatting and the
 * walk over the array names. They part ways on awkward content: the text form escapes control
 * bytes and prints a NaN as it is, while the JSON form uses its own escapes and null. Nothing is
 * printed here; the caller gets the whole string and writes it out.
 */
#include "GroomReport.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "RibBoundText.h"

namespace hairinfo {

namespace {

// Without a precision, to_chars gives the shortest digits that read back as the same float,
// whatever the locale: 0.1f becomes 0.1 and not 0.100000001. No float needs 32 characters in that
// form, so the error code is not looked at.
std::string numberText(float value) {
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A file name or a description may hold any byte: one that would break the line or
// show as nothing is written as \xNN, so that the report stays one figure per line.
std::string printable(const std::string& text) {
    std::string shown;
    // The bytes must be unsigned: where char is signed, a byte from 0x80 up would be negative,
    // pass the test for less than 0x20 and be escaped, which would break up UTF-8 names.
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            // Four characters and the NUL, as in \x0a for a newline.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        } else {
            shown += char(c);
        }
    }
    return shown;
}

// The length of the UTF-8 sequence at text[at], or 0 where none starts there.
std::size_t utf8Length(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 && lead < 0xe0 ? 2 : 0;
    // A sequence cut off by the end of the text counts as none, and the loop below then stays
    // inside the string.
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = at + 1; i < at + length; ++i)
        if ((byte(i) & 0xc0) != 0x80) return 0;
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    const unsigned char second = byte(at + 1);
    // The length is at least 2 here, so the second byte exists. The tests on 0xe0 and 0xf0 catch
    // overlong forms, the one on 0xed catches surrogates, and the one on 0xf4 catches values past
    // the last code point.
    if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second >= 0xa0) || (lead == 0xf0 && second < 0x90) ||
        (lead == 0xf4 && second >= 0x90))
        return 0;
    return length;
}

// JSON text must be UTF-8: a byte that starts no valid sequence (a description written
// in another encoding) becomes U+FFFD rather than making the whole report unreadable.
std::string jsonString(const std::string& text) {
    std::string json = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else if (c >= 0x80) {
            const std::size_t length = utf8Length(text, at);
            json += length ? text.substr(at, length) : "\\ufffd";
            at += length ? length : 1;
            // The position has already moved past the sequence, so the step at the loop's end must
            // be skipped.
            continue;
        } else {
            json += char(c);
        }
        ++at;
    }
    return json + "\"";
}

// JSON has no way to write NaN or infinity as a number.
std::string jsonNumber(float value) { return std::isfinite(value) ? numberText(value) : "null"; }

// Names follow the order of kArrayNames, with the separator only between them: segments and points
// give "segments points", or "segments", "points" in quotes for JSON. With no bit set the result
// is empty.
std::string arrayNames(const GroomFigures& figures, const char* separator, bool quoted) {
    std::string names;
    for (const ArrayName& array : kArrayNames) {
        if (!(figures.arrays & array.bit)) continue;
        if (!names.empty()) names += separator;
        names += quoted ? jsonString(array.name) : array.name;
    }
    return names;
}

// A default that the file's own array overrides says so, lest it be taken for the look
// of the hair.
std::string defaultNote(const GroomFigures& figures, hair::HairArrays array) {
    return figures.arrays & array ? " (unused: the file has one per point)" : "";
}

}  // namespace

std::string reportText(const std::string& file, const GroomFigures& figures) {
    std::string text = "file: " + printable(file) + "\n";
    // An empty description drops its line here, while the JSON form keeps the key with an empty
    // string.
    if (!figures.description.empty()) text += "description: " + printable(figures.description) + "\n";
    text += "strands: " + std::to_string(figures.strands) + "\n";
    text += "points: " + std::to_string(figures.points) + "\n";
    text += "arrays: " + arrayNames(figures, " ", false) + "\n";
    text += "default thickness: " + numberText(figures.defaultThickness) +
            defaultNote(figures, hair::kThicknessArray) + "\n";
    text += "default transparency: " + numberText(figures.defaultTransparency) +
            defaultNote(figures, hair::kTransparencyArray) + "\n";
    text += "default color: " + numberText(figures.defaultColor[0]) + " " + numberText(figures.defaultColor[1]) + " " +
            numberText(figures.defaultColor[2]) + defaultNote(figures, hair::kColorArray) + "\n";
    // A range of 0 to 0 is a real answer for strands of one point, so a groom without strands
    // needs words of its own.
    text += figures.hasSegments ? "segments per strand: min " + std::to_string(figures.fewestSegments) + ", max " +
                                      std::to_string(figures.mostSegments) + "\n"
                                : "segments per strand: none (no strands)\n";
    text += figures.hasBound ? "bound: " + rib_bound_text::ribBoundText(figures.bound) + "\n"
                             : "bound: none (no strand has the two points a curve needs)\n";
    return text;
}

// Each key is written for each groom, with null where a figure is lacking, so a script can look
// one up without first testing that it is there.
std::string reportJson(const std::string& file, const GroomFigures& figures) {
    std::string json = "{\"file\": " + jsonString(file);
    json += ", \"description\": " + jsonString(figures.description);
    json += ", \"strands\": " + std::to_string(figures.strands);
    json += ", \"points\": " + std::to_string(figures.points);
    json += ", \"arrays\": [" + arrayNames(figures, ", ", true) + "]";
    json += ", \"defaultThickness\": " + jsonNumber(figures.defaultThickness);
    json += ", \"defaultTransparency\": " + jsonNumber(figures.defaultTransparency);
    json += ", \"defaultColor\": [" + jsonNumber(figures.defaultColor[0]) + ", " + jsonNumber(figures.defaultColor[1]) +
            ", " + jsonNumber(figures.defaultColor[2]) + "]";
    json += ", \"segments\": ";
    json += figures.hasSegments ? "{\"min\": " + std::to_string(figures.fewestSegments) +
                                      ", \"max\": " + std::to_string(figures.mostSegments) + "}"
                                : "null";
    json += ", \"bound\": ";
    if (figures.hasBound) {
        json += "[";
        // The order is that of RtBound, minimum then maximum for x, y and z, with a comma before
        // each number but the first.
        for (int i = 0; i < 6; ++i) json += (i ? ", " : "") + jsonNumber(figures.bound[i]);
        json += "]";
    } else {
        json += "null";
    }
    return json + "}\n";
}

}  // namespace hairinfo
