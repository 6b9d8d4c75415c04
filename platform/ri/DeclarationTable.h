// What the parameters of a stream are: the standard predeclared variables, what
// RiDeclare added, and inline declarations. The one place that answers "given this
// token on this primitive, what type and class is it and how many values follow",
// for the writer and for anything that reads RIB.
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

class DeclarationTable {
  public:
    // Starts with the standard predeclared variables.
    DeclarationTable();

    // Declares (or redeclares) a name with "[class] type['[' n ']']".
    bool declare(std::string_view name, std::string_view typeDeclaration, std::string* why);

    // The declaration a token stands for: its own inline one, or that of its name.
    std::optional<ParameterDeclaration> lookup(std::string_view token, std::string* why) const;

    // The declaration of a token and the number of values it carries on a primitive
    // with these class counts, or why that cannot be known.
    std::optional<ResolvedParameter> resolve(std::string_view token, const ClassCounts& counts, int colorSamples,
                                             std::string* why) const;

  private:
    std::map<std::string, ParameterDeclaration, std::less<>> declared_;
};

}  // namespace ri
