#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <vector>

class TetrisView;
struct TetrisData;

enum TETRIS_BAG_TYPE {
  TETRIS_BAG_TYPE_MOSAIC = 1,
  TETRIS_BAG_TYPE_SYNTHESIS = 2,
  TETRIS_BAG_TYPE_TRANSFER = 3,
};

// The loose rune blocks as a scrolling grid of tiles, filtered by rarity and by colour (both kept
// in the settings). On the mosaic board a tap lays the block on the drawing; on the synthesis and
// transfer pages taps pick up to three or two blocks of one rarity.
class TetrisBagNode : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr float kViewWidth = 488.0f;
  static constexpr float kViewHeight = 262.0f;
  static constexpr float kTileStep = 97.0f;
  static constexpr int kColumns = 5;
  static constexpr const char* kSelectEvent = "REFRESH_SYNTHESIS_SELECT_VIEW";
  static constexpr const char* kCancelEvent = "REFRESH_SYNTHESIS_CANCELL_VIEW";
  static constexpr const char* kGuideEvent = "REFRESH_TETRIS_GUIDE_VIEW";
  static constexpr int kGuideStep = 1000082;

  static TetrisBagNode* create(TETRIS_BAG_TYPE type);
  ~TetrisBagNode() override;
  bool init(TETRIS_BAG_TYPE type);
  void updateView(TETRIS_BAG_TYPE type);
  void selGuide(float dt);
  void selectView(TetrisView* tile);
  void refreshRareArrow();
  void refreshColorArrow();

  // The scrolled content's height for n tiles.
  static float contentHeight(int tiles);
  const std::vector<TetrisView*>& getTiles() const { return _tiles; }
  cocos2d::extension::ScrollView* getList() const { return _list; }
  cocos2d::Sprite* getRareDropDown() const { return _rareDropDown; }
  cocos2d::Sprite* getColorDropDown() const { return _colorDropDown; }
  int getRareFilter() const { return _rareFilter; }
  int getColorFilter() const { return _colorFilter; }

  void scrollViewDidScroll(cocos2d::extension::ScrollView*) override {}
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}

 private:
  void createFilterNode();
  void createFilterNode2();
  void addOption(cocos2d::Sprite* dropDown, int row, const std::string& text, float left, float rowCentre,
                 const std::function<void()>& pick);
  void pickRare(int value);
  void pickColor(int value);
  void onTileTapped(TetrisView* tile);
  // Hides each open drop-down that the world point lies outside of.
  void closeDropDownsOutside(const cocos2d::Vec2& world);
  static void send(const char* event, void* data = nullptr);

  TETRIS_BAG_TYPE _type = TETRIS_BAG_TYPE_MOSAIC;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::extension::ScrollView* _list = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _tapArmed = false;
  int _rareFilter = 7;
  int _colorFilter = 5;
  cocos2d::Sprite* _rareArrow = nullptr;
  cocos2d::Sprite* _colorArrow = nullptr;
  cocos2d::Sprite* _rareDropDown = nullptr;
  cocos2d::Sprite* _colorDropDown = nullptr;
  cocos2d::Label* _rareCaption = nullptr;
  cocos2d::Label* _colorCaption = nullptr;
  cocos2d::Sprite* _colorSwatch = nullptr;
  cocos2d::Label* _countCaption = nullptr;
  cocos2d::Vec2 _savedOffset = cocos2d::Vec2(-999, -999);
  std::vector<TetrisView*> _tiles;
  cocos2d::EventListenerCustom* _refreshListener = nullptr;
};
