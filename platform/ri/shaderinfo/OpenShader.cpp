#include "OpenShader.h"

#include <functional>

namespace slo {

OpenShader::OpenShader(ShaderDeclaration declaration) : shader_(std::move(declaration)) {
    const size_t count = shader_.parameters.size();
    args_.resize(count);
    stringPointers_.resize(count);
    elements_.resize(count);
    byName_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const ShaderParameter& parameter = shader_.parameters[i];
        for (const std::string& text : parameter.stringDefaults) stringPointers_[i].push_back(text.c_str());
        args_[i] = recordFor(i, 0);
        args_[i].isArray = parameter.isArray ? 1 : 0;
        args_[i].arrayLength = parameter.isArray ? parameter.arrayLength : 0;
        // The reader refuses a name declared twice, so each name has one record.
        byName_.emplace(parameter.name, i);
    }
}

SloArg* OpenShader::argumentById(int id) {
    if (id < 1 || id > argumentCount()) return nullptr;
    return &args_[static_cast<size_t>(id - 1)];
}

SloArg* OpenShader::argumentByName(const char* name) {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : &args_[found->second];
}

SloArg* OpenShader::element(const SloArg* arrayArg, int index) {
    // Only a pointer into args_ is one of ours; std::less orders any two pointers.
    const std::less<const SloArg*> before;
    if (args_.empty() || before(arrayArg, args_.data()) || !before(arrayArg, args_.data() + args_.size()))
        return nullptr;
    const size_t i = static_cast<size_t>(arrayArg - args_.data());
    const ShaderParameter& parameter = shader_.parameters[i];
    if (!parameter.isArray || index < 0 || index >= parameter.arrayLength) return nullptr;
    if (!elements_[i]) {
        auto records = std::make_unique<std::vector<SloArg>>();
        records->reserve(static_cast<size_t>(parameter.arrayLength));
        for (int e = 0; e < parameter.arrayLength; ++e) records->push_back(recordFor(i, e));
        elements_[i] = std::move(records);
    }
    return &(*elements_[i])[static_cast<size_t>(index)];
}

// The record of one element (element 0 for a scalar, and for an array of no elements,
// whose one value of zeros or "" slo.h promises), its defaults pointing into the
// parameter's storage.
SloArg OpenShader::recordFor(size_t i, int element) const {
    const ShaderParameter& parameter = shader_.parameters[i];
    const size_t e = static_cast<size_t>(element);
    const int components = componentCountOf(parameter.type);
    SloArg arg{};
    arg.name = parameter.name.c_str();
    arg.type = parameter.type;
    arg.storage = parameter.storage;
    arg.detail = parameter.detail;
    arg.componentCount = components;
    arg.defaultIsValid = parameter.defaultIsValid ? 1 : 0;
    arg.space = e < parameter.spaces.size() ? parameter.spaces[e].c_str() : "";
    if (parameter.type == SLO_TYPE_STRING)
        arg.stringDefaults = &stringPointers_[i][e];
    else
        arg.floatDefaults = &parameter.floatDefaults[e * static_cast<size_t>(components)];
    return arg;
}

}  // namespace slo
