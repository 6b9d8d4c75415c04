// The chain of frames a strand is bent along: frame i is a Matrix4f whose rows are
// (w X, 0), (Y, 0), (w Z, 0), (P, 1), with Y running along the strand, w the width there
// and P the frame's origin; positions[i] is the frame's place along the strand, 0 at the
// root and 1 at the tip.
#pragma once

#include <cstdint>
#include <vector>

#include "shaper/math/Matrix4.h"

struct StrandShaping {
    float polar;        // turn of the root about the up axis; 0.5 is none
    float inclination;  // tilt of the root; 1 lays it a quarter turn over
    float baseCurl;     // bend per segment at the root; 0.5 is straight
    float tipCurl;      // bend per segment at the tip
    float twist;        // turn about the up axis along the strand; 0.5 is none
    float baseWidth;    // cross-section scale at the root
    float tipWidth;     // cross-section scale at the tip
};

// Frames of a generated strand for a shape's "tolerance": the declared range 2 to 20
// holds whatever the host or a stored scene says, because one frame makes no segment
// and a huge count would be a huge allocation on every strand.
int32_t generatedFrameCount(int32_t tolerance);

void generateStrandChain(const StrandShaping& shaping, float length, int32_t frameCount, std::vector<Matrix4f>& frames,
                         std::vector<float>& positions);

// A chain given by the host can be bent along only when every frame has a finite
// position, the positions never decrease, and there are at least two frames.
bool isUsableHostChain(const std::vector<Matrix4f>& frames, const std::vector<float>& positions);
