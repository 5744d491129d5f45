#pragma once

#include "ui/BaseLayer.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
class Label;
class TextureLoader;
class Menu;
class Sprite;
}  // namespace cocos2d

// The stair choice: two cards drawn for the floor, one taken for free, both after a rewarded
// video, or none; then the hero goes down. The close button and the back key keep the hero on
// the floor. Buff cards apply at once, currency cards go to the run's own mode, goods cards to
// its bag; everything is saved before the descent goes on, and the cards grant only once.
class DownstairsChoiceLayer : public BaseLayer {
 public:
  using Callback = std::function<void()>;
  // Opens the bag screen over the dialog; onClosed runs when it closes. False when it cannot.
  using BagOpener = std::function<bool(Callback onClosed)>;
  static constexpr int kDefaultPrice = 10;
  static constexpr int kGold = 93001;
  static constexpr int kDiamond = 93002;
  static constexpr int kEndlessScore = 93003;
  static constexpr int kErmn = 93004;
  static constexpr int kErms = 93005;
  static constexpr int kRunesScore = 93006;
  static constexpr int kPetBook = 93007;
  static constexpr int kVideoAdType = 6;

  // What the selected cards grant, before anything is given.
  struct Grant {
    std::vector<int> buffs;
    // Slot order of the reward dialog: gold, diamonds, ermn, erms, endless score, runes score, pet book.
    std::array<int, 7> currencies{};
    std::map<int, int> goods;  // id to count; a second card of the same id keeps the first count
    bool hasGoodsOrCurrency = false;
  };

  // What both exits do first: the pending choice (or a fresh draw of the floor's drop list) is
  // stored and the dialog opened on the running scene. False, nothing shown, without a choice.
  // onDescend runs after the pending choice has been cleared.
  static bool offer(Callback onDescend, Callback onClose);
  // Whether there are cards to offer: the pending ids of an unfinished choice, or the floor's drop list.
  static bool hasChoices();
  // Queues on the loader what the dialog opens with: its sheets' textures and the font pages of
  // its fixed texts and numbers (a card title's rarer characters may still load when shown).
  static void prefetchTextures(cocos2d::TextureLoader& loader);
  static DownstairsChoiceLayer* create(const std::string& choices, int price, Callback onDescend, Callback onClose);
  // The two card texts ("id,count", "0,0" when empty) of a choice text "id,count;id,count".
  static std::array<std::string, 2> parseChoices(const std::string& choices);
  static bool isBuffId(int id);
  // The cards' price: the floor's "consume" value as an integer, 10 without one.
  static int priceOf(const std::string& consume);
  // The reward-dialog slot of a currency id, -1 for any other id.
  static int currencySlot(int id);
  static Grant collect(const std::array<std::string, 2>& cards, bool first, bool second);
  // The bag screen the bag-full dialog's clean-up opens; none logs "not available yet".
  static void setBagOpener(BagOpener opener);

  bool init() override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  // The bag screen closed: the grant is tried again.
  void closeBagCallback();

  void toggleCard(int which);
  void giveReward();
  void goDownClicked();
  void videoClicked();
  void closeClicked();

  const std::array<std::string, 2>& getCards() const { return _cards; }
  bool isFirstSelected() const { return _firstSelected; }
  bool isSecondSelected() const { return _secondSelected; }
  bool isGranted() const { return _granted; }
  int getPrice() const { return _price; }

 protected:
  DownstairsChoiceLayer(const std::string& choices, int price, Callback onDescend, Callback onClose);
  ~DownstairsChoiceLayer() override;

 private:
  // Cleared when the dialog goes: a video reward that comes later reaches nobody.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  void buildCard(int index, float x, float hintY);
  std::string getCardTitle(int id) const;
  cocos2d::Node* createCardIcon(int id, int count) const;
  void showBagFull(const Grant& grant, const std::vector<int>& goodsIds);
  // Gives what is granted apart from goods (buffs and currencies), once.
  void grantBuffs(const Grant& grant);
  void grantCurrencies(const Grant& grant);
  void leave(bool descend);

  Callback _onDescend;
  Callback _onClose;
  std::string _choices;
  int _price = kDefaultPrice;
  std::array<std::string, 2> _cards{"0,0", "0,0"};
  bool _firstSelected = false;
  bool _secondSelected = false;
  bool _granted = false;
  bool _waitingForBag = false;
  bool _left = false;
  cocos2d::Sprite* _background = nullptr;
  std::array<cocos2d::Sprite*, 2> _frames{};
  std::array<cocos2d::Sprite*, 2> _hooks{};
  cocos2d::Label* _hintLabel = nullptr;
  cocos2d::Menu* _descendMenu = nullptr;
  cocos2d::Menu* _adMenu = nullptr;
};
