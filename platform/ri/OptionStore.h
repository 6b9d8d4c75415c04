// The options a stream has set, kept so that the process can ask for them by name
// ("category:token", "Format", "Frame") while the stream is open.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ParameterTypes.h"
#include "ritypes.h"

namespace ri {

struct OptionValue {
    ParameterType type = ParameterType::Float;
    // Exactly one of these holds the values, as the type's storage says.
    std::vector<RtFloat> floats;
    std::vector<RtInt> integers;
    std::vector<std::string> strings;
};

struct FormatSetting {
    RtInt xResolution = 0;
    RtInt yResolution = 0;
    RtFloat pixelAspectRatio = 1.0f;
};

class OptionStore {
  public:
    void set(const std::string& name, OptionValue value) { options_[name] = std::move(value); }
    const OptionValue* find(const std::string& name) const {
        const auto found = options_.find(name);
        return found == options_.end() ? nullptr : &found->second;
    }

    std::optional<FormatSetting> format;
    // The number of the innermost open frame.
    std::optional<RtInt> frame;

  private:
    std::map<std::string, OptionValue> options_;
};

// The options of the stream that is open in this process, or null between streams.
const OptionStore* currentOptions();

}  // namespace ri
