#pragma once

// Everything in the math folder.
#include "math/AffineTransform.h"
#include "math/Mat4.h"
#include "math/MathBase.h"
#include "math/MathUtil.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"
