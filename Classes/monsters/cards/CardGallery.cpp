/*
 * Builds the card screens on a fixed sample collection, each returned inside a plain holder node.
 * buildPage installs the sample before it creates anything, so a screen already finds it in the
 * shared card manager. The sample state, the clocks and the time requester stay installed after
 * the call.
 */
#include "monsters/cards/CardGallery.h"

#include "monsters/DocumentMonstersLayer.h"
#include "monsters/MonsterManager.h"
#include "monsters/cards/CardUi.h"
#include "monsters/cards/GetMonsterCardLayer.h"
#include "monsters/cards/MonsterCardBookRefineLayer.h"
#include "monsters/cards/MonsterCardManager.h"
#include "monsters/cards/MonsterCardMosaicSelectLayer.h"
#include "monsters/cards/MonsterCardRootLayer.h"

#include "cocos2d.h"

USING_NS_CC;

namespace CardGallery {

namespace {
constexpr long long kSampleTime = 1767574800;  // 2026-01-05 01:00 UTC
// The largest scale at which a full screen stays clear of the gallery's title and its "Next".
constexpr float kPageScale = 0.89f;
constexpr int kCodexMonster = 1005;
}  // namespace

void useSample()
{
  MonsterCardManager* cards = MonsterCardManager::getInstance();
  // Both clocks stand still at the sample time, so times measured against them do not change from
  // one build to the next.
  cards->setClock([] { return kSampleTime; });
  cards->setDeviceClock([] { return kSampleTime; });
  // Answers at once, inside the request call itself, so no server is contacted.
  cardui::setTimeRequester([](std::function<void(bool)> answer) { answer(true); });
  MonsterCardManager::StoredState state;
  state.level = 9;
  state.exp = 35;
  state.refineTime = std::to_string(kSampleTime);
  state.ordinaryNumber = 3;
  state.specialNumber = 10;
  state.cardData = "81002;2;0;1;1,81003;1;0;1;2,85001;2;0;1;5,81004;1;0;0;0,81008;4;0;0;0,81001;3;1;0;0,85002;1;1;0;0";
  // Against the fixed clock these two stamps lie 754 s (12 min 34 s) ahead and 5 s behind, giving
  // one casting still running and one already over.
  state.casting = "1;81004;0,2;81008;" + std::to_string(kSampleTime + 754) + ",3;81001;" +
                  std::to_string(kSampleTime - 5) + ",4;0;0,5;0;0";
  cards->showState(state);
}

Node* buildPage(Page page)
{
  useSample();
  Node* screen = nullptr;
  switch (page) {
    case ROOT: screen = MonsterCardRootLayer::create(); break;
    case PICKER: screen = MonsterCardMosaicSelectLayer::create(MONSTER_CARD_MOSAIC_SELECT_TYPE::ANY_FREE, nullptr, true); break;
    case REFINE: screen = MonsterCardBookRefineLayer::create(); break;
    case OBTAINED: screen = GetMonsterCardLayer::create(85002, nullptr); break;
    case CODEX: {
      // A monster met at the normal difficulty (in memory only).
      MonsterManager::getInstance()->addKnownMonsterId(1, kCodexMonster, 1);
      MonsterBase* monster = MonsterManager::getInstance()->createMonster(1, kCodexMonster, 1, 0);
      auto* holder = Node::create();
      if (monster) {
        auto* page = DocumentMonstersLayer::create(monster, 1);
        // The banner is centred on the page: its lower-left corner at (60, 150).
        const Size banner = page->banner->getContentSize();
        // With a banner of 200 x 100, for example, the page goes to (160, 200), which puts the
        // banner's corner at (60, 150).
        page->setPosition(60 + banner.width / 2, 150 + banner.height / 2);
        holder->addChild(page);
      }
      // Returns its own holder because this page is not scaled like the others; when no monster
      // could be made, the holder is empty.
      return holder;
    }
    // PAGE_COUNT ends here too: the result is null, though the sample has been installed by then.
    default: return nullptr;
  }
  auto* holder = Node::create();
  // A screen that could not be created leaves an empty holder, not a null result.
  if (screen) {
    // Scaled about the window's centre.
    screen->setScale(kPageScale);
    holder->addChild(screen);
  }
  return holder;
}

}  // namespace CardGallery
