#include "hairutil.h"
#define TIPFADE 0.9

// Shared with the other hair shaders.
float fresnelish(float c; float e) { return pow(1 - c, e); }

surface hair_kajiya(
    uniform float Ka = 0.05, Kd = 0.6, Ks = 0.35;
    uniform float roughness = 0.08;
    varying color rootcolor = color "rgb" (0.109, 0.037, 0.007);
    varying color tipcolor = color "hsv" (0.05, 0.6, 0.5);
    uniform string shadowmap = "hair_key.shd";
    uniform string lightcategories[2] = {"key", "rim"};
    uniform float bands[] = {0.0, 0.25, 0.5 * 1.5, -1e-3};
    point origin = point "world" (0, 0, 0);
    vector wind = vector "object" (1, 0, -0.5) / 2;
    normal up = normal (0, 1, 0);
    matrix toWorld = matrix "world" 1;
    matrix frame = (1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1);
    output varying float coverage = 0;
    output color glow[] = {};
    float missing[];
    float derived = TIPFADE * 2)
{
    color C = mix(rootcolor, tipcolor, v);
    Ci = C * Kd * fresnelish(0.5, 5);
    Oi = Os;
}
