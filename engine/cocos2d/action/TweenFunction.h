/*
 * Declares the easing curves as free functions that take the progress as a float and return the
 * eased value, so a caller needs no object; the plain ease curves also take a rate and the elastic
 * ones a period.
 */
#pragma once

#include "cocos2d/base/Macros.h"

NS_CC_BEGIN

// Easing curves: progress in [0, 1] to eased progress (0 to 0, 1 to 1).
namespace tweenfunc {

float easeIn(float time, float rate);
float easeOut(float time, float rate);
float easeInOut(float time, float rate);
float sineEaseIn(float time);
float sineEaseOut(float time);
float sineEaseInOut(float time);
float expoEaseIn(float time);
float expoEaseOut(float time);
float expoEaseInOut(float time);
float backEaseIn(float time);
float backEaseOut(float time);
float backEaseInOut(float time);
float elasticEaseIn(float time, float period);
float elasticEaseOut(float time, float period);
float elasticEaseInOut(float time, float period);
float bounceEaseIn(float time);
float bounceEaseOut(float time);
float bounceEaseInOut(float time);

}  // namespace tweenfunc

NS_CC_END
