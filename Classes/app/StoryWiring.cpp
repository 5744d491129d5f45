/*
 * Connects the story papers, comics and guides to the ports through which dungeon, bag and town
 * reach them, and registers their tables with the new game and the reset. StoryFloor keeps the
 * nodes laid on the floors, StoryDocuments turns both stores into chapters for the bag, and the
 * free functions show comics over the running scene. DramaManager and CartoonManager hold the
 * shared state, so what one path marks as collected or seen is what the others read. A run works
 * on a copy of the story, and leaveRun decides whether that copy is kept before the main tables
 * are loaded again.
 */
#include "app/StoryWiring.h"

#include "bag/DocumentStorySource.h"
#include "data/DataController.h"
#include "dungeon/events/EventObject.h"
#include "dungeon/events/PlotStepHost.h"
#include "dungeon/model/GameControllerFloorState.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/views/StoryDecorations.h"
#include "hero/NewGameTables.h"
#include "hero/ZevuziDodOrazeru.h"
#include "quests/AchievementManager.h"
#include "state/GameController.h"
#include "state/GameReset.h"
#include "story/CartoonContentNode.h"
#include "story/CartoonManager.h"
#include "story/DecorationNode.h"
#include "story/DramaContentNode.h"
#include "story/DramaManager.h"
#include "story/DramaObject.h"
#include "story/MainCartoonData.h"
#include "story/MainDramaData.h"
#include "story/NoviceGuideLayer.h"
#include "story/NoviceGuideManage.h"
#include "story/SubCartoonData.h"
#include "story/SubDramaData.h"
#include "town/TownScreens.h"
#include "ui/BlackTextLayer.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <memory>
#include <optional>

USING_NS_CC;

namespace {

constexpr int kResetOrder = GameReset::kSecondGroup + 27;
constexpr float kPaperDrop = 10;
// Depth falls as y rises, so a piece lower on the map is drawn in front: y 300 gives 99700, y 200
// gives 99800.
constexpr int kDepthBase = 100000;
constexpr int kComicTitleText = 6002000;
// The bag's story pages: a paper's text lies on the opened paper, a comic on its background.
constexpr const char* kPaperAnimation = "textpaper";
constexpr const char* kComicBackground = "comic_bg.png";
constexpr int kComicPagesZ = 999;
constexpr int kPrologueComic = 90101;
constexpr int kTavernComic = 90201;
constexpr const char* kPrologueText = "521263";
constexpr const char* kTavernText = "5193110";
constexpr int kGhostComic = 90104;
constexpr const char* kGhostText = "521264";
constexpr const char* kChapterHintText = "521021";
constexpr float kChapterTextSeconds = 1.5f;
constexpr int kChapterTextZ = 1000;

DramaManager* story() { return DramaManager::getInstance(); }
CartoonManager* comics() { return CartoonManager::getInstance(); }

// A chapter's new mark read from the store's chapter, held while the documents list keeps it.
template <class Chapter>
std::function<bool()> storeNewMark(Chapter* chapter, bool (Chapter::*mark)() const)
{
  // One retain is paired with one release in the shared pointer's deleter, however often the
  // returned function is copied. The mark is asked of the store at every call, so it follows
  // changes made after the list was built.
  chapter->retain();
  std::shared_ptr<Chapter> held(chapter, [](Chapter* c) { c->release(); });
  return [held, mark] { return (held.get()->*mark)(); };
}

// The decorations of the floor shown and the papers laid so far, each list in the order they were
// placed. A cell's lookup answers the one placed first there.
class StoryFloor : public StoryDecorations {
 public:
  // Gives null when the cell has no tile, no floor is loaded or the piece can't be made; nothing
  // is added or recorded then.
  Node* placeDecoration(Node* map, const Vec2& cell) override
  {
    MapManager* model = MapManager::getInstance();
    const TileData* tile = model->getTileData(cell);
    const MapData* floorData = model->getMapData();
    if (!tile || !floorData) return nullptr;
    DecorationNode* piece = DecorationNode::create(floorData->style, tile->objectID, floorData->backRoomCategory, 0);
    if (!piece) return nullptr;
    piece->setCell(cell);
    // The story is the related tile's; without related cells none, and a missing tile leaves it as made.
    if (tile->relatedCoordinates.empty()) {
      piece->setDramaId(0);
    } else if (const TileData* holder = model->getTileData(tile->relatedCoordinates.front())) {
      piece->setDramaId(holder->objectID);
    }
    piece->setTriggered(tile->isTriggered);
    map->addChild(piece, kDepthBase - static_cast<int>(piece->getPositionY()));
    // The list retains the piece, so it stays valid here even after something else takes it off
    // the map.
    _decorations.pushBack(piece);
    return piece;
  }
  void removeDecoration(const Vec2& cell) override
  {
    // Runs over a copy because erasing shifts the list being walked; the copy's references also
    // keep each piece alive until its turn is over. Every piece on the cell goes, not just the
    // first.
    for (DecorationNode* piece : cocos2d::Vector<DecorationNode*>(_decorations)) {
      if (piece->getVec() != cell) continue;
      piece->removeFromParent();
      _decorations.eraseObject(piece);
    }
  }
  Node* decorationAt(const Vec2& cell) const override
  {
    for (DecorationNode* piece : _decorations) {
      if (piece->getVec() == cell) return piece;
    }
    return nullptr;
  }
  bool fireDecoration(Node* decoration, float delay) override
  {
    auto* piece = dynamic_cast<DecorationNode*>(decoration);
    if (!piece) {
      log("story: the piece a story event triggers is not found as a decoration");
      return false;
    }
    // A piece that is not on a running scene is not fired, and the caller learns it from false.
    if (!piece->isRunning()) return false;
    if (delay <= 0) {
      piece->trigger({});
    } else {
      // The timer belongs to the piece itself, so removing the piece with cleanup cancels it and
      // the captured pointer is not used afterwards.
      piece->scheduleOnce([piece](float) { piece->trigger({}); }, delay, EventObject::kDramaDelayKey);
    }
    return true;
  }
  // The carpet is neither added to a map nor recorded in the lists, so that is left to the caller
  // and the removals here don't reach it. Without a floor, style and category fall back to 1.
  Node* createCarpet(int objectId, const Vec2& cell) override
  {
    const MapData* floorData = MapManager::getInstance()->getMapData();
    DecorationNode* carpet = DecorationNode::create(floorData ? floorData->style : 1, objectId, floorData ? floorData->backRoomCategory : 1, 0);
    if (carpet) carpet->setCell(cell);
    return carpet;
  }
  Node* placeDrama(Node* map, int dramaId, const Vec2& cell) override
  {
    DramaObject* paper = story()->createDramaObject(dramaId);
    if (!paper) return nullptr;
    map->addChild(paper);
    paper->setVec(cell);
    // The depth comes from the lowered position: a cell at y 300 puts the paper at 290 and its
    // z-order at 99710.
    const Vec2 at = MapManager::getInstance()->cellToPosition(cell) - Vec2(0, kPaperDrop);
    paper->setPosition(at);
    paper->setLocalZOrder(kDepthBase - static_cast<int>(at.y));
    _papers.pushBack(paper);
    return paper;
  }
  void removeDrama(const Vec2& cell) override
  {
    // Papers left on an earlier floor's map stay kept until picked up.
    for (DramaObject* paper : cocos2d::Vector<DramaObject*>(_papers)) {
      // A paper without a parent is skipped, so one kept from an earlier floor is not lost because
      // it has the same cell.
      if (paper->getVec() != cell || !paper->getParent()) continue;
      paper->removeFromParent();
      _papers.eraseObject(paper);
    }
  }
  void clearDecorations() override
  {
    // Only decorations are cleared; the papers stay in their own list.
    for (DecorationNode* piece : _decorations) piece->removeFromParentAndCleanup(true);
    _decorations.clear();
  }
  Node* dramaAt(const Vec2& cell) const override
  {
    // Also finds papers that are on no map any more; dramaOnMapAt is the lookup that leaves those
    // out.
    for (DramaObject* paper : _papers) {
      if (paper->getVec() == cell) return paper;
    }
    return nullptr;
  }
  Node* dramaOnMapAt(const Vec2& cell) const override
  {
    for (DramaObject* paper : _papers) {
      if (paper->getVec() == cell && paper->getParent()) return paper;
    }
    return nullptr;
  }
  bool triggerDrama(Node* node) override
  {
    auto* paper = dynamic_cast<DramaObject*>(node);
    if (!paper) {
      log("story: the paper the hero reached is not found as a story paper");
      return false;
    }
    if (!paper->isRunning()) return false;
    // If the trigger takes the paper off its map and it is forgotten here, the last references may
    // go while its own method still runs; this extra one keeps it alive until trigger returns.
    paper->retain();
    paper->trigger();
    paper->release();
    return true;
  }
  bool dramaCell(Node* node, Vec2& cell) const override
  {
    auto* paper = dynamic_cast<DramaObject*>(node);
    // On false the caller's cell is left as it was.
    if (!paper) return false;
    cell = paper->getVec();
    return true;
  }
  // Only ends the keeping: the paper is not taken off its map. False means that the node is no
  // story paper or is not in the list.
  bool forgetDrama(Node* paper) override
  {
    auto* kept = dynamic_cast<DramaObject*>(paper);
    if (!kept || !_papers.contains(kept)) return false;
    _papers.eraseObject(kept);
    return true;
  }

 private:
  cocos2d::Vector<DramaObject*> _papers;
  cocos2d::Vector<DecorationNode*> _decorations;
};

// The bag's documents list over the two stores.
class StoryDocuments : public DocumentStorySource {
 public:
  std::vector<DocumentChapter*> chapters() override
  {
    // Each call rebuilds the list and destroys the chapters handed out before, so callers must not
    // keep pointers across calls. The pages are copies of the stores' state at this moment; only
    // the new mark is read live.
    _chapters.clear();
    for (MainDramaData* main : story()->getDramaCatalogue()) {
      auto chapter = std::make_unique<DocumentChapter>();
      chapter->kind = DocumentChapter::Kind::Story;
      chapter->mainQuest = main->isMain();
      chapter->title = main->getTitle();
      chapter->newMark = storeNewMark(main, &MainDramaData::hasNewSubDrama);
      for (SubDramaData* entry : main->getSubDramaDatas()) {
        chapter->pages.push_back({entry->getID(), entry->isCollected(), entry->isNew(), entry->getTitle(), entry->getContent()});
      }
      _chapters.push_back(std::move(chapter));
    }
    // Comic chapters follow the story ones, in the order of these four catalogues.
    for (const auto& catalogue : {comics()->getCartoonCatalogue(), comics()->getRaceCatalogue(), comics()->getSoulCatalogue(),
                                  comics()->getSongCatalogue()}) {
      for (MainCartoonData* main : catalogue) {
        auto chapter = std::make_unique<DocumentChapter>();
        chapter->kind = DocumentChapter::Kind::Comic;
        chapter->title = main->getTitle();
        chapter->newMark = storeNewMark(main, &MainCartoonData::hasNewSubCartoon);
        int number = 0;
        for (SubCartoonData* comic : main->getSubCartoonDatas()) {
          // Comics are titled by number, starting again at 1 in each chapter; uncollected ones
          // count too, so a comic's number does not change as others are found.
          const std::string title = StringUtils::format(LocalString::getLocalString(std::to_string(kComicTitleText)).c_str(), ++number);
          chapter->pages.push_back({comic->getID(), comic->isCollected(), comic->isNew(), title, ""});
        }
        _chapters.push_back(std::move(chapter));
      }
    }
    std::vector<DocumentChapter*> list;
    for (auto& chapter : _chapters) list.push_back(chapter.get());
    return list;
  }

  // Marks the page in the store even if this chapter does not list it. The chapter's copy is
  // updated by hand so that the open list agrees without a rebuild, and this happens even when the
  // save fails; the result reports only the save.
  bool markSeen(DocumentChapter& chapter, int pageId) override
  {
    const int k = chapter.indexOf(pageId);
    bool saved = true;
    if (chapter.kind == DocumentChapter::Kind::Story) {
      story()->markSubDramaSeen(pageId);
      saved = story()->saveAll();
    } else {
      comics()->markSubCartoonSeen(pageId);
      saved = comics()->saveAll();
    }
    if (k >= 0) chapter.pages[static_cast<size_t>(k)].isNew = false;
    return saved;
  }

  // Null for a page not yet collected or when either part can't be made. The text or comic hangs
  // on its background, so the caller adds and places a single node.
  Node* createPageNode(const DocumentChapter& chapter, const DocumentPage& page) override
  {
    if (!page.collected) return nullptr;
    if (chapter.kind == DocumentChapter::Kind::Story) {
      auto* paper = spine::SkeletonAnimation::createWithFile("fx_map_storypaper.json", "fx_map_storypaper.atlas", 1);
      DramaContentNode* text = DramaContentNode::create(page.title, page.content);
      if (!paper || !text) return nullptr;
      paper->setAnimation(0, kPaperAnimation, false);
      text->setAnchorPoint(Vec2(0.5f, 0.5f));
      text->setPosition(Vec2::ZERO);
      paper->addChild(text);
      return paper;
    }
    Sprite* background = Sprite::createWithSpriteFrameName(kComicBackground);
    CartoonContentNode* comic = CartoonContentNode::create(page.id, true);
    if (!background || !comic) return nullptr;
    comic->setPosition(Vec2::ZERO);
    background->addChild(comic);
    return background;
  }

 private:
  std::vector<std::unique_ptr<DocumentChapter>> _chapters;
};

// A comic marked collected and saved; false when the catalogue lacks it.
bool collectComic(int comicId)
{
  if (!comics()->getSubCartoonData(comicId)) {
    log("comics: comic %d not found in the catalogue", comicId);
    return false;
  }
  comics()->unlockCartoon(comicId);
  // A failed save still returns true: the comic is already unlocked in memory, so it can be shown
  // now.
  if (!comics()->saveAll()) log("comics: comic %d was not saved; it is saved with the next change", comicId);
  return true;
}

// A comic's pages in reading mode over the running scene, on their background.
void showComicPages(int comicId, int zOrder)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return;
  // The pages and the frame are both made before anything joins the scene, so a failure leaves no
  // empty layer behind.
  CartoonContentNode* node = CartoonContentNode::create(comicId, false);
  if (!node) {
    log("comics: the pages of comic %d not found", comicId);
    return;
  }
  auto* background = Sprite::createWithSpriteFrameName(kComicBackground);
  if (!background) {
    log("comics: the frame %s not found", kComicBackground);
    return;
  }
  auto* host = Layer::create();
  host->setName("ComicPagesLayer");
  background->setPosition(Director::getInstance()->getWinSize() / 2);
  background->addChild(node);
  host->addChild(background);
  scene->addChild(host, zOrder);
}

// A chapter's comic over the running scene, once collected and saved.
void showComic(int comicId, int zOrder)
{
  // Checked before collecting: without a scene the comic would be marked collected unseen, and the
  // chapter would not offer it again.
  if (!Director::getInstance()->getRunningScene()) return;
  if (collectComic(comicId)) showComicPages(comicId, zOrder);
}

// A chapter's black-screen text, then each of its comics not yet collected (the last listed on top).
void showComicChapter(const char* textId, const std::vector<std::pair<int, int>>& comicsAndOrders)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return;
  // The comics are tested in the callback, not here, so one collected while the text was up is
  // left out. The list is captured by value because this function has returned by then.
  auto* text = BlackTextLayer::create(
      [comicsAndOrders](bool) {
        for (const auto& [comicId, zOrder] : comicsAndOrders) {
          SubCartoonData* comic = comics()->getSubCartoonData(comicId);
          if (comic && !comic->isCollected()) showComic(comicId, zOrder);
        }
      },
      textId, kChapterHintText, true, false, kChapterTextSeconds);
  if (text) scene->addChild(text, kChapterTextZ);
}

// The town's prologue once a run went past the first floor; the tavern's chapter in the tavern.
void showTownComics()
{
  // A highest level of 0 or 1 shows nothing.
  if (GameController::getInstance()->getCompleteMaxVornLevel() <= 1) return;
  SubCartoonData* prologue = comics()->getSubCartoonData(kPrologueComic);
  SubCartoonData* tavern = comics()->getSubCartoonData(kTavernComic);
  // The first comic stands for its whole chapter: once it is collected the chapter is not started
  // again. At most one chapter starts per call, and the tavern's waits until the prologue's is
  // collected.
  if (prologue && !prologue->isCollected()) {
    // The first comic gets the highest z-order and so lies on top: 90101 at 1001, 90102 at 1000,
    // 90103 at 999.
    showComicChapter(kPrologueText, {{kPrologueComic + 2, 999}, {kPrologueComic + 1, 1000}, {kPrologueComic, 1001}});
  } else if (tavern && !tavern->isCollected() && ZevuziDodOrazeru::getInstance()->inBar) {
    // Both share 999, so the order of adding decides: 90201 comes last and lies over 90202.
    showComicChapter(kTavernText, {{kTavernComic + 1, 999}, {kTavernComic, 999}});
  }
}

// The ghost island's chapter on landing there, once.
void showGhostComics()
{
  SubCartoonData* ghost = comics()->getSubCartoonData(kGhostComic);
  if (ghost && !ghost->isCollected()) {
    // Stacked like the prologue: 90104 on top at 1001, 90106 lowest at 999.
    showComicChapter(kGhostText, {{kGhostComic + 2, 999}, {kGhostComic + 1, 1000}, {kGhostComic, 1001}});
  }
}

// When no guide layer can be made, finished runs at once, so a caller that waits for it goes on;
// an empty one is skipped.
void openGuide(int guideId, const Vec2& worldPoint, std::function<void()> finished)
{
  if (NoviceGuideLayer* layer = NoviceGuideLayer::create(guideId, worldPoint, finished, false)) {
    layer->show();
  } else if (finished) {
    finished();
  }
}

}  // namespace

namespace StoryWiring {

void install()
{
  GuideHooks::setNoviceGuide([](int guideId, const Vec2& worldPoint) { openGuide(guideId, worldPoint, {}); });
  GuideHooks::setFinishingGuide(
      [](int guideId, const Vec2& worldPoint, std::function<void()> finished) { openGuide(guideId, worldPoint, std::move(finished)); });
  // Collecting and showing are separate here: the second callback opens the pages without marking
  // the comic.
  PlotStepHost::setComicPages({[](int comicId) { (void)collectComic(comicId); },
                               [](int comicId) { showComicPages(comicId, kComicPagesZ); }});
  TownScreens::setOpener(TownScreen::Comics, showTownComics);
  TownScreens::setOpener(TownScreen::GhostComics, showGhostComics);
  // Static, because the port is given the address and uses it after install has returned.
  static StoryFloor floor;
  StoryDecorations::install(&floor);
  static StoryDocuments documents;
  DocumentStorySource::install(&documents);
  story()->setChapterReport([](int chapter) { AchievementManager::getInstance()->countChapterAchievement(chapter); });
  // The floors lay only papers the catalogue holds and the player has not collected.
  GameControllerFloorState::setSubDramaReader([](int dramaId) -> std::optional<bool> {
    const SubDramaData* paper = story()->getSubDramaData(dramaId);
    if (!paper) return std::nullopt;
    return paper->isCollected();
  });
  // Setting a port again only replaces it, but the steps below are added to lists, so a second
  // install must stop here or each would be registered twice.
  static bool tablesAdded = false;
  if (tablesAdded) return;
  tablesAdded = true;
  // The load comes last so that the store in memory matches the freshly made tables instead of the
  // previous game.
  NewGameTables::add(NewGameTables::kStory, "story", [] {
    story()->dropTables();
    story()->createTables();
    story()->loadFromDatabase(false);
  });
  NewGameTables::add(NewGameTables::kComics, "comics", [] {
    comics()->dropTables();
    comics()->createTables();
    comics()->loadFromDatabase(false);
  });
  // The reset drops the tables without making them again; the guides' progress is cleared in the
  // same step.
  GameReset::addDrop(kResetOrder, "story, comics and guides", [] {
    story()->dropTables();
    comics()->dropTables();
    NoviceGuideManage::getInstance()->resetAllGuides();
  });
}

void dropFirstGameTables()
{
  story()->dropTables();
  comics()->dropTables();
}

void setUpTables()
{
  story()->createTables();
  story()->upgradeTables();
  comics()->upgradeTables();
}

void loadForTown()
{
  // Switched off before the load, so that the load reads the main table and not the run's copy.
  story()->setUseTemp(false);
  story()->loadFromDatabase(false);
  comics()->loadFromDatabase(false);
}

void leaveRun(bool finished)
{
  // The save must come before the commit, or the last papers would be missing from what is taken
  // over. An unfinished run skips both, and the load below then replaces its papers in memory with
  // the main table's. A failure is only logged, so the town is loaded in any case.
  if (finished && !story()->saveAll()) log("story: the run's last papers were not saved");
  if (finished && !story()->commitTempTable()) log("story: the run's papers were not taken back");
  loadForTown();
}

}  // namespace StoryWiring
