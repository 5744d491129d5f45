#pragma once

#include "../support/ScreenCheck.h"

namespace web_test {

using test_support::checkShot;

}  // namespace web_test
