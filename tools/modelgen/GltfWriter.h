// Writes a model as one self-contained glTF 2.0 file (buffer embedded), bytes fixed by the input.
#pragma once

#include "ModelKit.h"

#include <string>
#include <vector>

namespace modelgen {

struct Finish {
    std::string name;
    float r = 1, g = 1, b = 1, a = 1; // as seen on screen (sRGB); the file stores them linear
    float roughness = 0.6f;
    float metallic = 0;
    float glow = 0; // emission as a share of the colour
    bool unlit = false;
    std::vector<unsigned char> png; // a base colour picture, or none
};

struct Model {
    std::string name;
    std::vector<Finish> finishes;
    std::vector<Part> parts; // part.material indexes `finishes`
};

// The glTF text for `model`: one mesh on one node, one primitive per finish in use.
std::string WriteGltf(const Model& model);

} // namespace modelgen
