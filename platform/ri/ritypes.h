// The RenderMan Interface types, with the widths every library of the system agrees
// on: RtInt and RtFloat 32 bits, RtBoolean 16 bits, matrices 4x4 floats row-major.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef short RtBoolean;
typedef int RtInt;
typedef float RtFloat;
typedef char* RtToken;
typedef char* RtString;
typedef void* RtPointer;
typedef void RtVoid;
typedef RtFloat RtColor[3];
typedef RtFloat RtPoint[3];
typedef RtFloat RtVector[3];
typedef RtFloat RtNormal[3];
typedef RtFloat RtHpoint[4];
typedef RtFloat RtMatrix[4][4];
typedef RtFloat RtBasis[4][4];
typedef RtFloat RtBound[6];
typedef void* RtLightHandle;
typedef void* RtObjectHandle;
typedef void* RtContextHandle;
typedef void* RtArchiveHandle;
typedef RtFloat (*RtFilterFunc)(RtFloat x, RtFloat y, RtFloat xwidth, RtFloat ywidth);
typedef RtVoid (*RtProcSubdivFunc)(RtPointer data, RtFloat detail);
typedef RtVoid (*RtProcFreeFunc)(RtPointer data);

/* The kind of value an RxOption query leaves in its result buffer. */
typedef enum {
    RxInfoFloat,
    RxInfoInteger,
    RxInfoStringV,
    RxInfoColor,
    RxInfoNormal,
    RxInfoVector,
    RxInfoPoint,
    RxInfoHPoint,
    RxInfoMPoint,
    RxInfoMatrix
} RxInfoType_t;

#define RI_FALSE 0
#define RI_TRUE 1
#define RI_NULL ((RtToken)0)
#define RI_INFINITY 1.0e38f
#define RI_EPSILON 1.0e-10f

#ifdef __cplusplus
}
#endif
