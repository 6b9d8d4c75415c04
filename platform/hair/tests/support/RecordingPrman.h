// An IPrman that records what hair code emits: one line of text per call, the full
// arrays of every Curves call, and the procedurals it was handed. Procedurals are
// expanded at once when expandProcedurals is set, and otherwise kept until the test
// runs them, as a renderer that defers them would.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "NullPrman.h"

struct RecordedCurves {
    std::string type, wrap;
    std::vector<RtInt> nvertices;
    // Parameter values by token, as many as the curves' counts call for.
    std::map<std::string, std::vector<RtFloat>> values;
};

struct RecordedProcedural {
    RtPointer data;
    RtFloat bound[6];
    RtProcSubdivFunc subdivide;
    RtProcFreeFunc free;
};

class RecordingPrman : public NullPrman {
  public:
    RecordingPrman() = default;
    RecordingPrman(const RecordingPrman&) = delete;
    RecordingPrman& operator=(const RecordingPrman&) = delete;
    // Frees the procedurals that were never run, as a renderer does at its end.
    ~RecordingPrman();

    std::vector<std::string> calls;
    std::vector<RecordedCurves> curves;
    std::vector<RecordedProcedural> procedurals;  // every one handed over
    std::vector<RtFloat> basis;                   // the last u basis, 16 values
    RtInt basisStep = 0;

    // Subdivides (detail 1) and frees the procedurals still pending, in order.
    void runPendingProcedurals();

    void Begin(RtToken name) override;
    void End() override;
    void Option(RtToken name, ...) override;
    void AttributeBegin() override;
    void AttributeEnd() override;
    void Color(RtColor color) override;
    void Opacity(RtColor color) override;
    void Basis(RtBasis ubasis, RtInt ustep, RtBasis vbasis, RtInt vstep) override;
    void CurvesV(RtToken type, RtInt ncurves, RtInt nvertices[], RtToken wrap, RtInt n, RtToken tokens[],
                 RtPointer values[]) override;
    void Procedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc) override;

  private:
    std::vector<RecordedProcedural> pending_;
};
