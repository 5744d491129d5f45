#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

#include <vector>

struct WebMail;

// The mailbox: the server mail as a list of rows, or one mail opened with its lines, its rewards
// and a receive or delete button. It redraws from the mail store on every "MAIL_BOX_LAYER_REFRESH"
// (the list replies post it); claims and deletions go through the web controller, whose replies
// bring the new list. A tap outside the panel goes back from an opened mail, else closes; the
// back key does neither.
class MailBoxLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kZOrder = 999;
  static constexpr float kListWidth = 520;
  static constexpr float kListHeight = 622;
  static constexpr float kButtonY = 232;
  static constexpr int kNoMailText = 1200019;
  static constexpr int kDeleteAllText = 1200016;
  static constexpr int kBagShortText = 1200020;
  static constexpr int kWaitingTexts[2] = {1200017, 1200018};
  // Goods ids outside this range need room in the bag.
  static constexpr int kFirstCurrency = 93001;
  static constexpr int kLastCurrency = 93011;

  static MailBoxLayer* create();
  ~MailBoxLayer() override;
  bool init() override;

  void refreshMailBox();
  void refreshMailList();
  void refreshMailContent(int mailId);
  void showWaitingNode();
  void removeWaitingNode();

  // The actions of the buttons.
  void receiveMail(int mailId);
  void receiveAll();
  void deleteMail(int mailId);
  void deleteAll();

  // What a tap outside the panel does: from an opened mail back to the list, else close.
  void closeOrBack();

  // The layer's touches, in world space.
  void touchBegan(const cocos2d::Vec2& location);
  void touchMoved(const cocos2d::Vec2& location);
  void touchEnded(const cocos2d::Vec2& location);

  // Goods among the rewards of these mails that need bag room.
  static int goodsNeedingRoom(const std::vector<const WebMail*>& mails);

  bool isContentShown() const { return _contentShown; }
  cocos2d::Sprite* getBoard() const { return _board; }
  cocos2d::Node* getContentNode() const { return _contentNode; }
  cocos2d::Node* getWaitingNode() const { return _waitingNode; }

 private:
  MailBoxLayer() = default;
  cocos2d::Rect panelArea() const;
  void addButton(cocos2d::Node* parent, const char* frame, const cocos2d::Vec2& at, const char* name,
                 const cocos2d::ccMenuCallback& action);
  // Asks first when the bag is short of room.
  void withBagRoom(const std::vector<const WebMail*>& mails, std::function<void()> send);

  cocos2d::Sprite* _board = nullptr;
  cocos2d::EventListenerCustom* _refreshListener = nullptr;
  bool _closeArmed = false;
  cocos2d::Vec2 _touchStart;
  bool _contentShown = false;
  cocos2d::extension::ScrollView* _listScrollView = nullptr;
  cocos2d::Vec2 _savedOffset = cocos2d::Vec2(0, 1);
  cocos2d::Node* _contentNode = nullptr;
  cocos2d::Node* _waitingNode = nullptr;
  bool _closing = false;
};
