/*
 * Puts up a form that collects a legal name and an identity number, and passes both to PlayerCard.
 * The typed text rests in two labels, not in the edit boxes: a box borrows its label's text when
 * editing begins and gives it back on return, and confirm reads the labels. The reply arrives
 * through a callback guarded by the shared _alive flag; it runs the caller's _onBound and then
 * takes the form down. checkPlayerCard is the entry that decides from the player's card whether
 * the form is needed at all.
 */
#include "web/IdentityBindingLayer.h"

#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "web/ConsentPanel.h"
#include "web/PlayerCard.h"

#include "data/DataController.h"
#include "state/GameController.h"

#include "cocos2d/ui/Scale9Sprite.h"

USING_NS_CC;

namespace {

const Color3B kCaptionColour(79, 64, 29);
const Color3B kValueColour(57, 42, 0);
const char* const kFont = "font_text_content.fnt";

}  // namespace

// init and showView look up their sprites by frame name, so the sheets have to be in the frame
// cache before either runs.
IdentityBindingLayer::IdentityBindingLayer()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("camp_general_iapshop.plist");
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("toolpackage_btn.plist");
}

// The three callbacks move into the reply handler because they are needed only when the card
// arrives. Each may be empty; an empty stillWanted counts as yes.
void IdentityBindingLayer::checkPlayerCard(std::function<bool()> stillWanted, std::function<void()> onAgeKnown,
                                           std::function<void()> onMinor)
{
  if (GameController::getLanguage() != 1 || DataController::getWebUserID().empty()) return;
  PlayerCard::getInstance()->getPlayerCardInfo(
      [stillWanted = std::move(stillWanted), onAgeKnown = std::move(onAgeKnown), onMinor = std::move(onMinor)](int status) {
        if (stillWanted && !stillWanted()) return;
        if (status == PlayerCard::kNoCardStatus) {
          // Looked up when the reply arrives, not when the request is sent, so the form lands on
          // the scene that is showing by then.
          cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene();
          if (!running) return;
          auto* binding = create(
              [onAgeKnown] {
                // Age 0 means no age is known yet: tip and callback are both skipped, yet the form
                // still closes, since onVerified removes it after this callback.
                if (PlayerCard::getInstance()->getAge() == 0) return;
                TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, kBoundText);
                if (onAgeKnown) onAgeKnown();
              },
              false);
          // create returns an autoreleased layer, so it is this addChild that keeps it alive.
          if (binding) running->addChild(binding, kZOrder);
        } else if (status == 0 && PlayerCard::getInstance()->getAge() < kAdultAge && onMinor) {
          onMinor();
        }
      },
      true);
}

// Returns null when allocation or init fails. The caller must add the result to a node before the
// autorelease pool drains.
IdentityBindingLayer* IdentityBindingLayer::create(std::function<void()> onBound, bool antiAddictionMode)
{
  auto* layer = new (std::nothrow) IdentityBindingLayer();
  if (layer && layer->init(std::move(onBound), antiAddictionMode)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool IdentityBindingLayer::init(std::function<void()> onBound, bool antiAddictionMode)
{
  if (!Layer::init()) {
    return false;
  }
  setName("IdentityBinding");
  _onBound = std::move(onBound);
  _antiAddictionMode = antiAddictionMode;
  const Size win = Director::getInstance()->getWinSize();
  // Black at alpha 150 of 255 dims the scene behind the form without hiding it.
  addChild(LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height));
  _background = Sprite::createWithSpriteFrameName("ui_iapshop_verified_bg.png");
  _background->setPosition(win.width / 2, win.height / 2);
  addChild(_background);
  // Needs _background and _antiAddictionMode, so both are set above.
  showView();
  consent_panel::swallowTouches(this);
  return true;
}

// Everything here is a child of _background, so the positions are in that sprite's own coordinates
// and move with it.
void IdentityBindingLayer::showView()
{
  const Size size = _background->getContentSize();
  // The wrap width of 438 applies before scaling; at scale 0.7 the lines take about 307 units.
  Label* prompt = Label::createWithBMFont(kFont, LocalString::getLocalString(_antiAddictionMode ? "750010" : "750011"),
                                          TextHAlignment::CENTER, 438);
  prompt->setName("BindingPrompt");
  prompt->setColor(kCaptionColour);
  prompt->setScale(0.7f);
  prompt->setPosition(size.width / 2, size.height - 90);
  _background->addChild(prompt);

  auto caption = [&](const char* textId, float y) {
    Label* label = Label::createWithBMFont(kFont, LocalString::getLocalString(textId));
    label->setColor(kCaptionColour);
    label->setScale(0.75f);
    // Anchored at the left edge, so captions of different lengths all start at x 61.
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(61, y);
    _background->addChild(label);
  };
  caption("750012", 199);
  caption("750013", 149);

  // Uses the system font for the same reason as the name box below.
  _nameLabel = Label::createWithSystemFont("", "Helvetica", 21);
  _nameLabel->setName("NameLabel");
  _nameLabel->setColor(kValueColour);
  _nameLabel->setPosition(314, 199);
  _background->addChild(_nameLabel, 1);
  _numberLabel = Label::createWithBMFont(kFont, "");
  _numberLabel->setName("NumberLabel");
  _numberLabel->setColor(kValueColour);
  _numberLabel->setScale(0.7f);
  _numberLabel->setPosition(314, 149);
  _background->addChild(_numberLabel, 2);

  // The name box writes in the system font: a typed name may hold characters no bitmap font has.
  auto makeBox = [&](float y, int tag, const char* name, const char* font) {
    auto* frame = Sprite::createWithSpriteFrameName("ui_iapshop_verified_box.png");
    frame->setPosition(314, y);
    _background->addChild(frame);
    auto* backing = ui::Scale9Sprite::createWithSpriteFrameName("ui_iapshop_verified_box.png");
    // The visible frame is the separate sprite above; the box's own backing is fully transparent
    // and only satisfies EditBox::create.
    backing->setOpacity(0);
    ui::EditBox* box = ui::EditBox::create(Size(260, 38), backing);
    box->setPosition(Vec2(314, y));
    box->setFont(font, 23);
    box->setFontColor(kValueColour);
    box->setDelegate(this);
    box->setMaxLength(kMaxLength);
    box->setInputMode(ui::EditBox::InputMode::SINGLE_LINE);
    box->setPlaceHolder("");
    // The tag is what labelFor uses to pair a box with its label.
    box->setTag(tag);
    box->setName(name);
    // Order 3 places the boxes above the labels at 1 and 2.
    _background->addChild(box, 3);
    return box;
  };
  _nameBox = makeBox(199, kNameTag, "NameBox", "Helvetica");
  _numberBox = makeBox(149, kNumberTag, "NumberBox", kFont);

  MenuItemSprite* confirmItem =
      consent_panel::frameButton("ui_toolpackage_btn_determine.png", [this](Ref*) { confirm(); }, true);
  confirmItem->setName("BindConfirmButton");
  auto* menu = Menu::createWithItem(confirmItem);
  menu->setPosition(size.width / 2, 66);
  _background->addChild(menu);
}

// Gives null for a box with any other tag, which both callers take as nothing to do.
Label* IdentityBindingLayer::labelFor(ui::EditBox* editBox) const
{
  return editBox->getTag() == kNameTag ? _nameLabel : (editBox->getTag() == kNumberTag ? _numberLabel : nullptr);
}

// Moves the text from label to box, so an earlier entry can be edited further. The label is
// blanked, or the same text would be drawn twice.
void IdentityBindingLayer::editBoxEditingDidBegin(ui::EditBox* editBox)
{
  if (Label* label = labelFor(editBox)) {
    editBox->setPlaceHolder("");
    editBox->setText(label->getString().c_str());
    label->setString("");
  }
}

// Nothing is taken over here; the text goes back to the label in editBoxReturn.
void IdentityBindingLayer::editBoxEditingDidEnd(ui::EditBox* /*editBox*/) {}

void IdentityBindingLayer::editBoxTextChanged(ui::EditBox* /*editBox*/, const std::string& /*text*/) {}

// The reverse of editBoxEditingDidBegin: the label shows the text again and the box is emptied
// behind it.
void IdentityBindingLayer::editBoxReturn(ui::EditBox* editBox)
{
  if (Label* label = labelFor(editBox)) {
    label->setString(editBox->getText());
    editBox->setText("");
  }
}

void IdentityBindingLayer::confirm()
{
  SoundController::PlaySoundWithType(consent_panel::kButtonSound);
  // Sent as typed: the verification service judges the pair.
  const std::string name = _nameLabel->getString();
  const std::string number = _numberLabel->getString();
  // The reply may come after the form is gone (a scene change): it then does nothing.
  PlayerCard::getInstance()->verifyIdentityInformation(name, number, [this, alive = _alive] {
    // The callback holds its own share of the flag, so the flag can be read even after the layer
    // is destroyed; the destructor sets it to false. It must be tested before this is touched.
    if (*alive) {
      onVerified();
    }
  });
}

void IdentityBindingLayer::onVerified()
{
  if (_onBound) {
    _onBound();
  }
  // Comes last because removal can drop the final reference and destroy the layer together with
  // _onBound.
  removeFromParent();
}
