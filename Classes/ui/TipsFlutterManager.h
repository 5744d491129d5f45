#pragma once

#include "cocos2d.h"

#include <functional>
#include <memory>
#include <string>

enum class TipsFlutterType { GOLD = 0, DIAMOND = 1, GOODS = 2, BUFF = 3, TEXT = 4 };

// One floating tip: value1 is the goods id (goods) or buff id (buff), value2 the amount (gold, diamonds).
struct TipsFlutterData {
  std::string text;
  int value1 = 0;
  int value2 = 0;
  TipsFlutterType kind = TipsFlutterType::TEXT;
};

// Shows the floating tip that rises through the middle of the screen and fades out above. One tip
// at a time: a new tip replaces the one showing.
class TipsFlutterManager {
 public:
  static constexpr int kZOrder = 1000;
  static constexpr const char* kNodeName = "TipsFlutterNode";

  // The buff table that defines an id, as the game state holds it.
  using BuffTableSource = std::function<const cocos2d::ValueMap&(int buffId)>;

  static TipsFlutterManager* getInstance();
  // The game installs it at start; until then a buff tip floats its empty panel.
  static void setBuffTableSource(BuffTableSource source);

  void addNormal(TipsFlutterType kind, int value1, int value2, const std::string& text);
  // The cool-down clock; it never delays a tip.
  void updateTime(float dt);
  bool isReady() const { return _ready; }

 private:
  TipsFlutterManager();
  static void loadSheets();

  void showTips();
  cocos2d::Node* createIconNote() const;
  cocos2d::Node* createTextNote() const;
  // Null when the buff has an entry without an icon.
  cocos2d::Node* createBuffNote() const;
  void floatUp(cocos2d::Node* node) const;

  bool _ready = false;
  float _elapsed = 0.f;
  std::unique_ptr<TipsFlutterData> _tip;
};
