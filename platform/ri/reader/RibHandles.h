// What a file calls its lights and objects (a number or a name) and the handles the
// stream being written gave them. One map serves a read and everything read inside
// it, as a light made in a file may be switched on by an archive it reads.
#pragma once

#include <string>
#include <unordered_map>

#include "ritypes.h"

namespace ri::reader {

class RibHandles {
  public:
    // Ids as RIB writes them, so that light 1 and light "1" are two lights and
    // messages can name them.
    static std::string numberId(RtInt number) { return std::to_string(number); }
    static std::string nameId(const char* name) { return std::string("\"") + name + "\""; }

    void light(const std::string& id, RtLightHandle handle) { lights_[id] = handle; }
    void object(const std::string& id, RtObjectHandle handle) { objects_[id] = handle; }
    // Null when the file made no light or object of this id.
    RtLightHandle light(const std::string& id) const { return find(lights_, id); }
    RtObjectHandle object(const std::string& id) const { return find(objects_, id); }

  private:
    static void* find(const std::unordered_map<std::string, void*>& map, const std::string& id) {
        const auto found = map.find(id);
        return found == map.end() ? nullptr : found->second;
    }

    std::unordered_map<std::string, void*> lights_;
    std::unordered_map<std::string, void*> objects_;
};

// The handles of the read in progress on this thread.
RibHandles& currentHandles();

}  // namespace ri::reader
