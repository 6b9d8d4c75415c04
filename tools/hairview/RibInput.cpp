#include "RibInput.h"

#include "RibCurveGatherer.h"
#include "reader/RibReader.h"

namespace hairview {

bool readRibStrands(const std::string& path, StrandSet& strands, std::string& error, std::uint64_t maxPoints,
                    std::optional<SceneCamera>* camera) {
    // The library reads the file as a renderer would, archives, procedurals and
    // conditions expanded, and hands each request it acts on to the gatherer.
    RibCurveGatherer gatherer(maxPoints);
    ri::ReadOptions options;
    options.expandProcedurals = true;
    const std::uint64_t problems = ri::readRibFileInto(path.c_str(), options, gatherer);
    if (problems > 0) {
        error = std::to_string(problems) + " problem(s) reading the file";
        return false;
    }
    if (gatherer.problemCount() > 0) {
        error = gatherer.firstProblem();
        if (gatherer.problemCount() > 1) error += " (and " + std::to_string(gatherer.problemCount() - 1) + " more)";
        return false;
    }
    strands = gatherer.takeStrands();
    if (camera) *camera = gatherer.camera();
    return true;
}

}  // namespace hairview
