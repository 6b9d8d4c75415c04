// A groom's figures as hairinfo prints them: lines for a person, or one JSON object for
// a script.
#pragma once

#include <string>

#include "GroomFigures.h"

namespace hairinfo {

// "name: value" lines, the bound as RIB writes it.
std::string reportText(const std::string& file, const GroomFigures& figures);

// One JSON object on one line. A figure the groom does not have (no strand, nothing to
// draw) and a default that is not a finite number are null.
std::string reportJson(const std::string& file, const GroomFigures& figures);

}  // namespace hairinfo
