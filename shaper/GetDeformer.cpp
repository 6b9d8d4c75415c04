/*
 * Gives a host its way in: a new hair deformer per call.
 */
#include "os/Platform.h"
#include "shaper/ZoHairDeformer.h"

HAIR_EXPORT zo::IDeformer* getDeformer() { return new ZoHairDeformer; }
