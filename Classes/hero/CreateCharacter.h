#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d/ui/EditBox.h"
#include "cocos2d/ui/EditBoxDelegate.h"

#include <functional>
#include <string>
#include <vector>

struct TableRange;

class CreateCharacterCell;
class HeroFigure;

namespace cocos2d {
class RenderTexture;
class Scene;
}

// A new player makes the hero: a name (typed, or drawn with the dice) and three face parts, then
// start creates the save's tables, stores face and name and leads to the town.
class CreateCharacter : public BaseLayer, public cocos2d::ui::EditBoxDelegate {
 public:
  CREATE_FUNC(CreateCharacter);
  // The town's loading screen a new character goes to; the application installs it.
  static void setTownLoading(std::function<cocos2d::Scene*()> loading);

  bool init() override;
  void onEnterTransitionDidFinish() override {}
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  void editBoxEditingDidBegin(cocos2d::ui::EditBox* editBox) override;
  void editBoxEditingDidEnd(cocos2d::ui::EditBox* /*editBox*/) override {}
  void editBoxTextChanged(cocos2d::ui::EditBox* editBox, const std::string& text) override;
  void editBoxReturn(cocos2d::ui::EditBox* editBox) override;

  // The dice: a new name (the flag allows the sound) and a new face.
  void randomName(bool withSound);
  void randomFace();
  // A selector stepped: type 1 hair, 2 eyes, 3 mouth, and the 0-based index in its list.
  void onPartChanged(int type, int index);
  // The start button; with a valid name, createCharacter.
  void getStartCallTest();
  void createCharacter();

  // Width of a name as the name rule counts it: 3 for a character of several bytes, 2 otherwise.
  static int getNameWidth(const std::string& name);
  static bool isAllSpaces(const std::string& name);
  static constexpr int kMaxNameWidth = 30;

  std::string getNameText() const;
  HeroFigure* getHero() const { return _hero; }
  const std::vector<CreateCharacterCell*>& getCells() const { return _cells; }
  // Each list's items in order ("item0", "item1", ...); an item that is no whole number in range
  // is left out, named with the table, the list and the item.
  static std::vector<std::vector<std::string>> loadPartLists(const std::vector<std::string>& keys, const std::string& plist,
                                                             const TableRange& range);
  // Face part numbers are four-digit; name words are text ids.
  static const TableRange kPartRange;
  static const TableRange kWordRange;
  // The part numbers the preview wears: eyes, mouth, hair.
  int eyePart() const { return partAt(_eyes, _eyeIndex); }
  int mouthPart() const { return partAt(_mouths, _mouthIndex); }
  int hairPart() const { return partAt(_hairs, _hairIndex); }

 private:
  CreateCharacter() = default;

  cocos2d::RenderTexture* createBlurBackground();
  static int drawIndex(size_t size);
  static int partAt(const std::vector<std::string>& list, int index);
  void showHero(float dt);
  void showFace();

  cocos2d::ui::EditBox* _nameField = nullptr;
  cocos2d::Label* _nameLabel = nullptr;
  std::string _typedName;
  std::string _generatedName;
  std::string _acceptedName;
  cocos2d::Sprite* _banner = nullptr;
  std::vector<std::string> _firstWords, _secondWords, _nouns;
  std::vector<std::string> _eyes, _mouths, _hairs;
  int _eyeIndex = 0;
  int _mouthIndex = 0;
  int _hairIndex = 0;
  bool _nameRolled = false;
  bool _faceRolled = false;
  std::vector<CreateCharacterCell*> _cells;
  cocos2d::LayerColor* _touchLayer = nullptr;
  HeroFigure* _hero = nullptr;
};
