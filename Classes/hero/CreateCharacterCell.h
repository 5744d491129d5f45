#pragma once

#include "cocos2d/label/Label.h"
#include "cocos2d/scene/Node.h"

#include <functional>

// One face part selector: the part's name and its 1-based position between two arrows that step
// through the list and wrap at both ends. The owner keeps the list; the cell only counts it.
class CreateCharacterCell : public cocos2d::Node {
 public:
  static constexpr int kHair = 1;
  static constexpr int kEyes = 2;
  static constexpr int kMouth = 3;

  static CreateCharacterCell* create(int count, int type);
  virtual bool init(int count, int type);

  // Called with (type, 0-based position) after an arrow press.
  void setClickCallback(std::function<void(int, int)> callback) { _callback = std::move(callback); }
  // Shows a position the owner chose; no sound, no callback.
  void refreshWithIndex(int index);
  void onLeft();
  void onRight();

  int getPosition1() const { return _position; }
  cocos2d::Label* getCaption() const { return _caption; }

 protected:
  // The face change dialog's look: no banner, its own arrows (grey for one part or none) closer to
  // the caption, and a floating tip instead of a step through one part or none.
  struct Look {
    bool banner = true;
    const char* arrow = "ui_main_btn_arrow.png";
    const char* greyArrow = "ui_main_btn_arrow.png";
    bool stepsAlone = true;  // steps (and wraps) through a list of one part or none
  };
  explicit CreateCharacterCell(Look look) : _look(look) {}

 private:
  CreateCharacterCell() = default;
  // False, after the tip, when this look refuses to step through the list.
  bool mayStep();
  void showPosition();
  std::string partName() const;

  cocos2d::Label* _caption = nullptr;
  std::function<void(int, int)> _callback;
  int _position = 1;
  int _type = 0;
  int _count = 0;
  Look _look;
};

// The face change dialog's selector: the same steps, its own look, and one part or none refused
// with a floating tip.
class PayFaceChangeCell : public CreateCharacterCell {
 public:
  static PayFaceChangeCell* create(int count, int type);

 private:
  PayFaceChangeCell();
};
