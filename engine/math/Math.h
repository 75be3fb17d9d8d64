// The engine's math vocabulary in one include, and the conventions every layer relies on:
// - Left-handed coordinates: X right, Y up, Z forward. Vector3::Cross(Right, Up) == Forward.
// - Angles in the public API are degrees (Mathf::DEG2RAD / RAD2DEG convert).
// - Quaternions rotate vectors as q * v; a * b applies b first. A positive angle about Up turns
//   Forward towards Right (clockwise seen from above).
// - Euler angles apply Z first, then X, then Y:
//   Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
// - Matrices are column-major with column vectors (M * p); TRS(t, r, s) == T * R * S.
// - Projections give OpenGL clip space; WorldToCameraMatrix flips Z for it (see Matrix4x4.h).
#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Keyframe.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
