#include "actors/DamageLayer.h"

#include "ui/LocalString.h"

#include "cocos2d/action/MoveBy.h"
#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/label/Label.h"

#include <new>

namespace {

constexpr const char* kFont = "font_title.fnt";
constexpr float kRise = 40.0f;
constexpr float kLife = 0.8f;
constexpr size_t kKept = 64;

cocos2d::Color3B colourOf(int kind)
{
  switch (kind) {
    case 1: return {255, 207, 0};
    case 2:
    case 6: return {211, 132, 237};
    case 3: return {96, 220, 96};
    case 8: return {230, 40, 40};
    default: return {255, 255, 255};
  }
}

}  // namespace

DamageLayer* DamageLayer::create()
{
  auto* layer = new (std::nothrow) DamageLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

void DamageLayer::showDamage(int kind, int value)
{
  _shown.push_back({kind, value});
  if (_shown.size() > kKept) _shown.erase(_shown.begin());
  const std::string text = kind == 7 ? LocalString::getLocalString("fight_miss")
                                     : (kind == 3 ? "+" : "") + std::to_string(value);
  cocos2d::Label* label = cocos2d::Label::createWithBMFont(kFont, text);
  if (!label) return;
  label->setColor(colourOf(kind));
  // Numbers of one blow sit side by side instead of on top of each other.
  const int slot = _stagger++ % 3;
  label->setPosition(cocos2d::Vec2(static_cast<float>(slot * 40 - 40), static_cast<float>(slot * 16)));
  addChild(label);
  label->runAction(cocos2d::Sequence::create(cocos2d::MoveBy::create(kLife, cocos2d::Vec2(0.0f, kRise)),
                                             cocos2d::RemoveSelf::create(), nullptr));
}
