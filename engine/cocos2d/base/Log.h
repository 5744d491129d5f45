#pragma once

#include "cocos2d/base/Macros.h"

#include <functional>
#include <string>

NS_CC_BEGIN

// printf-style, one line per call, to stderr (and to a sink when one is set).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests capture log lines through a sink; nullptr restores stderr only.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

NS_CC_END

#define CCLOG(format, ...) cocos2d::log(format, ##__VA_ARGS__)
#define CCLOGERROR(format, ...) cocos2d::log(format, ##__VA_ARGS__)
#define CCLOGWARN(format, ...) cocos2d::log(format, ##__VA_ARGS__)
