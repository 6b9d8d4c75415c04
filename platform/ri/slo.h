// Shader information: the parameter lists of shaders, read from their shading-language
// source files. A caller opens one shader at a time; the records handed out belong to
// the library and stay valid until Slo_EndShader or the next Slo_SetShader.
// Not thread-safe: the open shader is process-wide state.
#pragma once

#include "ri.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What a value or a shader is. Codes are 32-bit ints across every interface. */
typedef enum {
    SLO_TYPE_UNKNOWN = 0,
    SLO_TYPE_FLOAT = 1,
    SLO_TYPE_STRING = 2,
    SLO_TYPE_COLOR = 3,
    SLO_TYPE_POINT = 4,
    SLO_TYPE_VECTOR = 5,
    SLO_TYPE_NORMAL = 6,
    SLO_TYPE_MATRIX = 7,
    SLO_TYPE_SURFACE = 8,
    SLO_TYPE_DISPLACEMENT = 9,
    SLO_TYPE_LIGHT = 10,
    SLO_TYPE_VOLUME = 11,
    SLO_TYPE_IMAGER = 12,
    SLO_TYPE_TRANSFORMATION = 13
} SloType;

/* Whether the shader only reads a parameter or also writes it back. */
typedef enum { SLO_STOR_UNKNOWN = 0, SLO_STOR_PARAMETER = 1, SLO_STOR_OUTPUTPARAMETER = 2 } SloStorage;

/* Whether a parameter has one value per primitive or one per shaded point. */
typedef enum { SLO_DETAIL_UNKNOWN = 0, SLO_DETAIL_UNIFORM = 1, SLO_DETAIL_VARYING = 2 } SloDetail;

/* One shader parameter, or one element of an array parameter. */
typedef struct SloArg {
    const char* name;
    int type;           /* SloType */
    int storage;        /* SloStorage */
    int detail;         /* SloDetail */
    int isArray;        /* 1 for an array parameter; its elements come from Slo_GetArrayArgElement */
    /* Number of elements of an array, 0 otherwise. An array declared without a length
       ("float a[]") is as long as the list of its default, 0 when it has none. */
    int arrayLength;
    int componentCount; /* floats per value: 1 float, 3 color/point/vector/normal, 16 matrix, 0 string */
    /* 1 when the defaults below hold the declared initial value; 0 when the declaration
       has none or it is not a constant expression, and the defaults are zero or "". */
    int defaultIsValid;
    /* The coordinate system or colour space named in the default's constructor
       (point "world" (0,0,0)), "" when none is named. Values are kept as written. */
    const char* space;
    /* Numeric types: max(arrayLength, 1) * componentCount floats, matrices row-major;
       an array of no elements holds one value of zeros. Strings: null. */
    const float* floatDefaults;
    /* Strings: max(arrayLength, 1) strings, "" for an array of no elements. Numeric
       types: null. */
    const char* const* stringDefaults;
} SloArg;

/* Sets the colon-separated folders searched for NAME.sl. Returns 0, or -1 for a null path. */
RI_API int Slo_SetPath(const char* path);
/* The search path last set ("." until then). */
RI_API const char* Slo_GetPath(void);
/* Opens a shader by name (found on the search path as NAME.sl) or by file path, closing
   the one open before. Returns 0 on success, -1 when the shader is missing or unreadable:
   not a regular file, larger than 16 MiB, or beyond what one shader may declare (131,072
   parameters, 1,048,576 default values in all, 65,536 elements an array), a parameter
   declared twice, or a string holding a NUL byte. Each failure is one line to the error
   handler. */
RI_API int Slo_SetShader(const char* nameOrPath);
/* The open shader's declared name; null when none is open. */
RI_API const char* Slo_GetName(void);
/* The open shader's kind (SLO_TYPE_SURFACE ...); SLO_TYPE_UNKNOWN when none is open. */
RI_API int Slo_GetType(void);
/* Number of parameters of the open shader; 0 when none is open. */
RI_API int Slo_GetNArgs(void);
/* The parameter of that name; null when there is none. Takes the same time however many
   parameters the shader has, as does Slo_GetArrayArgElement. */
RI_API SloArg* Slo_GetArgByName(const char* name);
/* The parameter numbered from 1 to Slo_GetNArgs() in declaration order; null otherwise. */
RI_API SloArg* Slo_GetArgById(int id);
/* Element 0 .. arrayLength-1 of an array parameter of the open shader; null otherwise. */
RI_API SloArg* Slo_GetArrayArgElement(SloArg* arrayArg, int index);
/* Closes the open shader; its records become invalid. */
RI_API void Slo_EndShader(void);
/* Names of the codes ("float", "output parameter", "varying"); "unknown" for others. */
RI_API const char* Slo_TypetoStr(int type);
RI_API const char* Slo_StortoStr(int storage);
RI_API const char* Slo_DetailtoStr(int detail);

#ifdef __cplusplus
}
#endif
