#include "town/TownNamePlate.h"

#include "ui/LabelFit.h"
#include "ui/LocalString.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cmath>

USING_NS_CC;

namespace {

// A plate shows its words only while its building faces the player.
class FacingPlate : public Node {
 public:
  static FacingPlate* create()
  {
    auto* plate = new (std::nothrow) FacingPlate();
    if (plate && plate->init()) {
      plate->autorelease();
      return plate;
    }
    delete plate;
    return nullptr;
  }
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override
  {
    const bool facing = !getParent() || TownNamePlate::isFacing(getParent());
    for (Node* child : getChildren()) child->setVisible(facing);
    Node::visit(renderer, parentTransform, parentFlags);
  }
};

}  // namespace

Node* TownNamePlate::create(const std::string& nameId, const std::string& title, bool rawTitle)
{
  Node* plate = FacingPlate::create();
  plate->setName("NamePlate" + nameId);
  auto* name = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(nameId));
  name->setName("NamePlateName");
  LabelFit::shrinkInto(name, Size(kMaxWidth, name->getContentSize().height), 0.7f);
  name->setColor(Color3B(248, 239, 205));
  plate->addChild(name);
  const std::string titleText = rawTitle ? title : LocalString::getLocalString(title);
  if (!titleText.empty()) {
    auto* label = Label::createWithBMFont("font_description.fnt", titleText);
    label->setName("NamePlateTitle");
    // A title too long for the plate takes a second line at its words before it is drawn smaller.
    LabelFit::wrapInto(label, Size(kMaxWidth, kTitleLinesHeight), 0.6f);
    label->setAlignment(TextHAlignment::CENTER);
    // Its two lines stand close, so the plate grows little towards the building's sign.
    if (label->getStringNumLines() > 1) label->setLineHeight(kWrappedTitleLineHeight);
    label->setColor(Color3B(238, 233, 210));
    label->setPosition(0, name->getContentSize().height * 0.7f / 2 + label->getContentSize().height * label->getScale() / 2 + 2);
    plate->addChild(label);
  }
  return plate;
}

bool TownNamePlate::addAtBone(Node* layer, spine::SkeletonAnimation* skeleton, const char* bone, const std::string& nameId,
                              const std::string& title, bool rawTitle)
{
  if (!layer || !skeleton || nameId.empty()) return false;
  spine::spBone* found = skeleton->findBone(bone);
  if (!found) return false;
  Node* plate = create(nameId, title, rawTitle);
  // The skeleton sits at the layer's origin, so bone coordinates are layer coordinates.
  plate->setPosition(skeleton->getPosition() + Vec2(found->worldX, found->worldY));
  layer->addChild(plate, kZOrder);
  return true;
}

bool TownNamePlate::isFacing(Node* layer)
{
  float angle = layer->getRotation() + (layer->getParent() ? layer->getParent()->getRotation() : 0);
  angle = std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
  return angle < kFacingDegrees || angle > 360.0f - kFacingDegrees;
}

