// The renderer host's RIB-generator base class, as a generator library sees it. The
// host creates one generator per use through the library's plain exports and calls it
// while it writes the RIB of a node.
#pragma once

#include "ritypes.h"

class RIBGenContext;

class RIBGen {
  public:
    // The host's own pointer comes first in every operation but GenerateRib; no
    // generator reads it.
    virtual int ApplyArguments(void* host, int count, RtToken names[], RtPointer values[]) = 0;  // 0
    virtual int Query(void* host) {                                                              // 1
        (void)host;
        return 0;
    }
    virtual void Notify(void* host, void* data) = 0;  // 2
    // 1 when RIB was generated, 0 when there was nothing to do, -1 on failure.
    virtual int GenerateRib(RIBGenContext* context) = 0;  // 3
    virtual ~RIBGen() = default;                          // 4
    virtual int InterfaceVersion() { return 1030; }       // 5
};

// Plain names under which a generator library hands out and takes back its generators.
using RIBGenCreateFunction = RIBGen* (*)();
using RIBGenDestroyFunction = void (*)(RIBGen*);
constexpr const char* kRIBGenCreateName = "RIBGenCreate";
constexpr const char* kRIBGenDestroyName = "RIBGenDestroy";
