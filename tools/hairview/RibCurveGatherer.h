// Follows the requests of an expanded RIB stream as a renderer would for its curves:
// the transformation stack (attribute and transform blocks, Identity, Transform,
// ConcatTransform, Translate, Rotate, Scale, named coordinate systems), the colour,
// opacity and cubic basis in force, object definitions and their instances, and the
// first position of each motion block. Each Curves request becomes strands in world
// space, sampled where the curve passes at the ends of its segments.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CubicBasis.h"
#include "Matrix.h"
#include "RibRequest.h"
#include "StrandSet.h"

namespace hairview {

class RibCurveGatherer {
  public:
    // Points past `maxPoints` are not kept: gathering stops with a problem, so that a
    // hostile file cannot make the picture take unbounded memory.
    explicit RibCurveGatherer(std::uint64_t maxPoints) : maxPoints_(maxPoints) {}

    void take(const RibRequest& request);

    const StrandSet& strands() const { return strands_; }
    StrandSet takeStrands() { return std::move(strands_); }
    // Requests that could not be followed (a Curves request whose arrays do not match
    // its counts, a point at infinity, too many points): how many, and the first.
    std::uint64_t problemCount() const { return problemCount_; }
    const std::string& firstProblem() const { return firstProblem_; }

  private:
    struct Attributes {
        Matrix transform;
        float color[3] = {1, 1, 1};
        float opacity[3] = {1, 1, 1};
        CubicBasis basis = bezierBasis();
    };
    struct Saved {
        Attributes attributes;
        bool transformOnly;  // TransformEnd restores the matrix alone
    };
    // Where a parameter's values belong on a curve: one for all, one per curve, one
    // per end of a segment ("varying", "facevarying"), one per control vertex ("vertex",
    // "facevertex").
    enum class Storage { Constant, Uniform, Varying, Vertex };
    struct Declaration {
        Storage storage = Storage::Uniform;
        int components = 1;
    };

    void problem(const std::string& what);
    void begin(bool transformOnly);
    void end(bool transformOnly);
    void concat(const Matrix& matrix);
    bool takeTransform(const RibRequest& request);
    void basis(const RibRequest& request);
    void declare(const RibRequest& request);
    void curves(const RibRequest& request);
    void instance(const RibRequest& request);
    // The storage class and size of a parameter, from its inline declaration, a Declare
    // request or the standard names; false when it is neither.
    bool lookUp(const std::string& token, std::string& name, Declaration& declaration) const;
    static std::string handleOf(const RibValue& value);
    StrandSet& target() { return defining_.empty() ? strands_ : objects_[defining_.back()]; }

    std::uint64_t maxPoints_;
    std::uint64_t pointsKept_ = 0;
    StrandSet strands_;
    Attributes current_;
    std::vector<Saved> saved_;
    std::map<std::string, Matrix> coordinateSystems_;
    std::map<std::string, Declaration> declarations_;
    std::map<std::string, StrandSet> objects_;
    std::vector<std::string> defining_;  // object definitions open, innermost last
    int motionDepth_ = 0;
    bool motionTaken_ = false;  // the current motion block's first request was followed
    std::uint64_t problemCount_ = 0;
    std::string firstProblem_;
};

}  // namespace hairview
