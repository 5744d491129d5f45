/*
 * Lets callers reach the shared widgets, the time and number texts, the filter shader and the lock
 * view through GameController; apart from formatDuration, which limits its argument, each method
 * hands its arguments straight on and returns what the callee returns.
 */
#include "state/GameController.h"

#include "ui/FilterSprite.h"
#include "ui/LockViewHost.h"
#include "ui/SharedWidgets.h"
#include "ui/TextFormats.h"

#include <algorithm>
#include <cstdint>

cocos2d::GLProgram* GameController::createOrGetPszFragSource() { return FilterSprite::getFilterProgram(); }

cocos2d::Node* GameController::createControlSlider(int minimum, int maximum, std::function<void(int)> onChange)
{
  return SharedWidgets::createControlSlider(minimum, maximum, std::move(onChange));
}

cocos2d::Node* GameController::createTownsNameBar(const std::string& titleId, const std::string& subtitle,
                                                  bool subtitleIsPlain)
{
  return SharedWidgets::createTownsNameBar(titleId, subtitle, subtitleIsPlain);
}

bool GameController::adapterLabelView(cocos2d::Label* label, const cocos2d::Size& box)
{
  return SharedWidgets::adapterLabelView(label, box);
}

std::string GameController::transformationTimeString(int seconds) { return TextFormats::transformationTimeString(seconds); }
std::string GameController::formatClock(int seconds) { return TextFormats::formatClock(seconds); }
std::string GameController::transformationTimeDHM(int seconds) { return TextFormats::transformationTimeDHM(seconds); }
// Days, hours and minutes, at most two units, in the units of the texts.
std::string GameController::formatDuration(long long seconds)
{
  // The formatter takes an int, so larger counts are capped first: 3000000000 becomes 2147483647,
  // where a bare cast could turn it negative. Only the upper end is limited.
  return TextFormats::transformationTimeDHM(static_cast<int>(std::min<long long>(seconds, INT32_MAX)));
}
std::string GameController::ltos(long long number) { return TextFormats::ltos(number); }

// These three calls use _lockView without a null test, so it must be set before the first of them.
void GameController::showLockView(bool dimmed, bool withCircle) { _lockView->show(dimmed, withCircle); }
void GameController::removeLockView() { _lockView->remove(); }
bool GameController::isLockViewShown() const { return _lockView->isShown(); }
