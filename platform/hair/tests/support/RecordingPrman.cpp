/*
 * Turns renderer calls into text lines and copied arrays that tests can compare after the caller's
 * own buffers are gone. A procedural is either expanded inside the call that hands it over or
 * queued in pending_. The queue is emptied by runPendingProcedurals or, without subdividing, by
 * the destructor, so each procedural's data is freed once.
 */
#include "RecordingPrman.h"

#include <cstdarg>

namespace {

// std::to_string prints six decimals, so 0.5 is recorded as 0.500000.
std::string colorText(const RtFloat* c) {
    return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
}

// How many floats a curve parameter carries, for the tokens hair code uses; cubic
// curves are taken with a basis step of 1.
size_t valueCount(const std::string& token, const RecordedCurves& curves) {
    size_t vertices = 0, varying = 0;
    for (RtInt nv : curves.nvertices) {
        vertices += size_t(nv);
        // A cubic curve of nv vertices has nv - 3 segments and so nv - 2 varying values: 5
        // vertices carry 15 floats of P, 3 of width and 9 of Cs. A cubic count below 2 would wrap
        // around.
        varying += curves.type == "cubic" ? size_t(nv) - 2 : size_t(nv);
    }
    if (token == "P") return 3 * vertices;
    if (token == "width") return varying;
    if (token == "Cs" || token == "Os") return 3 * varying;
    if (token == "constantwidth") return 1;
    return 0;
}

}  // namespace

RecordingPrman::~RecordingPrman() {
    for (const RecordedProcedural& p : pending_) p.free(p.data);
}

void RecordingPrman::runPendingProcedurals() {
    std::vector<RecordedProcedural> run;
    // Subdividing may hand over further procedurals; with the queue swapped out first, they join
    // pending_ for a later run without disturbing this loop.
    run.swap(pending_);
    for (const RecordedProcedural& p : run) {
        p.subdivide(p.data, 1.0f);
        p.free(p.data);
    }
}

void RecordingPrman::Begin(RtToken name) {
    calls.push_back(std::string("Begin ") + name + (expandProcedurals ? " expand" : " defer"));
}

void RecordingPrman::End() { calls.push_back("End"); }

void RecordingPrman::Option(RtToken name, ...) {
    std::string line = std::string("Option ") + name;
    va_list args;
    va_start(args, name);
    // Hair code passes only string options.
    while (RtToken token = va_arg(args, RtToken)) {
        // Each value is a pointer to the string, hence the extra dereference; a null token ends
        // the list.
        const char* const* value = static_cast<const char* const*>(va_arg(args, RtPointer));
        line += std::string(" ") + token + "=" + *value;
    }
    va_end(args);
    calls.push_back(line);
}

void RecordingPrman::AttributeBegin() { calls.push_back("AttributeBegin"); }

void RecordingPrman::AttributeEnd() { calls.push_back("AttributeEnd"); }

void RecordingPrman::Color(RtColor color) { calls.push_back("Color " + colorText(color)); }

void RecordingPrman::Opacity(RtColor color) { calls.push_back("Opacity " + colorText(color)); }

void RecordingPrman::Basis(RtBasis ubasis, RtInt ustep, RtBasis, RtInt vstep) {
    basis.assign(&ubasis[0][0], &ubasis[0][0] + 16);
    basisStep = ustep;
    calls.push_back("Basis " + std::to_string(ustep) + " " + std::to_string(vstep));
}

void RecordingPrman::CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                             RtPointer values[]) {
    RecordedCurves c;
    c.type = type;
    c.wrap = wrap;
    c.nvertices.assign(nvertices, nvertices + ncurves);
    std::string line = "Curves " + c.type + " " + std::to_string(ncurves) + " " + c.wrap;
    for (RtInt i = 0; i < n; ++i) {
        const RtFloat* v = static_cast<const RtFloat*>(values[i]);
        // The counts come from c, so its type and nvertices must be filled in before this loop. An
        // unknown token is stored with no values.
        c.values[tokens[i]].assign(v, v + valueCount(tokens[i], c));
        line += std::string(" ") + tokens[i];
    }
    curves.push_back(std::move(c));
    calls.push_back(line);
}

void RecordingPrman::Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc) {
    RecordedProcedural p{data, {}, subdivfunc, freefunc};
    for (int i = 0; i < 6; ++i) p.bound[i] = bound[i];
    procedurals.push_back(p);
    // Logged before expansion, so the line precedes those of the curves it emits.
    calls.push_back("Procedural");
    if (expandProcedurals) {
        subdivfunc(data, 1.0f);
        freefunc(data);
    } else {
        pending_.push_back(p);
    }
}
