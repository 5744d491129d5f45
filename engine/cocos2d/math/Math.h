#pragma once

// Everything in the math folder.
#include "cocos2d/math/AffineTransform.h"
#include "cocos2d/math/Mat4.h"
#include "cocos2d/math/MathBase.h"
#include "cocos2d/math/MathUtil.h"
#include "cocos2d/math/Rect.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"
#include "cocos2d/math/Vec3.h"
#include "cocos2d/math/Vec4.h"
