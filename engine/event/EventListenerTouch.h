#pragma once

// Both touch listeners, for code that includes them together.
#include "event/EventListenerTouchAllAtOnce.h"
#include "event/EventListenerTouchOneByOne.h"
