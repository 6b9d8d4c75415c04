// The exports of mirrelRibGen.
#include "MirrelRibGen.h"
#include "os/Platform.h"

HAIR_EXPORT RIBGen* RIBGenCreate() { return new MirrelRibGen(); }

HAIR_EXPORT void RIBGenDestroy(RIBGen* generator) { delete generator; }
