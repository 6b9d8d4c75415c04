// What the parameters of a stream are: the standard predeclared variables, the
// declarations renderers make before reading a scene, what RiDeclare added, and inline
// declarations. The one place that answers "given this token on this primitive, what
// type and class is it and how many values follow", for the writer and for anything
// that reads RIB.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ClassCounts.h"
#include "ParameterDeclaration.h"

namespace ri {

struct ResolvedParameter {
    ParameterDeclaration declaration;
    // Numbers or strings that follow the token, over the whole primitive.
    std::uint64_t valueCount = 0;
    ValueStorage storage = ValueStorage::Float;
};

// Where a parameter list stands: renderers declare some names for one request and
// category only ("Option" "limits" "bucketsize", "Hider" "jitter"). Requests whose
// declarations hold for every category leave it empty.
struct ParameterScope {
    std::string_view request;
    std::string_view category;
};

class DeclarationTable {
  public:
    // Declares (or redeclares) a name with "[class] type['[' n ']']". A declaration
    // made here comes before the standard ones of the same name.
    bool declare(std::string_view name, std::string_view typeDeclaration, std::string* why);

    // The declaration a token stands for: its own inline one, that of its name as
    // declared, the renderers' declaration for the scope, or the predeclared one.
    std::optional<ParameterDeclaration> lookup(std::string_view token, std::string* why,
                                               const ParameterScope& scope = {}) const;

    // The declaration of a token and the number of values it carries on a primitive
    // with these class counts, or why that cannot be known.
    std::optional<ResolvedParameter> resolve(std::string_view token, const ClassCounts& counts, int colorSamples,
                                             std::string* why, const ParameterScope& scope = {}) const;

  private:
    std::map<std::string, ParameterDeclaration, std::less<>> declared_;
};

}  // namespace ri
