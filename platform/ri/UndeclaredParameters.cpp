/*
 * Keeps one list in force per thread. Each scope remembers the list before it and puts that back,
 * so scopes must end in reverse order and a list must outlive its scope.
 */
#include "UndeclaredParameters.h"

namespace ri {

namespace {
thread_local const std::vector<UndeclaredParameter>* current = nullptr;
}

UndeclaredParameterScope::UndeclaredParameterScope(const std::vector<UndeclaredParameter>& parameters)
    : outer_(current) {
    current = &parameters;
}

UndeclaredParameterScope::~UndeclaredParameterScope() { current = outer_; }

const UndeclaredParameter* findUndeclared(const char* token) {
    if (!current) return nullptr;
    for (const UndeclaredParameter& parameter : *current)
        if (parameter.token == token) return &parameter;
    return nullptr;
}

}  // namespace ri
