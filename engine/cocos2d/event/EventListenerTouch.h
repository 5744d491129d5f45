#pragma once

// Both touch listeners, for code that includes them together.
#include "cocos2d/event/EventListenerTouchAllAtOnce.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
