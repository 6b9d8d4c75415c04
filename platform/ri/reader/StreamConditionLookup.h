// What the references of a condition stand for in the stream being written:
// $Option:category:name the option set, $Attribute:category:name the attribute in
// force, and a bare $NAME the user option NAME, else the environment variable NAME, as
// for variable substitution. A value of more than one element cannot be compared.
#pragma once

#include "ConditionExpression.h"

namespace ri::reader {

class StreamConditionLookup : public ConditionLookup {
  public:
    std::optional<ConditionValue> find(std::string_view name) const override;
};

}  // namespace ri::reader
