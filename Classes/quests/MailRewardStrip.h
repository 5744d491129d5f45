#pragma once

#include "web/MailRewardData.h"

#include "cocos2d.h"

#include <vector>

// The icons of a reward list in a row: currencies first (a quality frame with the currency's
// symbol and the count), then goods icons that open their details; ids that name no goods are
// left out. Icons are 83 apart; the node is 83 × n + 5 wide and 88 high.
namespace MailRewardStrip {

constexpr float kStep = 83;
constexpr float kHeight = 88;

cocos2d::Node* create(const std::vector<MailRewardData>& rewards);

}  // namespace MailRewardStrip
