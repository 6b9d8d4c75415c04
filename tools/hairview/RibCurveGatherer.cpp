/*
 * Turns a stream of RIB requests into strands of points. The callbacks collect one request's
 * arguments in request_, and endRequest hands a known request to take, which either updates the
 * graphics state in current_ or adds points through curves and instance. Blocks save and restore
 * current_ on saved_, so a curve is drawn with the transformation, basis, colour and opacity in
 * force when it arrives. Points are checked against maxPoints_ before they are added, and a curve
 * request that cannot be drawn is reported through problem while gathering goes on.
 */
#include "RibCurveGatherer.h"

#include <cmath>
#include <sstream>

namespace hairview {

namespace {

// The most numbers a colour takes: the library refuses more samples than this.
constexpr std::size_t kMaxColorSamples = 64;

bool oneString(const RibValue& value) { return value.isString && value.strings.size() == 1; }

// An exact count is asked for, so a caller that gets true may index the numbers up to count
// without another check.
bool numbers(const RibValue& value, std::size_t count) { return !value.isString && value.numbers.size() == count; }

// The face-varying and face-vertex classes fold into varying and vertex, which leaves curves four
// ways of finding a value. The return after the switch covers a value outside the enumeration.
Storage storageOf(ri::ParameterClass parameterClass) {
    switch (parameterClass) {
        case ri::ParameterClass::Constant:
            return Storage::Constant;
        case ri::ParameterClass::Uniform:
            return Storage::Uniform;
        case ri::ParameterClass::Varying:
        case ri::ParameterClass::FaceVarying:
            return Storage::Varying;
        case ri::ParameterClass::Vertex:
        case ri::ParameterClass::FaceVertex:
            return Storage::Vertex;
    }
    return Storage::Uniform;
}

// The comparison is exact: a matrix that differs from the identity by rounding alone counts as a
// camera transformation at WorldBegin.
bool isIdentity(const Matrix& matrix) {
    const Matrix identity;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (matrix.m[r][c] != identity.m[r][c]) return false;
    return true;
}

// Where a sample of a curve lies among the curve's values: up to four control vertices
// with their weights, and its varying value.
struct Sample {
    // Only the first `vertices` entries of vertex and weight are in use: one for a linear curve,
    // four for a cubic one. The indices count whole values from the start of the request, not from
    // the start of the curve.
    std::uint64_t vertex[4];
    float weight[4];
    int vertices;
    std::uint64_t varying;
};

}  // namespace

void RibCurveGatherer::request(ri::Request request) {
    request_.known = true;
    request_.id = request;
    request_.arguments.clear();
}

// The arguments of an unknown request are still collected by the callbacks, then dropped in
// endRequest without reaching take.
void RibCurveGatherer::request(std::string_view) {
    request_.known = false;
    request_.arguments.clear();
}

void RibCurveGatherer::endRequest() {
    if (request_.known) take(request_);
    request_.arguments.clear();
}

RibValue& RibCurveGatherer::single() { return request_.arguments.emplace_back(); }

RibValue& RibCurveGatherer::array() {
    RibValue& value = request_.arguments.emplace_back();
    value.isArray = true;
    return value;
}

// Integers are kept as floats, so a request's numbers lie in one list whether they were written as
// integers or reals. Above 2^24 not every integer has a float of its own.
void RibCurveGatherer::integer(RtInt value) { single().numbers.push_back(static_cast<float>(value)); }

void RibCurveGatherer::real(RtFloat value) { single().numbers.push_back(value); }

void RibCurveGatherer::string(std::string_view text) {
    RibValue& value = single();
    value.isString = true;
    value.strings.emplace_back(text);
}

void RibCurveGatherer::token(std::string_view text) { string(text); }

// The name is stored as a plain string first and the declaration is then added to that same last
// argument, so oneString accepts it just as it accepts an undeclared name.
void RibCurveGatherer::declaredToken(std::string_view text, const ri::ParameterDeclaration& declaration,
                                     std::size_t components) {
    string(text);
    RibValue& value = request_.arguments.back();
    value.declared = true;
    value.name = declaration.name;
    value.storage = storageOf(declaration.parameterClass);
    value.components = components;
}

void RibCurveGatherer::integers(const RtInt* values, std::size_t n) {
    RibValue& value = array();
    value.numbers.reserve(n);
    for (std::size_t i = 0; i < n; ++i) value.numbers.push_back(static_cast<float>(values[i]));
}

void RibCurveGatherer::reals(const RtFloat* values, std::size_t n) { array().numbers.assign(values, values + n); }

void RibCurveGatherer::strings(const char* const* values, std::size_t n) {
    RibValue& value = array();
    value.isString = true;
    // A null entry becomes an empty string, since a string cannot be made from a null pointer.
    for (std::size_t i = 0; i < n; ++i) value.strings.emplace_back(values[i] ? values[i] : "");
}

// Every problem is counted, but only the text of the first is kept.
void RibCurveGatherer::problem(const std::string& what) {
    if (problemCount_++ == 0) firstProblem_ = what;
}

void RibCurveGatherer::begin(bool transformOnly) { saved_.push_back({current_, transformOnly}); }

// A transform block gives back only the transformation, so a colour or basis set inside it stays
// in force. Any other block gives back the whole state.
void RibCurveGatherer::end(bool transformOnly) {
    // The library closes only the blocks it opened; this guards the gatherer's own stack.
    if (saved_.empty()) return;
    if (transformOnly)
        current_.transform = saved_.back().attributes.transform;
    else
        current_ = saved_.back().attributes;
    saved_.pop_back();
}

// The new matrix goes first. After Scale 2 2 2, a Translate 1 0 0 moves the origin to x = 1 and
// the scale then carries it to x = 2.
void RibCurveGatherer::concat(const Matrix& matrix) { current_.transform = matrix.then(current_.transform); }

// True means the request was a transformation, even when its arguments were malformed and changed
// nothing. take then stops, and the request does not go on to the other handlers.
bool RibCurveGatherer::takeTransform(const RibRequest& request) {
    const auto& a = request.arguments;
    switch (request.id) {
        case ri::Request::Identity:
            current_.transform = Matrix();
            return true;
        case ri::Request::Transform:
        case ri::Request::ConcatTransform:
            if (a.size() == 1 && numbers(a[0], 16)) {
                const Matrix matrix = Matrix::fromValues(a[0].numbers.data());
                if (request.id == ri::Request::Transform)
                    current_.transform = matrix;
                else
                    concat(matrix);
            }
            return true;
        case ri::Request::Translate:
        case ri::Request::Scale:
            if (a.size() == 3 && numbers(a[0], 1) && numbers(a[1], 1) && numbers(a[2], 1)) {
                const float x = a[0].numbers[0], y = a[1].numbers[0], z = a[2].numbers[0];
                concat(request.id == ri::Request::Translate ? Matrix::translation(x, y, z) : Matrix::scaling(x, y, z));
            }
            return true;
        case ri::Request::Rotate:
            if (a.size() == 4 && numbers(a[0], 1) && numbers(a[1], 1) && numbers(a[2], 1) && numbers(a[3], 1))
                concat(Matrix::rotation(a[0].numbers[0], a[1].numbers[0], a[2].numbers[0], a[3].numbers[0]));
            return true;
        case ri::Request::CoordinateSystem:
        case ri::Request::ScopedCoordinateSystem:
            if (!a.empty() && oneString(a[0])) coordinateSystems_[a[0].strings[0]] = current_.transform;
            return true;
        case ri::Request::CoordSysTransform:
            if (!a.empty() && oneString(a[0])) {
                // A system the file has named itself is found first, even if it is called "world".
                // An unknown name leaves the transformation as it was.
                const auto found = coordinateSystems_.find(a[0].strings[0]);
                // "world" and "object" are the renderer's own; world space is where the picture is.
                if (found != coordinateSystems_.end())
                    current_.transform = found->second;
                else if (a[0].strings[0] == "world")
                    current_.transform = Matrix();
            }
            return true;
        default:
            return false;
    }
}

void RibCurveGatherer::takeCamera(const RibRequest& request) {
    const auto& a = request.arguments;
    SceneCamera& camera = sceneCamera_;
    const bool stated = request.id == ri::Request::Format || request.id == ri::Request::FrameAspectRatio ||
                        request.id == ri::Request::ScreenWindow || request.id == ri::Request::Projection;
    // The request counts as stating a camera even if its values are refused below. WorldBegin then
    // keeps a camera with the earlier or default values in place of the refused ones.
    cameraStated_ = cameraStated_ || stated;
    switch (request.id) {
        case ri::Request::Format:
            // Kept whole when it fits an int; the picture's own bounds judge it later.
            if (a.size() == 3 && numbers(a[0], 1) && numbers(a[1], 1) && numbers(a[2], 1) && a[0].numbers[0] >= 1 &&
                a[1].numbers[0] >= 1 && a[0].numbers[0] < 1e9f && a[1].numbers[0] < 1e9f && a[2].numbers[0] > 0) {
                camera.xResolution = static_cast<int>(a[0].numbers[0]);
                camera.yResolution = static_cast<int>(a[1].numbers[0]);
                camera.pixelAspectRatio = a[2].numbers[0];
            }
            break;
        case ri::Request::FrameAspectRatio:
            if (a.size() == 1 && numbers(a[0], 1) && a[0].numbers[0] > 0) camera.frameAspectRatio = a[0].numbers[0];
            break;
        case ri::Request::ScreenWindow:
            if (a.size() == 4 && numbers(a[0], 1) && numbers(a[1], 1) && numbers(a[2], 1) && numbers(a[3], 1) &&
                a[0].numbers[0] != a[1].numbers[0] && a[2].numbers[0] != a[3].numbers[0])
                for (int i = 0; i < 4; ++i) camera.screenWindow[i] = a[i].numbers[0];
            break;
        case ri::Request::Projection:
            if (!a.empty() && oneString(a[0])) {
                camera.perspective = a[0].strings[0] == "perspective";
                // Names and values alternate from the second argument on, and a last name without
                // a value is not read. A field of view must lie strictly between 0 and 180
                // degrees, otherwise the previous one stays.
                for (std::size_t i = 1; i + 1 < a.size(); i += 2)
                    if (a[i].declared && a[i].name == "fov" && numbers(a[i + 1], 1) && a[i + 1].numbers[0] > 0 &&
                        a[i + 1].numbers[0] < 180)
                        camera.fieldOfView = a[i + 1].numbers[0];
                // The camera transformation starts after the projection.
                current_.transform = Matrix();
            }
            break;
        default:
            break;
    }
}

// Curves run along v: their basis and step are the second pair of the request, as
// renderers and the library's own sizing take them.
void RibCurveGatherer::basis(const RibRequest& request) {
    // The new basis is built aside and assigned only when matrix and step are both usable, so a
    // malformed request leaves the old pair in force.
    const auto& a = request.arguments;
    if (a.size() < 4 || !numbers(a[3], 1)) return;
    CubicBasis basis;
    if (oneString(a[2])) {
        if (!namedBasis(a[2].strings[0], basis)) return;
    } else if (numbers(a[2], 16)) {
        for (int i = 0; i < 16; ++i) basis.m[i / 4][i % 4] = a[2].numbers[i];
    } else {
        return;
    }
    basis.step = static_cast<int>(a[3].numbers[0]);
    // curves divides by the step and takes remainders by it, so a step below 1 must never become
    // current. The step comes from the request even for a named basis, in place of the library's
    // own.
    if (basis.step >= 1) current_.basis = basis;
}

void RibCurveGatherer::colorSamples(const RibRequest& request) {
    const auto& a = request.arguments;
    if (a.size() != 2 || a[0].isString || a[0].numbers.empty() || a[0].numbers.size() % 3 != 0) return;
    // The first array holds three numbers for each sample: 12 numbers mean colours of 4 samples.
    // The limit matters because curves collects samples in a fixed array of kMaxColorSamples
    // floats.
    const std::size_t n = a[0].numbers.size() / 3;
    if (n > kMaxColorSamples) return;
    current_.colorSamples = n;
    current_.toRgb = a[0].numbers;
}

// Without a conversion matrix the samples are taken as red, green and blue directly. Otherwise
// they form a row vector multiplied by an n x 3 matrix, so `samples` must hold colorSamples
// values.
void RibCurveGatherer::toRgb(const float* samples, float rgb[3]) const {
    if (current_.toRgb.empty()) {
        for (int c = 0; c < 3; ++c) rgb[c] = samples[c];
        return;
    }
    for (int c = 0; c < 3; ++c) {
        float sum = 0;
        for (std::size_t i = 0; i < current_.colorSamples; ++i) sum += samples[i] * current_.toRgb[i * 3 + c];
        rgb[c] = sum;
    }
}

// A string handle keeps a leading quote, so the string 3 and the number 3 become different keys in
// objects_. An empty result stands for a handle without a value.
std::string RibCurveGatherer::handleOf(const RibValue& value) {
    if (value.isString) return value.strings.empty() ? std::string() : "\"" + value.strings[0];
    if (value.numbers.empty()) return std::string();
    std::ostringstream text;
    text << value.numbers[0];
    return text.str();
}

// The order matters: motion blocks are filtered first, then transformations are tried, then the
// requests named in the switch. Whatever is left goes to takeCamera, which ignores what it does
// not know.
void RibCurveGatherer::take(const RibRequest& request) {
    const ri::Request id = request.id;
    if (id == ri::Request::MotionBegin) {
        ++motionDepth_;
        motionTaken_ = false;
        return;
    }
    if (id == ri::Request::MotionEnd) {
        if (motionDepth_ > 0) --motionDepth_;
        return;
    }
    // A motion block holds one request at several times; the picture shows the first.
    if (motionDepth_ > 0) {
        // In a block holding Translate 0 0 0 and Translate 1 0 0 only the first is applied. Taking
        // both would concatenate two positions of the same motion.
        if (motionTaken_) return;
        motionTaken_ = true;
    }
    if (takeTransform(request)) return;
    switch (id) {
        case ri::Request::WorldBegin:
            // The transformation in force is the camera's; curves are placed in world space.
            sceneCamera_.worldToCamera = current_.transform;
            // The first world block with a camera decides, and later ones do not replace it. An
            // identity transformation without any camera request says nothing about a viewpoint,
            // so camera_ stays empty.
            if (!camera_ && (cameraStated_ || !isIdentity(current_.transform))) camera_ = sceneCamera_;
            // The state is saved before the transformation is reset, so WorldEnd brings the
            // camera's transformation back.
            begin(false);
            current_.transform = Matrix();
            break;
        case ri::Request::AttributeBegin:
        case ri::Request::FrameBegin:
            begin(false);
            break;
        case ri::Request::AttributeEnd:
        case ri::Request::WorldEnd:
        case ri::Request::FrameEnd:
            end(false);
            break;
        case ri::Request::TransformBegin:
            begin(true);
            break;
        case ri::Request::TransformEnd:
            end(true);
            break;
        case ri::Request::Color:
        case ri::Request::Opacity:
            // The library hands a colour over as one array of the samples in force.
            if (request.arguments.size() == 1 && numbers(request.arguments[0], current_.colorSamples))
                toRgb(request.arguments[0].numbers.data(),
                      id == ri::Request::Color ? current_.color : current_.opacity);
            break;
        case ri::Request::ColorSamples:
            colorSamples(request);
            break;
        case ri::Request::Basis:
            basis(request);
            break;
        case ri::Request::ObjectBegin:
            // An object is gathered from an identity transformation, so its points stay in its own
            // space until instance places them. A handle defined again starts from an empty set.
            // The handle goes on defining_, which also lets ObjectEnd tell whether a definition is
            // open.
            begin(false);
            current_.transform = Matrix();
            defining_.push_back(request.arguments.empty() ? std::string() : handleOf(request.arguments[0]));
            objects_[defining_.back()] = StrandSet();
            break;
        case ri::Request::ObjectEnd:
            // Without an open definition the request is ignored; calling end here would close some
            // other block's state.
            if (!defining_.empty()) {
                defining_.pop_back();
                end(false);
            }
            break;
        case ri::Request::ObjectInstance:
            instance(request);
            break;
        case ri::Request::Curves:
            curves(request);
            break;
        default:
            takeCamera(request);
            break;
    }
}

void RibCurveGatherer::instance(const RibRequest& request) {
    if (request.arguments.empty()) return;
    const auto found = objects_.find(handleOf(request.arguments[0]));
    // An object instanced inside its own definition is passed over, because the loop below must
    // not append to the set of points it is reading.
    if (found == objects_.end() || (!defining_.empty() && found->first == defining_.back())) return;
    const StrandSet& object = found->second;
    if (pointsKept_ + object.pointCount() > maxPoints_) {
        problem("more than " + std::to_string(maxPoints_) + " points, giving up");
        // Lowering the limit to what is already kept makes later additions fail too. Otherwise a
        // smaller object or curve could still fit and leave a picture with arbitrary gaps.
        maxPoints_ = pointsKept_;
        return;
    }
    StrandSet& out = target();
    const std::size_t before = out.points.size();
    const float widthScale = current_.transform.lengthScale();
    for (const StrandPoint& point : object.points) {
        StrandPoint placed = point;
        // p points at the placed position, so the finite tests read the coordinates that
        // transformPoint has just written.
        const float* p = placed.position;
        if (!current_.transform.transformPoint(point.position, 1, placed.position) || !std::isfinite(p[0]) ||
            !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            problem("an object instance puts a point at infinity");
            // Strand ends and smooth flags are added only after all points have passed, so cutting
            // the points back undoes the whole instance.
            out.points.resize(before);
            return;
        }
        placed.width *= widthScale;
        out.points.push_back(placed);
    }
    // firstPoint[s + 1] is where strand s ends, and the ends are shifted by the points already
    // there. With 10 points before and object ends of 4 and 9, the new ends are 14 and 19.
    for (std::size_t s = 0; s < object.strandCount(); ++s)
        out.firstPoint.push_back(static_cast<std::uint32_t>(before + object.firstPoint[s + 1]));
    out.smooth.insert(out.smooth.end(), object.smooth.begin(), object.smooth.end());
    pointsKept_ += object.pointCount();
}

// Works in two passes. The first checks the counts, the point limit and every parameter's size
// without touching the output; the second turns each curve into one point per segment end. Nothing
// is indexed in the second pass that the first has not sized.
void RibCurveGatherer::curves(const RibRequest& request) {
    const auto& a = request.arguments;
    if (a.size() < 3 || !oneString(a[0]) || !a[1].isArray || a[1].isString || !oneString(a[2])) {
        problem("a Curves request without its type, vertex counts and wrap");
        return;
    }
    const bool cubic = a[0].strings[0] == "cubic";
    const bool periodic = a[2].strings[0] == "periodic";
    if ((!cubic && a[0].strings[0] != "linear") || (!periodic && a[2].strings[0] != "nonperiodic")) {
        problem("a Curves request of type \"" + a[0].strings[0] + "\" and wrap \"" + a[2].strings[0] + "\"");
        return;
    }
    const CubicBasis& basis = current_.basis;
    const int step = basis.step;

    // Counts of every curve, and of the values each storage class calls for.
    const std::vector<float>& counts = a[1].numbers;
    std::vector<std::uint64_t> segments(counts.size());
    std::uint64_t vertices = 0, varying = 0, samples = 0;
    for (std::size_t c = 0; c < counts.size(); ++c) {
        const float n = counts[c];
        // The range is tested before the conversion to an integer, and a NaN fails it. Counts
        // arrive as floats, so a fractional one is refused as well.
        bool valid = n >= (cubic ? 4 : 2) && n <= float(1 << 28) && n == std::floor(n);
        const std::uint64_t nv = valid ? static_cast<std::uint64_t>(n) : 0;
        // The vertices must fill whole segments. With step 3 an open curve may have 4, 7 or 10
        // vertices but not 8, and a periodic one needs a multiple of 3.
        if (cubic && valid) valid = periodic ? nv % step == 0 : (nv - 4) % step == 0;
        if (!valid) {
            problem("a Curves request with a curve of " + std::to_string(n) + " vertices");
            return;
        }
        // With step 3, an open cubic of 7 vertices has (7 - 4) / 3 + 1 = 2 segments, 3 varying
        // values and 3 points. A periodic one of 6 vertices has 2 segments and 2 varying values,
        // but still 3 points, as the last repeats the first. A periodic line of 4 vertices has 4
        // segments and 5 points.
        segments[c] = !cubic ? (periodic ? nv : nv - 1) : (periodic ? nv / step : (nv - 4) / step + 1);
        vertices += nv;
        varying += cubic && periodic ? segments[c] : (cubic ? segments[c] + 1 : nv);
        samples += segments[c] + 1;
    }
    if (pointsKept_ + samples > maxPoints_) {
        problem("more than " + std::to_string(maxPoints_) + " points, giving up");
        maxPoints_ = pointsKept_;
        return;
    }

    Parameter position, homogeneous, width, constantWidth, color, opacity;
    for (std::size_t i = 3; i + 1 < a.size(); i += 2) {
        if (!oneString(a[i])) {
            problem("a Curves request whose parameter list has no name where one belongs");
            return;
        }
        // A parameter the stream carries undeclared is none of those a curve is drawn with.
        if (!a[i].declared) continue;
        const std::string& name = a[i].name;
        Parameter* parameter = name == "P"               ? &position
                               : name == "Pw"            ? &homogeneous
                               : name == "width"         ? &width
                               : name == "constantwidth" ? &constantWidth
                               : name == "Cs"            ? &color
                               : name == "Os"            ? &opacity
                                                         : nullptr;
        if (parameter == nullptr) continue;
        const Storage storage = a[i].storage;
        // Two cubic curves of 4 vertices each call for 8 vertex values, so a "P" of 3 components
        // must hold 24 numbers. An exact match here keeps every index in valueAt within its array.
        const std::uint64_t due = storage == Storage::Vertex    ? vertices
                                  : storage == Storage::Varying ? varying
                                  : storage == Storage::Uniform ? counts.size()
                                                                : 1;
        if (a[i + 1].isString || a[i + 1].numbers.size() != due * a[i].components) {
            problem("a Curves request whose \"" + name + "\" holds " + std::to_string(a[i + 1].size()) +
                    " values where " + std::to_string(due * a[i].components) + " are due");
            return;
        }
        // The parameter points into the request's own arguments, which must stay unchanged until
        // this method returns. If a name is repeated, the later value replaces the earlier.
        parameter->values = &a[i + 1].numbers;
        parameter->storage = storage;
        parameter->components = a[i].components;
    }
    // "P" wins when both are given. "Pw" is used alone and only with four components, since the
    // fourth is read as w.
    const bool hasPw = position.values == nullptr && homogeneous.values != nullptr && homogeneous.components == 4;
    if (position.values == nullptr && !hasPw) {
        problem("a Curves request without \"P\"");
        return;
    }
    if (position.values && position.components != 3) {
        problem("a Curves request whose \"P\" is not a point");
        return;
    }
    // Colours of other than the samples in force are not colours this frame can show.
    for (const Parameter* colour : {&color, &opacity})
        if (colour->values && colour->components != current_.colorSamples) {
            problem("a Curves request whose colour has " + std::to_string(colour->components) + " samples where " +
                    std::to_string(current_.colorSamples) + " are in force");
            return;
        }

    // A curve is evaluated only where its segments start and end, so two sets of weights serve all
    // samples. For bezier they are 1 0 0 0 and 0 0 0 1, which pick the outer control vertices.
    float start[4], end[4];
    basis.startWeights(start);
    basis.endWeights(end);
    StrandSet& out = target();
    // The sizes on entry are kept so that a bad point in a later curve can take back the whole
    // request, including curves already finished.
    const std::size_t before = out.points.size();
    const std::size_t strandsBefore = out.strandCount();
    const float widthScale = current_.transform.lengthScale();
    std::uint64_t firstVertex = 0, firstVarying = 0;

    // A value of the parameter at a sample: the control vertices weighted, the varying
    // value, the curve's or the request's.
    auto valueAt = [&](const Parameter& parameter, std::size_t curve, const Sample& sample, std::size_t component,
                       float otherwise) {
        // The fallback serves both a parameter that was not given and a component beyond those it
        // has.
        if (parameter.values == nullptr || component >= parameter.components) return otherwise;
        const std::vector<float>& values = *parameter.values;
        const std::size_t size = parameter.components;
        const Storage storage = parameter.storage;
        if (storage == Storage::Vertex) {
            float sum = 0;
            for (int k = 0; k < sample.vertices; ++k)
                sum += sample.weight[k] * values[sample.vertex[k] * size + component];
            return sum;
        }
        if (storage == Storage::Varying) return values[sample.varying * size + component];
        if (storage == Storage::Uniform) return values[curve * size + component];
        return values[component];
    };

    for (std::size_t c = 0; c < counts.size(); ++c) {
        const std::uint64_t nv = static_cast<std::uint64_t>(counts[c]);
        const std::uint64_t curveVarying = cubic && periodic ? segments[c] : (cubic ? segments[c] + 1 : nv);
        // The loop includes k == segments[c], since a curve has one more point than it has
        // segments.
        for (std::uint64_t k = 0; k <= segments[c]; ++k) {
            Sample sample{};
            if (!cubic) {
                sample.vertices = 1;
                // The remainder matters only for a periodic line, whose last sample, k = nv,
                // returns to the first vertex. An open line stops at nv - 1.
                sample.vertex[0] = firstVertex + k % nv;
                sample.weight[0] = 1;
                sample.varying = firstVarying + k % nv;
            } else {
                // The start of segment k, or the end of the last one.
                const bool last = k == segments[c];
                const std::uint64_t segment = last ? k - 1 : k;
                sample.vertices = 4;
                for (int v = 0; v < 4; ++v) {
                    // For an open bezier of 7 vertices, k = 2 is the last sample: it uses segment
                    // 1, vertices 3 to 6, with the end weights. In a periodic curve of 6, segment
                    // 1 uses vertices 3, 4, 5 and, by the remainder, 0.
                    sample.vertex[v] = firstVertex + (segment * step + v) % nv;
                    sample.weight[v] = last ? end[v] : start[v];
                }
                // A periodic curve has as many varying values as segments, so its closing sample
                // wraps to the first. An open one has a value for each sample, and the remainder
                // changes nothing.
                sample.varying = firstVarying + k % curveVarying;
            }
            float p[3], w = 1;
            if (hasPw) {
                for (int i = 0; i < 3; ++i) p[i] = valueAt(homogeneous, c, sample, i, 0);
                w = valueAt(homogeneous, c, sample, 3, 1);
            } else {
                for (int i = 0; i < 3; ++i) p[i] = valueAt(position, c, sample, i, 0);
            }
            StrandPoint point;
            const float* world = point.position;
            if (!current_.transform.transformPoint(p, w, point.position) || !std::isfinite(world[0]) ||
                !std::isfinite(world[1]) || !std::isfinite(world[2])) {
                problem("a Curves request with a point that is not finite");
                out.dropFrom(before, strandsBefore);
                return;
            }
            // "width" comes before "constantwidth", and 1 serves when neither is given. Widths are
            // in the curve's own space, so they grow by the transformation's mean length scale.
            const float constant = valueAt(constantWidth, c, sample, 0, 1.0f);
            point.width = valueAt(width, c, sample, 0, constant) * widthScale;
            float colours[3], opacities[3];
            // One buffer serves both parameters in turn, so the colour must be converted before
            // the opacity's samples overwrite it. A parameter that is missing skips its
            // conversion, and the loop below fills in the current attribute, which is already in
            // RGB.
            if (color.values || opacity.values) {
                float samples[kMaxColorSamples];
                for (std::size_t i = 0; i < current_.colorSamples; ++i) samples[i] = valueAt(color, c, sample, i, 0);
                if (color.values) toRgb(samples, colours);
                for (std::size_t i = 0; i < current_.colorSamples; ++i) samples[i] = valueAt(opacity, c, sample, i, 0);
                if (opacity.values) toRgb(samples, opacities);
            }
            for (int i = 0; i < 3; ++i) {
                if (!color.values) colours[i] = current_.color[i];
                if (!opacity.values) opacities[i] = current_.opacity[i];
                point.color[i] = colours[i];
            }
            // A grey opacity is kept as it is: a third of three times it may round away.
            const bool grey = opacities[0] == opacities[1] && opacities[1] == opacities[2];
            point.opacity = grey ? opacities[0] : (opacities[0] + opacities[1] + opacities[2]) / 3;
            out.points.push_back(point);
        }
        out.endStrand(cubic);
        // The values of all curves lie end to end in each array, so both offsets move on by what
        // this curve used, in the same amounts as the totals counted above.
        firstVertex += nv;
        firstVarying += curveVarying;
    }
    // The points are counted only once the whole request has succeeded, so one that was dropped
    // takes nothing from the limit.
    pointsKept_ += samples;
}

}  // namespace hairview
