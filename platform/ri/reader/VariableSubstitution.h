// Variable substitution as renderers do it for the strings they use to find things
// (search paths, archive names, procedural and helper program names): with
// Option "ribparse" "string varsubst" ["$"] in force, ${NAME} and $NAME stand for
// Option "user" "string NAME", else for the environment variable NAME; [""] turns it
// off. Only what is looked up is substituted: the RIB written back keeps the text as read.
#pragma once

#include <string>

namespace ri::reader {

// The longest text a substitution may make: far beyond any path, small enough that a
// value repeated in a string cannot make gigabytes of one.
constexpr std::size_t kMaxSubstitutedBytes = std::size_t(1) << 20;

// `text` with its variables replaced, as the options of the stream being written say.
// A variable that is set nowhere is kept as written and noted by name, so that a
// message about the path shows what was missing rather than a silently emptied path.
std::string substituteVariables(const std::string& text);

}  // namespace ri::reader
