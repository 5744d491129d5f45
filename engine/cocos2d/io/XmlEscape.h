#pragma once

#include "cocos2d/base/Macros.h"

#include <string>
#include <string_view>

NS_CC_BEGIN

// Appends text escaped for XML so that tinyxml2 reads back the exact bytes:
// markup characters become entities, control characters and '\r' become
// character references, and a leading blank is escaped so that a text of
// blanks only is not dropped as ignorable whitespace. In attributes, tabs and
// newlines are escaped too.
void appendXmlEscaped(std::string& out, std::string_view text, bool inAttribute = false);

NS_CC_END
