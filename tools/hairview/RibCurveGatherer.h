// Follows the requests of a RIB stream, as the library hands them over expanded, as a
// renderer would for its curves: the transformation stack (attribute and transform
// blocks, Identity, Transform, ConcatTransform, Translate, Rotate, Scale, named
// coordinate systems), the colour, opacity, colour samples and cubic basis in force,
// object definitions and their instances, and the first position of each motion block.
// Each Curves request becomes strands in world space, sampled where the curve passes at
// the ends of its segments. The camera the frame renders through is kept beside them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CubicBasis.h"
#include "Matrix.h"
#include "RibEncoder.h"
#include "RibRequest.h"
#include "SceneCamera.h"
#include "StrandSet.h"

namespace hairview {

class RibCurveGatherer final : public ri::RibEncoder {
  public:
    // Points past `maxPoints` are not kept: gathering stops with a problem, so that a
    // hostile file cannot make the picture take unbounded memory.
    explicit RibCurveGatherer(std::uint64_t maxPoints) : maxPoints_(maxPoints) {}

    // The stream's requests, as the library hands them over.
    void request(ri::Request request) override;
    void request(std::string_view name) override;
    void endRequest() override;
    void integer(RtInt value) override;
    void real(RtFloat value) override;
    void string(std::string_view text) override;
    void token(std::string_view text) override;
    void declaredToken(std::string_view text, const ri::ParameterDeclaration& declaration,
                       std::size_t components) override;
    void integers(const RtInt* values, std::size_t n) override;
    void reals(const RtFloat* values, std::size_t n) override;
    void strings(const char* const* values, std::size_t n) override;
    void realShowingType(RtFloat value) override { real(value); }
    void realsShowingType(const RtFloat* values, std::size_t n) override { reals(values, n); }

    const StrandSet& strands() const { return strands_; }
    StrandSet takeStrands() { return std::move(strands_); }
    // The camera at the first WorldBegin, if the frame said anything of one (a
    // projection, format, aspect ratio, screen window or camera transformation).
    const std::optional<SceneCamera>& camera() const { return camera_; }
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
        // ColorSamples: n numbers make a colour, turned to RGB by the n x 3 matrix.
        std::size_t colorSamples = 3;
        std::vector<float> toRgb;  // empty while the samples are RGB
    };
    struct Saved {
        Attributes attributes;
        bool transformOnly;  // TransformEnd restores the matrix alone
    };
    struct Parameter {
        const std::vector<float>* values = nullptr;
        Storage storage = Storage::Uniform;
        std::size_t components = 1;
    };

    RibValue& single();
    RibValue& array();
    void take(const RibRequest& request);
    void problem(const std::string& what);
    void begin(bool transformOnly);
    void end(bool transformOnly);
    void concat(const Matrix& matrix);
    bool takeTransform(const RibRequest& request);
    void takeCamera(const RibRequest& request);
    void basis(const RibRequest& request);
    void colorSamples(const RibRequest& request);
    // A colour of the samples in force, in RGB.
    void toRgb(const float* samples, float rgb[3]) const;
    void curves(const RibRequest& request);
    void instance(const RibRequest& request);
    static std::string handleOf(const RibValue& value);
    StrandSet& target() { return defining_.empty() ? strands_ : objects_[defining_.back()]; }

    RibRequest request_;
    std::uint64_t maxPoints_;
    std::uint64_t pointsKept_ = 0;
    StrandSet strands_;
    Attributes current_;
    std::vector<Saved> saved_;
    std::map<std::string, Matrix> coordinateSystems_;
    std::map<std::string, StrandSet> objects_;
    std::vector<std::string> defining_;  // object definitions open, innermost last
    int motionDepth_ = 0;
    bool motionTaken_ = false;  // the current motion block's first request was followed
    SceneCamera sceneCamera_;   // as the requests so far set it
    bool cameraStated_ = false;
    std::optional<SceneCamera> camera_;
    std::uint64_t problemCount_ = 0;
    std::string firstProblem_;
};

}  // namespace hairview
