/*
 * Builds small composite nodes from labels, menus and a slider cell, and fits a label to a box. A
 * part whose frame or font cannot be loaded is logged and left out, so callers of the two builders
 * get a container in any case, possibly an empty one. Children carry names by which a caller can
 * find them.
 */
#include "ui/SharedWidgets.h"

#include "ui/CommonControlSliderCell.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d.h"

#include <cmath>

USING_NS_CC;

namespace {

constexpr int kButtonSound = 140;
constexpr float kButtonGap = 24;

// A one-item menu that steps the cell's slider by delta (the minus button never reaches 0).
Menu* createStepButton(const char* frame, CommonControlSliderCell* cell, int delta)
{
  MenuItemSprite* item = FrameButton::create(frame, [cell, delta](Ref*) {
    SoundController::PlaySoundWithType(kButtonSound);
    auto* slider = cell->getSlider();
    const float value = slider->getValue() + static_cast<float>(delta);
    // The guard applies to the minus button alone: from 1 a step would give 0, so the press sounds
    // but leaves the value.
    if (delta > 0 || value > 0) {
      slider->setValue(value);
    }
  });
  if (!item) {
    log("quantity slider: frame %s not found; the button stays out", frame);
    return nullptr;
  }
  Menu* menu = Menu::create(item, nullptr);
  // Distance between the centres of cell and button: with a button 40 wide and a cell 200 wide it
  // is 20 + 100 + 24 = 144, mirrored for minus.
  const float offset = item->getContentSize().width / 2 + cell->getContentSize().width / 2 + kButtonGap;
  menu->setPosition(delta > 0 ? offset : -offset, 0);
  return menu;
}

}  // namespace

Node* SharedWidgets::createControlSlider(int minimum, int maximum, std::function<void(int)> onChange)
{
  Node* container = Node::create();
  auto* cell = CommonControlSliderCell::create(minimum, maximum, std::move(onChange));
  if (!cell) {
    log("quantity slider: the slider cell cannot load its frames; the slider stays empty");
    return container;
  }
  cell->setName("ccsCell");
  cell->setPosition(0, 0);
  container->addChild(cell);
  for (auto [frame, delta] : {std::pair{"ui_btn_donate_reduce.png", -1}, std::pair{"ui_btn_donate_plus.png", 1}}) {
    if (Menu* button = createStepButton(frame, cell, delta)) {
      button->setName(delta > 0 ? "plus" : "minus");
      container->addChild(button);
    }
  }
  return container;
}

Node* SharedWidgets::createTownsNameBar(const std::string& titleId, const std::string& subtitle, bool subtitleIsPlain)
{
  Node* container = Node::create();
  const std::string titleText = LocalString::getLocalString(titleId);
  const Vec2 titlePosition(0, -3);
  const auto addLabel = [container](const std::string& text, const Color3B& colour, const Vec2& position,
                                    const char* name) {
    Label* label = Label::createWithBMFont("font_title.fnt", text, TextHAlignment::LEFT);
    if (!label) {
      log("name bar: font_title.fnt not found; the %s stays out", name);
      return;
    }
    label->setScale(0.55f);
    label->setColor(colour);
    label->setPosition(position);
    label->setName(name);
    container->addChild(label);
  };
  addLabel(titleText, Color3B(252, 248, 222), titlePosition, "title");
  if (!subtitle.empty()) {
    const std::string text = subtitleIsPlain ? subtitle : "<" + LocalString::getLocalString(subtitle) + ">";
    // Without a title the subtitle takes its place at y -3; otherwise it sits 22 lower, at -25.
    const Vec2 position = titleText.empty() ? titlePosition : titlePosition - Vec2(0, 22);
    addLabel(text, Color3B(255, 224, 14), position, "subtitle");
  }
  return container;
}

bool SharedWidgets::adapterLabelView(Label* label, const Size& box)
{
  const Size size = label->getContentSize();
  const double area = static_cast<double>(size.width) * size.height;
  const double boxArea = static_cast<double>(box.width) * box.height;
  // Areas are compared, not sides: a 300 x 20 label counts as fitting a 200 x 50 box (6000 against
  // 10000) and is only wrapped at the box width, its scale untouched.
  if (area <= boxArea) {
    label->setMaxLineWidth(box.width);
    return false;
  }
  const double scale = std::sqrt(boxArea / area);
  label->setScale(static_cast<float>(scale));
  // area * scale * scale equals the box's area, so this is the box width rounded up to a multiple
  // of 28.5: 200 becomes 228.
  const double lineWidth = std::ceil((area * scale * scale / box.height) / 28.5) * 28.5;
  label->setMaxLineWidth(static_cast<float>(lineWidth));
  const Size laidOut = label->getContentSize();
  const double laidOutArea = static_cast<double>(laidOut.width) * laidOut.height * scale;
  // Wrapping has changed the label's size, so the scale is corrected by the new area. The
  // correction takes off a tenth at most and may also enlarge the label.
  double fit = laidOutArea > 0 ? boxArea / laidOutArea : 1.0;
  if (fit < 0.9) {
    fit = 0.9;
  }
  label->setScale(static_cast<float>(scale * fit));
  return true;
}
