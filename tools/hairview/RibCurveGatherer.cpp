#include "RibCurveGatherer.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace hairview {

namespace {

bool oneString(const RibValue& value) { return value.isString && value.strings.size() == 1; }

bool numbers(const RibValue& value, std::size_t count) { return !value.isString && value.numbers.size() == count; }

// Components of a declared type: "float", "color", "point", "hpoint", with an optional
// array size ("float[2]"); 0 for a type whose values are not numbers.
int componentsOf(const std::string& type) {
    std::string base = type;
    int count = 1;
    const std::size_t bracket = type.find('[');
    if (bracket != std::string::npos) {
        base = type.substr(0, bracket);
        count = std::atoi(type.c_str() + bracket + 1);
        if (count <= 0 || count > 1 << 16) return 0;
    }
    int size = 0;
    if (base == "float" || base == "int" || base == "integer") size = 1;
    if (base == "color" || base == "point" || base == "normal" || base == "vector") size = 3;
    if (base == "hpoint") size = 4;
    if (base == "matrix") size = 16;
    return size * count;
}

// The storage class a declaration names; false for a word that names none.
template <typename Storage>
bool storageOf(const std::string& word, Storage& storage) {
    if (word == "constant")
        storage = Storage::Constant;
    else if (word == "uniform")
        storage = Storage::Uniform;
    else if (word == "varying" || word == "facevarying")
        storage = Storage::Varying;
    else if (word == "vertex" || word == "facevertex")
        storage = Storage::Vertex;
    else
        return false;
    return true;
}

// Where a sample of a curve lies among the curve's values: up to four control vertices
// with their weights, and its varying value.
struct Sample {
    std::uint64_t vertex[4];
    float weight[4];
    int vertices;
    std::uint64_t varying;
};

}  // namespace

void RibCurveGatherer::problem(const std::string& what) {
    if (problemCount_++ == 0) firstProblem_ = what;
}

void RibCurveGatherer::begin(bool transformOnly) { saved_.push_back({current_, transformOnly}); }

void RibCurveGatherer::end(bool transformOnly) {
    // An end without its begin is the writer's problem to report; here it changes nothing.
    if (saved_.empty()) return;
    if (transformOnly)
        current_.transform = saved_.back().attributes.transform;
    else
        current_ = saved_.back().attributes;
    saved_.pop_back();
}

void RibCurveGatherer::concat(const Matrix& matrix) { current_.transform = matrix.then(current_.transform); }

bool RibCurveGatherer::takeTransform(const RibRequest& request) {
    const std::string& name = request.name;
    const auto& a = request.arguments;
    if (name == "Identity") {
        current_.transform = Matrix();
    } else if ((name == "Transform" || name == "ConcatTransform") && a.size() == 1 && numbers(a[0], 16)) {
        const Matrix matrix = Matrix::fromValues(a[0].numbers.data());
        if (name == "Transform")
            current_.transform = matrix;
        else
            concat(matrix);
    } else if (name == "Translate" && a.size() == 3 && numbers(a[0], 1) && numbers(a[1], 1) && numbers(a[2], 1)) {
        concat(Matrix::translation(a[0].numbers[0], a[1].numbers[0], a[2].numbers[0]));
    } else if (name == "Scale" && a.size() == 3 && numbers(a[0], 1) && numbers(a[1], 1) && numbers(a[2], 1)) {
        concat(Matrix::scaling(a[0].numbers[0], a[1].numbers[0], a[2].numbers[0]));
    } else if (name == "Rotate" && a.size() == 4 && numbers(a[0], 1) && numbers(a[1], 1) && numbers(a[2], 1) &&
               numbers(a[3], 1)) {
        concat(Matrix::rotation(a[0].numbers[0], a[1].numbers[0], a[2].numbers[0], a[3].numbers[0]));
    } else if ((name == "CoordinateSystem" || name == "ScopedCoordinateSystem") && !a.empty() && oneString(a[0])) {
        coordinateSystems_[a[0].strings[0]] = current_.transform;
    } else if (name == "CoordSysTransform" && !a.empty() && oneString(a[0])) {
        const auto found = coordinateSystems_.find(a[0].strings[0]);
        // "world" and "object" are the renderer's own; world space is where the picture is.
        if (found != coordinateSystems_.end())
            current_.transform = found->second;
        else if (a[0].strings[0] == "world")
            current_.transform = Matrix();
    } else {
        return false;
    }
    return true;
}

void RibCurveGatherer::basis(const RibRequest& request) {
    const auto& a = request.arguments;
    if (a.size() < 2 || !numbers(a[1], 1)) return;
    CubicBasis basis;
    if (oneString(a[0])) {
        if (!namedBasis(a[0].strings[0], basis)) return;
    } else if (numbers(a[0], 16)) {
        for (int i = 0; i < 16; ++i) basis.m[i / 4][i % 4] = a[0].numbers[i];
    } else {
        return;
    }
    basis.step = static_cast<int>(a[1].numbers[0]);
    if (basis.step >= 1) current_.basis = basis;
}

void RibCurveGatherer::declare(const RibRequest& request) {
    const auto& a = request.arguments;
    if (a.size() != 2 || !oneString(a[0]) || !oneString(a[1])) return;
    std::string name;
    Declaration declaration;
    if (lookUp(a[1].strings[0] + " " + a[0].strings[0], name, declaration)) declarations_[name] = declaration;
}

bool RibCurveGatherer::lookUp(const std::string& token, std::string& name, Declaration& declaration) const {
    std::istringstream words(token);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    if (parts.empty()) return false;
    name = parts.back();
    if (parts.size() == 1) {
        const auto found = declarations_.find(name);
        if (found != declarations_.end()) {
            declaration = found->second;
            return true;
        }
        if (name == "P")
            declaration = {Storage::Vertex, 3};
        else if (name == "Pw")
            declaration = {Storage::Vertex, 4};
        else if (name == "width")
            declaration = {Storage::Varying, 1};
        else if (name == "constantwidth")
            declaration = {Storage::Constant, 1};
        else if (name == "Cs" || name == "Os")
            declaration = {Storage::Varying, 3};
        else
            return false;
        return true;
    }
    std::size_t type = 0;
    declaration.storage = Storage::Uniform;
    if (storageOf(parts[0], declaration.storage)) ++type;
    if (type + 2 != parts.size()) return false;
    declaration.components = componentsOf(parts[type]);
    return declaration.components > 0;
}

std::string RibCurveGatherer::handleOf(const RibValue& value) {
    if (value.isString) return value.strings.empty() ? std::string() : "\"" + value.strings[0];
    if (value.numbers.empty()) return std::string();
    std::ostringstream text;
    text << value.numbers[0];
    return text.str();
}

void RibCurveGatherer::take(const RibRequest& request) {
    const std::string& name = request.name;
    if (name == "MotionBegin") {
        ++motionDepth_;
        motionTaken_ = false;
        return;
    }
    if (name == "MotionEnd") {
        if (motionDepth_ > 0) --motionDepth_;
        return;
    }
    // A motion block holds one request at several times; the picture shows the first.
    if (motionDepth_ > 0) {
        if (motionTaken_) return;
        motionTaken_ = true;
    }
    if (name == "AttributeBegin" || name == "WorldBegin" || name == "FrameBegin") {
        begin(false);
        // World space is where curves are placed; what the camera does is not the picture's.
        if (name == "WorldBegin") current_.transform = Matrix();
    } else if (name == "AttributeEnd" || name == "WorldEnd" || name == "FrameEnd") {
        end(false);
    } else if (name == "TransformBegin") {
        begin(true);
    } else if (name == "TransformEnd") {
        end(true);
    } else if (takeTransform(request)) {
    } else if ((name == "Color" || name == "Opacity") && !request.arguments.empty()) {
        // Written either as one array or as three numbers.
        std::vector<float> values;
        for (const RibValue& value : request.arguments)
            if (!value.isString) values.insert(values.end(), value.numbers.begin(), value.numbers.end());
        if (values.size() == 3) {
            float* target = name == "Color" ? current_.color : current_.opacity;
            for (int c = 0; c < 3; ++c) target[c] = values[c];
        }
    } else if (name == "Basis") {
        basis(request);
    } else if (name == "Declare") {
        declare(request);
    } else if (name == "ObjectBegin") {
        begin(false);
        current_.transform = Matrix();
        defining_.push_back(request.arguments.empty() ? std::string() : handleOf(request.arguments[0]));
        objects_[defining_.back()] = StrandSet();
    } else if (name == "ObjectEnd") {
        if (!defining_.empty()) {
            defining_.pop_back();
            end(false);
        }
    } else if (name == "ObjectInstance") {
        instance(request);
    } else if (name == "Curves") {
        curves(request);
    }
}

void RibCurveGatherer::instance(const RibRequest& request) {
    if (request.arguments.empty()) return;
    const auto found = objects_.find(handleOf(request.arguments[0]));
    if (found == objects_.end() || (!defining_.empty() && found->first == defining_.back())) return;
    const StrandSet& object = found->second;
    if (pointsKept_ + object.pointCount() > maxPoints_) {
        problem("more than " + std::to_string(maxPoints_) + " points, giving up");
        maxPoints_ = pointsKept_;
        return;
    }
    StrandSet& out = target();
    const std::size_t before = out.width.size();
    const float widthScale = current_.transform.lengthScale();
    for (std::size_t i = 0; i < object.width.size(); ++i) {
        float p[3];
        if (!current_.transform.transformPoint(&object.points[3 * i], 1, p) || !std::isfinite(p[0]) ||
            !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            problem("an object instance puts a point at infinity");
            out.points.resize(3 * before);
            return;
        }
        out.points.insert(out.points.end(), p, p + 3);
    }
    for (float w : object.width) out.width.push_back(w * widthScale);
    out.color.insert(out.color.end(), object.color.begin(), object.color.end());
    out.opacity.insert(out.opacity.end(), object.opacity.begin(), object.opacity.end());
    for (std::size_t s = 0; s < object.strandCount(); ++s) out.firstPoint.push_back(before + object.firstPoint[s + 1]);
    out.smooth.insert(out.smooth.end(), object.smooth.begin(), object.smooth.end());
    pointsKept_ += object.pointCount();
}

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
        bool valid = n >= (cubic ? 4 : 2) && n <= float(1 << 28) && n == std::floor(n);
        const std::uint64_t nv = valid ? static_cast<std::uint64_t>(n) : 0;
        if (cubic && valid) valid = periodic ? nv % step == 0 : (nv - 4) % step == 0;
        if (!valid) {
            problem("a Curves request with a curve of " + std::to_string(n) + " vertices");
            return;
        }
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

    struct Parameter {
        const std::vector<float>* values = nullptr;
        Declaration declaration;
    };
    Parameter position, homogeneous, width, constantWidth, color, opacity;
    for (std::size_t i = 3; i + 1 < a.size(); i += 2) {
        if (!oneString(a[i])) {
            problem("a Curves request whose parameter list has no name where one belongs");
            return;
        }
        std::string name;
        Declaration declaration;
        if (!lookUp(a[i].strings[0], name, declaration)) continue;
        Parameter* parameter = name == "P"               ? &position
                               : name == "Pw"            ? &homogeneous
                               : name == "width"         ? &width
                               : name == "constantwidth" ? &constantWidth
                               : name == "Cs"            ? &color
                               : name == "Os"            ? &opacity
                                                         : nullptr;
        if (parameter == nullptr) continue;
        const Storage storage = declaration.storage;
        const std::uint64_t due = storage == Storage::Vertex    ? vertices
                                  : storage == Storage::Varying ? varying
                                  : storage == Storage::Uniform ? counts.size()
                                                                : 1;
        if (a[i + 1].isString || a[i + 1].numbers.size() != due * declaration.components) {
            problem("a Curves request whose \"" + name + "\" holds " + std::to_string(a[i + 1].size()) +
                    " values where " + std::to_string(due * declaration.components) + " are due");
            return;
        }
        parameter->values = &a[i + 1].numbers;
        parameter->declaration = declaration;
    }
    const bool hasPw =
        position.values == nullptr && homogeneous.values != nullptr && homogeneous.declaration.components == 4;
    if (position.values == nullptr && !hasPw) {
        problem("a Curves request without \"P\"");
        return;
    }
    if (position.values && position.declaration.components != 3) {
        problem("a Curves request whose \"P\" is not a point");
        return;
    }

    float start[4], end[4];
    basis.startWeights(start);
    basis.endWeights(end);
    StrandSet& out = target();
    const std::size_t before = out.width.size();
    const std::size_t strandsBefore = out.firstPoint.size();
    const float widthScale = current_.transform.lengthScale();
    std::uint64_t firstVertex = 0, firstVarying = 0;

    // A value of the parameter at a sample: the control vertices weighted, the varying
    // value, the curve's or the request's.
    auto valueAt = [&](const Parameter& parameter, std::size_t curve, const Sample& sample, int component,
                       float otherwise) {
        if (parameter.values == nullptr || component >= parameter.declaration.components) return otherwise;
        const std::vector<float>& values = *parameter.values;
        const int size = parameter.declaration.components;
        const Storage storage = parameter.declaration.storage;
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
        for (std::uint64_t k = 0; k <= segments[c]; ++k) {
            Sample sample{};
            if (!cubic) {
                sample.vertices = 1;
                sample.vertex[0] = firstVertex + k % nv;
                sample.weight[0] = 1;
                sample.varying = firstVarying + k % nv;
            } else {
                // The start of segment k, or the end of the last one.
                const bool last = k == segments[c];
                const std::uint64_t segment = last ? k - 1 : k;
                sample.vertices = 4;
                for (int v = 0; v < 4; ++v) {
                    sample.vertex[v] = firstVertex + (segment * step + v) % nv;
                    sample.weight[v] = last ? end[v] : start[v];
                }
                sample.varying = firstVarying + k % curveVarying;
            }
            float p[3], w = 1;
            if (hasPw) {
                for (int i = 0; i < 3; ++i) p[i] = valueAt(homogeneous, c, sample, i, 0);
                w = valueAt(homogeneous, c, sample, 3, 1);
            } else {
                for (int i = 0; i < 3; ++i) p[i] = valueAt(position, c, sample, i, 0);
            }
            float world[3];
            if (!current_.transform.transformPoint(p, w, world) || !std::isfinite(world[0]) ||
                !std::isfinite(world[1]) || !std::isfinite(world[2])) {
                problem("a Curves request with a point that is not finite");
                out.points.resize(3 * before), out.width.resize(before);
                out.color.resize(3 * before), out.opacity.resize(before);
                out.firstPoint.resize(strandsBefore), out.smooth.resize(strandsBefore - 1);
                return;
            }
            out.points.insert(out.points.end(), world, world + 3);
            const float constant = valueAt(constantWidth, c, sample, 0, 1.0f);
            out.width.push_back(valueAt(width, c, sample, 0, constant) * widthScale);
            float opacities[3];
            for (int i = 0; i < 3; ++i) {
                out.color.push_back(valueAt(color, c, sample, i, current_.color[i]));
                opacities[i] = valueAt(opacity, c, sample, i, current_.opacity[i]);
            }
            // A grey opacity is kept as it is: a third of three times it may round away.
            const bool grey = opacities[0] == opacities[1] && opacities[1] == opacities[2];
            out.opacity.push_back(grey ? opacities[0] : (opacities[0] + opacities[1] + opacities[2]) / 3);
        }
        out.endStrand(cubic);
        firstVertex += nv;
        firstVarying += curveVarying;
    }
    pointsKept_ += samples;
}

}  // namespace hairview
