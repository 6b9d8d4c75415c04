// The outcome of an API call: a code, and a conversion to bool that is true exactly
// for success.
#pragma once

#include "MayaApiExport.h"

class OPENMAYA_API MStatus {
  public:
    enum MStatusCode { kSuccess = 0, kFailure, kInvalidParameter, kNotFound };

    MStatus();
    MStatus(MStatusCode code);

    MStatusCode statusCode() const;
    operator bool() const;
    bool operator==(const MStatus& other) const;

  private:
    MStatusCode code_;
};
