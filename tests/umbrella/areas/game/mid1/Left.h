#pragma once
#include "low/Base.h"
#include "mid2/Side.h"
