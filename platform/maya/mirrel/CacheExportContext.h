// The cache plug-in's export context: output settings by key, set by whoever exports
// and read back after the export. One per loaded plug-in; it belongs to the plug-in.
#pragma once

#include <map>
#include <string>

#include "mirrel/ExportContext.h"

namespace mirrel_maya {

class CacheExportContext final : public ExportContext {
  public:
    const char* GetName() override { return name.c_str(); }
    void Clear() override { values.clear(); }
    bool HasValue(const char* key) override { return key != nullptr && values.count(key) != 0; }
    // Null for a key that was never set.
    const char* GetValue(const char* key) override;
    void SetValue(const char* key, const char* value) override;

    // The text of a key, empty when unset.
    std::string valueOf(const char* key) const;

    std::string name;

  private:
    std::map<std::string, std::string> values;
};

// The plug-in's one context.
CacheExportContext& exportContext();

}  // namespace mirrel_maya
