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
typedef RtVoid (*RtErrorHandler)(RtInt code, RtInt severity, char* message);

/* What went wrong, as an error handler is told. */
#define RIE_NOERROR ((RtInt)0)
#define RIE_NOMEM ((RtInt)1)         /* out of memory */
#define RIE_SYSTEM ((RtInt)2)        /* an operating-system call failed */
#define RIE_NOFILE ((RtInt)3)        /* a file cannot be opened */
#define RIE_BADFILE ((RtInt)4)       /* a file is not in the expected format */
#define RIE_VERSION ((RtInt)5)       /* a file of an unknown version */
#define RIE_DISKFULL ((RtInt)6)      /* no space left to write */
#define RIE_INCAPABLE ((RtInt)11)    /* an optional feature not offered */
#define RIE_UNIMPLEMENT ((RtInt)12)  /* a feature not implemented */
#define RIE_LIMIT ((RtInt)13)        /* a limit of the implementation */
#define RIE_BUG ((RtInt)14)          /* a fault of the library itself */
#define RIE_NOTSTARTED ((RtInt)23)   /* no RiBegin */
#define RIE_NESTING ((RtInt)24)      /* begin and end do not match */
#define RIE_NOTOPTIONS ((RtInt)25)   /* an option where options cannot be set */
#define RIE_NOTATTRIBS ((RtInt)26)   /* an attribute where attributes cannot be set */
#define RIE_NOTPRIMS ((RtInt)27)     /* a primitive where primitives cannot be */
#define RIE_ILLSTATE ((RtInt)28)     /* any other request out of place */
#define RIE_BADMOTION ((RtInt)29)    /* a malformed motion block */
#define RIE_BADSOLID ((RtInt)30)     /* a malformed solid block */
#define RIE_BADTOKEN ((RtInt)41)     /* a token the request does not know */
#define RIE_RANGE ((RtInt)42)        /* a value out of range */
#define RIE_CONSISTENCY ((RtInt)43)  /* values that do not fit together */
#define RIE_BADHANDLE ((RtInt)44)    /* a light or object handle that is not one */
#define RIE_NOSHADER ((RtInt)45)     /* a shader that cannot be loaded */
#define RIE_MISSINGDATA ((RtInt)46)  /* a required value not given */
#define RIE_SYNTAX ((RtInt)47)       /* a declaration that does not parse */
#define RIE_MATH ((RtInt)61)         /* a division by zero, a singular matrix */

/* How bad it is. */
#define RIE_INFO ((RtInt)0)    /* for information only */
#define RIE_WARNING ((RtInt)1) /* the result may not be what was meant */
#define RIE_ERROR ((RtInt)2)   /* a request was not carried out as given */
#define RIE_SEVERE ((RtInt)3)  /* the output cannot be trusted: written in part or not at all */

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
