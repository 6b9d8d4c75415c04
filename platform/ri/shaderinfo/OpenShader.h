// The records handed out for the open shader: one per parameter, and one per element of
// an array once somebody asks for it, each pointing into the shader's own storage.
// Looking a parameter up by name or by record takes the same time however many the
// shader declares: the name index is built once, when the shader is opened.
#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ShaderDeclaration.h"
#include "slo.h"

namespace slo {

class OpenShader {
  public:
    explicit OpenShader(ShaderDeclaration declaration);

    const char* name() const { return shader_.name.c_str(); }
    SloType type() const { return shader_.type; }
    int argumentCount() const { return static_cast<int>(args_.size()); }

    // Null unless 1 <= id <= argumentCount().
    SloArg* argumentById(int id);
    // Null when the shader declares no parameter of that name.
    SloArg* argumentByName(const char* name);
    // Element `index` of an array parameter whose record this shader handed out; null
    // for any other record or an index outside the array.
    SloArg* element(const SloArg* arrayArg, int index);

  private:
    SloArg recordFor(size_t parameter, int element) const;

    const ShaderDeclaration shader_;
    std::vector<SloArg> args_;
    std::vector<std::vector<const char*>> stringPointers_;
    // Made the first time an array is asked for an element, so that a long array costs
    // nothing until somebody walks it.
    std::vector<std::unique_ptr<std::vector<SloArg>>> elements_;
    // Views of the names in shader_, which never moves once built.
    std::unordered_map<std::string_view, size_t> byName_;
};

}  // namespace slo
