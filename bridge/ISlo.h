// ISlo: the renderer's shader information (the parameter lists of shaders) behind an
// interface, so that a consumer needs no particular renderer build to use it.
//
// A binary contract like IPrman: slots never move, and new operations are only appended.
// Each operation has the arguments and the result of the renderer function whose name is
// the operation's with "Slo_" in front. No data and no virtual destructor: the object
// belongs to the library that hands it out.
#pragma once

#include "slo.h"

struct ISlo {
    virtual int SetPath(const char* path) = 0;                            // 0
    virtual const char* GetPath() = 0;                                    // 1
    virtual int SetShader(const char* name) = 0;                          // 2
    virtual const char* GetName() = 0;                                    // 3
    virtual int GetType() = 0;                                            // 4
    virtual int GetNArgs() = 0;                                           // 5
    virtual SloArg* GetArgByName(const char* name) = 0;                   // 6
    virtual SloArg* GetArgById(int id) = 0;                               // 7
    virtual SloArg* GetArrayArgElement(SloArg* arrayArg, int index) = 0;  // 8
    virtual void EndShader() = 0;                                         // 9
    virtual const char* TypetoStr(int type) = 0;                          // 10
    virtual const char* StortoStr(int storage) = 0;                       // 11
    virtual const char* DetailtoStr(int detail) = 0;                      // 12
};
