#pragma once
#include "low/Base.h"
#include "mid1/Left.h"
#include "Local.h"
