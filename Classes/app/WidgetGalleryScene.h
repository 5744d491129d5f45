#pragma once

#include <string>

#include "cocos2d.h"

// The toolkit's widgets one page at a time, with goods of the goods tables; "Next" turns the page.
class WidgetGalleryScene : public cocos2d::Scene {
 public:
  enum Page { TIPS, PANEL, WEALTH, BILL_HINT, GOODS_CARD, REWARD, FILTER, ITEM_BAR, BATTLE, BUFFS, DAMAGE, GOODS, HERO_UNLOCK,
              COMPETENCE, CARDS, CARD_PICKER, CARD_REFINE, CARD_OBTAINED, CODEX, CHERUBS, CHERUB_GROWTH, CHERUB_CHOICE,
              CHERUB_BOX, PETS, PAGE_COUNT };
  static constexpr const char* kPageName = "GalleryPage";
  // Goods ids the gallery shows.
  static constexpr int kSword = 10001;
  static constexpr int kArmour = 20001;
  static constexpr int kPotion = 90001;

  CREATE_FUNC(WidgetGalleryScene);
  bool init() override;

  void showPage(Page page);
  // A page by its number (1..PAGE_COUNT) or short name ("tip", "panel", ...); -1 when neither.
  static int pageForName(const std::string& name);
  Page getPage() const { return _page; }
  // Where the page's widget is: the layer or node that was added for it.
  cocos2d::Node* getPageNode() const;

 private:
  cocos2d::Node* buildPage(Page page);
  void nextPage();

  Page _page = TIPS;
  cocos2d::Label* _title = nullptr;
};
