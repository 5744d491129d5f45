/*
 * Gathers the small steps the cherub screens share: loading sprite sheets, making sprites, labels
 * and buttons by name, and reaching sound, tips and the running scene. The helpers keep no state
 * of their own; they work through shared caches and controllers. Sheets must be loaded before
 * sprites or buttons ask for their frames.
 */
#include "pets/CherubUi.h"

#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

USING_NS_CC;

namespace cherubui {

void loadSheets(std::initializer_list<const char*> sheets)
{
  auto* cache = SpriteFrameCache::getInstance();
  for (const char* sheet : sheets) {
    // Several screens list the same sheets, so those already in the cache are skipped.
    if (!cache->isSpriteFramesWithFileLoaded(sheet)) cache->addSpriteFramesWithFile(sheet);
  }
}

std::string text(const std::string& id) { return LocalString::getLocalString(id); }

Sprite* sprite(const std::string& frame)
{
  return Sprite::createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameOrFallback(frame));
}

Label* label(const std::string& font, const std::string& words, float scale, const Color3B& colour)
{
  Label* made = Label::createWithBMFont(font, words);
  made->setScale(scale);
  made->setColor(colour);
  return made;
}

Menu* button(const std::string& frame, const std::string& name, const std::function<void()>& onTap, bool scaled)
{
  Sprite* normal = sprite(frame);
  Sprite* pressed = sprite(frame);
  if (scaled) {
    // The pressed image grows by a tenth around the same centre.
    pressed->setScale(1.1f);
    const Size size = normal->getContentSize();
    // Moving by a twentieth of the size makes up for the growth: a picture 100 wide starts at -5
    // and, at 110 wide, ends at 105. This relies on the anchor being at zero.
    pressed->setPosition(-size.width * 0.05f, -size.height * 0.05f);
    pressed->setAnchorPoint(Vec2::ZERO);
  }
  // The callback is copied into the item, so the caller's function object need not outlive this
  // call.
  auto* item = MenuItemSprite::create(normal, pressed, [onTap](Ref*) { onTap(); });
  item->setName(name);
  auto* menu = Menu::createWithItem(item);
  menu->setName(name + "Menu");
  return menu;
}

void playSound(int sound) { SoundController::PlaySoundWithType(sound); }

void showTip(const std::string& id)
{
  if (auto* tips = TipsLayer::createSingle(text(id), "", nullptr, "CENTER")) tips->show();
}

bool addToRunningScene(Node* popup)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  // Also accepts a popup whose creation failed, so callers can pass the result of create straight
  // in. False means nothing was added.
  if (scene == nullptr || popup == nullptr) return false;
  scene->addChild(popup, kPopupZOrder);
  return true;
}

bool isChinese() { return LocalString::getSuffixPath() == "zh"; }

// Level 12 reads "Lv.12", or has the Chinese prefix when the language path is "zh".
std::string levelText(int level) { return (isChinese() ? "等级." : "Lv.") + std::to_string(level); }

}  // namespace cherubui
