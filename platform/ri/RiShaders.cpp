// Shaders and resources by handle, and shader layers with their connections: the
// requests that RIB of the same era carries beyond the 3.2 interface.
#include "SimpleRequests.h"
#include "ri.h"

using namespace ri;

extern "C" {

RtVoid RiShaderV(RtToken name, RtToken handle, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamesAndList("RiShaderV", Request::Shader, {name, handle}, n, tokens, values);
}

RtVoid RiShaderLayerV(RtToken type, RtToken name, RtToken layername, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamesAndList("RiShaderLayerV", Request::ShaderLayer, {type, name, layername}, n, tokens, values);
}

RtVoid RiConnectShaderLayers(RtToken type, RtToken layer1, RtToken variable1, RtToken layer2, RtToken variable2) {
    writeNames("RiConnectShaderLayers", Request::ConnectShaderLayers, {type, layer1, variable1, layer2, variable2});
}

RtVoid RiResourceV(RtToken handle, RtToken type, RtInt n, RtToken tokens[], RtPointer values[]) {
    writeNamesAndList("RiResourceV", Request::Resource, {handle, type}, n, tokens, values);
}
}
