// One strand's parameter values, found by the name their handle carries. A value the
// host was never given reads as 0 or as an empty list.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "shaper/host/ParameterValues.h"

namespace hairsystem {

class StrandValues final : public ParameterValues {
  public:
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    void setFloats(const std::string& name, std::vector<float> values) { floatLists_[name] = std::move(values); }
    void setMatrices(const std::string& name, std::vector<Matrix4f> values) { matrixLists_[name] = std::move(values); }

    void getMatrices(const AttributeHandle& handle, std::vector<Matrix4f>* out) override;
    void getFloats(const AttributeHandle& handle, std::vector<float>* out) override;
    void getFloat(const AttributeHandle& handle, float* out) override;

  private:
    std::map<std::string, float> floats_;
    std::map<std::string, std::vector<float>> floatLists_;
    std::map<std::string, std::vector<Matrix4f>> matrixLists_;
};

}  // namespace hairsystem
