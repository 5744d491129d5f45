#pragma once

#include <string>

namespace cocos2d {
class Node;
namespace extension {
class ScrollView;
}
}  // namespace cocos2d

// The icon of one reward "id,count" of a task row at scale 0.8: a currency's icon with its count
// under it, or the goods' icon (its details open on a tap inside the list) with the count on equipment of
// two or more. Null for an id that names neither.
namespace TaskRewardIcon {

constexpr const char* kName = "TaskRewardIcon";
constexpr const char* kCountName = "TaskRewardCount";
// The widest a currency's count is drawn, in the icon's points (rewards stand 62 points apart).
constexpr float kCountRoom = 70;

cocos2d::Node* create(const std::string& reward, cocos2d::extension::ScrollView* list);

}  // namespace TaskRewardIcon
