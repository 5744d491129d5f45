#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <string>
#include <utility>
#include <vector>

// Goods icons of the season pass's reward texts.
namespace LicenseGoods {

// (goods id, count) of a reward text split at the two separators.
std::vector<std::pair<int, int>> parse(const std::string& text, const char* entries, const char* fields);
// The icon of one reward at the scale: a currency's symbol with its amount, or the goods' own
// icon with its taps, where equipment of a count above 1 gets the count label. Null when the id
// makes no goods.
cocos2d::Node* icon(int goodsId, int count, float scale, cocos2d::extension::ScrollView* scrollView);

}  // namespace LicenseGoods
