/*
 * Keeps settings in a map behind one shared context. GetValue points into that map, so its result
 * lasts until the key is set again or the values are cleared; valueOf returns a copy.
 */
#include "CacheExportContext.h"

namespace mirrel_maya {

const char* CacheExportContext::GetValue(const char* key) {
    if (key == nullptr) return nullptr;
    auto found = values.find(key);
    return found != values.end() ? found->second.c_str() : nullptr;
}

void CacheExportContext::SetValue(const char* key, const char* value) {
    if (key == nullptr) return;
    // A null value is stored as empty text, so HasValue still reports the key as set.
    values[key] = value != nullptr ? value : "";
}

std::string CacheExportContext::valueOf(const char* key) const {
    auto found = values.find(key);
    return found != values.end() ? found->second : std::string();
}

CacheExportContext& exportContext() {
    static CacheExportContext context;
    return context;
}

}  // namespace mirrel_maya
