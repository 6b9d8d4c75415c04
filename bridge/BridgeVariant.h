// The one bridge source is built over three RenderMan Interface providers. The build
// names the provider with one compile definition; this is the only place that turns it
// into what the bridge offers, so Bridge.cpp asks the feature flags below and never the
// provider.
//
//   (none)                     the renderer library: every IPrman slot but RxOption,
//                              shader info and point clouds.
//   RI_BRIDGE_OVER_MAYA_PLUGIN the Maya renderer plug-in: slot 120 forwards RxOption;
//                              the plug-in offers no shader info or point clouds.
//   RI_BRIDGE_OVER_RIB_CLIENT  the static RIB-writing client of the 32-bit build: the
//                              table ends at slot 119, display channels have no meaning
//                              in a RIB file of that client, and it reads no point clouds.
#pragma once

#if defined(RI_BRIDGE_OVER_MAYA_PLUGIN) && defined(RI_BRIDGE_OVER_RIB_CLIENT)
#error "A bridge is built over one RenderMan Interface provider"
#endif

#if defined(RI_BRIDGE_OVER_MAYA_PLUGIN)
#define RI_BRIDGE_FORWARDS_RXOPTION 1
#define RI_BRIDGE_FORWARDS_DISPLAY_CHANNEL 1
#define RI_BRIDGE_HAS_SHADER_INFO 0
#define RI_BRIDGE_HAS_POINT_CLOUD 0
#elif defined(RI_BRIDGE_OVER_RIB_CLIENT)
#define IPRMAN_WITHOUT_RXOPTION
#define RI_BRIDGE_FORWARDS_RXOPTION 0
#define RI_BRIDGE_FORWARDS_DISPLAY_CHANNEL 0
#define RI_BRIDGE_HAS_SHADER_INFO 1
#define RI_BRIDGE_HAS_POINT_CLOUD 0
#else
#define RI_BRIDGE_FORWARDS_RXOPTION 0
#define RI_BRIDGE_FORWARDS_DISPLAY_CHANNEL 1
#define RI_BRIDGE_HAS_SHADER_INFO 1
#define RI_BRIDGE_HAS_POINT_CLOUD 1
#endif

// After the flags: whether the table has slot 120 is decided above.
#include "IPrman.h"
