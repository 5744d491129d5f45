#pragma once

#include "data/MD5.h"
