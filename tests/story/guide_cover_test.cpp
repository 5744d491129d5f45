// A guide step's blurred snapshot over floor 1 is an opaque cover: what lies wholly under it (round
// the cut-out) is not drawn, what meets the cut-out and what the step draws above it is, and the
// frame is the one the see-through snapshot gave. Frames saved in every language.
#include "../dungeon_play/DungeonTestSupport.h"

#include "actors/Hero.h"
#include "bag/BagRootLayer.h"
#include "app/GameWiring.h"
#include "data/RandomSource.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "story/NoviceGuideLayer.h"
#include "actors/DamageLayer.h"
#include "actors/MonsterBase.h"
#include "app/WidgetGalleryScene.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/TileData.h"
#include "items/ItemsGoodsSource.h"
#include "ui/GetGoodsLayer.h"
#include "ui/BlurSnapshot.h"
#include "ui/GuideHooks.h"
#include "ui/LocalString.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/effects/ClippingNode.h"
#include "cocos2d/effects/RenderTexture.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/Image.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/ScreenCoverage.h"
#include "cocos2d/render/Shaders.h"
#include "cocos2d/menu/Menu.h"
#include "cocos2d/testing/TestDriver.h"

#include "../support/GuideSteps.h"
#include "../support/LanguageFolder.h"
#include "../support/PlainApplication.h"
#include "../support/TestLanguages.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

constexpr int kDamageGuide = 1000023;     // picture set 1: a ring cut out round the hero
constexpr int kNoPictureGuide = 1000035;  // no cut-out

// The snapshot as the guide drew it see-through: the blurred capture with the alpha the blur left,
// which lets the screen beneath show where the scene drew nothing or drew see-through.
RenderTexture* seeThroughSnapshot(Node* leftOut)
{
  const Size win = Director::getInstance()->getWinSize();
  const int w = static_cast<int>(win.width);
  const int h = static_cast<int>(win.height);
  FileUtils* files = FileUtils::getInstance();
  const std::string source = files->getStringFromFile(files->fullPathForFilename("example_Blur.fsh"));
  GLProgram* program = GLProgram::createWithByteArrays(ccPositionTextureColor_noMVP_vert, source.c_str());
  RenderTexture* capture = RenderTexture::create(w, h);
  leftOut->setVisible(false);
  capture->begin();
  Director::getInstance()->getRunningScene()->visit();
  capture->end();
  leftOut->setVisible(true);
  Sprite* shot = Sprite::createWithTexture(capture->getSprite()->getTexture());
  shot->setPosition(win.width / 2, win.height / 2);
  shot->setScale(1, -1);
  GLProgramState* state = GLProgramState::create(program);
  state->setUniformVec2("resolution", Vec2(win.width, win.height));
  state->setUniformFloat("blurRadius", 8);
  state->setUniformFloat("sampleNum", 5);
  shot->setGLProgramState(state);
  RenderTexture* blurred = RenderTexture::create(w, h);
  blurred->begin();
  shot->visit();
  blurred->end();
  blurred->setAnchorPoint(Vec2(0.5f, 0.5f));
  blurred->setPosition(win.width / 2, win.height / 2);
  return blurred;
}

// Texels of the render texture whose alpha is not 255.
int seeThroughTexels(RenderTexture* texture)
{
  Image* image = texture->newImage(false);
  if (!image) return -1;
  int count = 0;
  for (ssize_t i = 3; i < image->getDataLen(); i += 4) count += image->getData()[i] != 255;
  image->release();
  return count;
}

// The largest difference of one channel between two frames of the same size.
int channelGap(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
  if (a.size() != b.size()) return 256;
  int gap = 0;
  for (size_t i = 0; i < a.size(); ++i) gap = std::max(gap, std::abs(a[i] - b[i]));
  return gap;
}

struct Frame {
  std::vector<uint8_t> pixels;
  ssize_t batches = 0;
  ssize_t hidden = 0;
  float coverage = 0;
};

Frame draw(bool hide)
{
  Renderer* renderer = Director::getInstance()->getRenderer();
  renderer->setHidingUnderOpaque(hide);
  renderer->setCoverageCounting(true);
  Director::getInstance()->redraw();
  renderer->setCoverageCounting(false);
  renderer->setHidingUnderOpaque(true);
  return {Director::getInstance()->getOpenGLView()->readPixels().rgba, renderer->getDrawnBatches(), renderer->getHiddenUnderOpaque(),
          renderer->getDrawnCoverage()};
}

// The area of the drawn pieces that meet the hole, each clipped to the screen (and its scissor). A
// piece is a run of triangles that share corners (a quad, a mesh): the renderer hides what lies
// wholly under the covers round the hole one quad or mesh at a time.
class DrawingThroughHole : public DrawObserver {
 public:
  explicit DrawingThroughHole(const Rect& hole) : _hole(hole) {}
  void batchDrawn(const DrawnBatch& batch) override
  {
    Rect clip(Vec2::ZERO, Director::getInstance()->getWinSize());
    if (batch.scissor) clip = clip.intersection(*batch.scissor);
    const auto at = [&batch](ssize_t index) {
      const Vec3& v = batch.vertices[batch.indices[index]].vertices;
      return Vec2(v.x, v.y);
    };
    for (ssize_t first = 0; first + 2 < batch.indexCount;) {
      ssize_t end = first + 3;
      while (end + 2 < batch.indexCount && sharesCorner(batch.indices + end - 3, batch.indices + end)) end += 3;
      Rect box(at(first), Size::ZERO);
      float area = 0;
      for (ssize_t i = first; i < end; i += 3) {
        for (ssize_t k = i; k < i + 3; ++k) box.merge(Rect(at(k), Size::ZERO));
        area += ScreenCoverage::clippedTriangleArea(at(i), at(i + 1), at(i + 2), clip);
      }
      const Rect shown = box.intersection(clip);
      if (shown.getMinX() < _hole.getMaxX() && shown.getMaxX() > _hole.getMinX() && shown.getMinY() < _hole.getMaxY() &&
          shown.getMaxY() > _hole.getMinY()) {
        meeting += area;
      }
      first = end;
    }
  }
  float meeting = 0;

 private:
  static bool sharesCorner(const unsigned short* a, const unsigned short* b)
  {
    for (int i = 0; i < 3; ++i) {
      for (int k = 0; k < 3; ++k) {
        if (a[i] == b[k]) return true;
      }
    }
    return false;
  }
  Rect _hole;
};

// The cut-out in the cover, in world points: the part of its own sprite it still draws; none
// without a cut-out.
Rect holeIn(RenderTexture* cover)
{
  Sprite* whole = cover->getSprite();
  if (!whole->hasDrawnPart()) return Rect::ZERO;
  const Size size = whole->getContentSize();
  const Vec2 corner = cover->getPosition() - cover->getAnchorPointInPoints() - Vec2(size.width / 2, size.height / 2);
  const Rect& part = whole->getDrawnPart();
  return Rect(cover->getParent()->convertToWorldSpace(corner + part.origin), part.size);
}

// Floor 1 at its entrance over the fixture tables, with the given guide steps not yet shown.
class FloorGuideTest : public statetest::SaveTest {
 protected:
  void openFloor(std::initializer_list<int> notShown)
  {
    // The hero's fixture tables stay searched in every case (the language folder puts back the
    // paths it found), so each case builds floor 1 from the same tables and seed.
    statetest::useFixtureFolder("actors");
    // The language's folder first, as at launch, before anything reads a text.
    folder.emplace();
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
    GameWiring::install();
    test_support::markGuideStepsShown();
    for (int guideId : notShown) DataController::setIsFinishGuide(guideId, false);
    dungeontest::openFirstFloor(driver, 1);
    driver.step(2);
    ASSERT_NE(GameLayer::getInstance(), nullptr);
    ASSERT_NE(FightScene::hero(), nullptr);
  }
  void closeFloor()
  {
    test_support::markGuideStepsShown(false);
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    dungeontest::dropHero();
    folder.reset();
  }

  std::optional<test_support::LanguageFolder> folder;
  cocos2d::testing::TestDriver driver;
};

// The hero's first fight's guide steps not yet shown.
class GuideOverFloor : public FloorGuideTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    openFloor({kDamageGuide, kNoPictureGuide});
  }
  void TearDown() override
  {
    closeFloor();
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }
  // Opens the step as the first fight does, over the hero; the next render takes the snapshot.
  static NoviceGuideLayer* open(int guideId)
  {
    Hero* hero = FightScene::hero();
    GuideHooks::showNoviceGuide(guideId, hero->getParent()->convertToWorldSpace(hero->getPosition()) + Vec2(0, 40));
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (auto* guide = dynamic_cast<NoviceGuideLayer*>(child)) return guide;
    }
    return nullptr;
  }

  // The frame with the scene's other children hidden.
  static Frame stepAlone(NoviceGuideLayer* guide)
  {
    std::vector<Node*> hidden;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      if (child != guide && child->isVisible()) hidden.push_back(child);
    }
    for (Node* child : hidden) child->setVisible(false);
    const Frame frame = draw(true);
    for (Node* child : hidden) child->setVisible(true);
    return frame;
  }
  // What the scene draws with the step hidden where it meets the hole.
  static float floorThrough(NoviceGuideLayer* guide, const Rect& hole)
  {
    DrawingThroughHole observer(hole);
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->setDrawObserver(&observer);
    guide->setVisible(false);
    (void)draw(true);
    guide->setVisible(true);
    renderer->setDrawObserver(nullptr);
    return observer.meeting;
  }

  test_support::PlainApplication app;
};

struct Step {
  const char* name;
  int guideId;
  bool cutOut;
};

}  // namespace

TEST_P(GuideOverFloor, TheSnapshotHidesTheFloorUnderItAndTheFrameIsTheSeeThroughOnes)
{
  const Frame floor = draw(true);
  for (const Step& step : {Step{"damage", kDamageGuide, true}, Step{"no_picture", kNoPictureGuide, false}}) {
    SCOPED_TRACE(step.name);
    NoviceGuideLayer* guide = open(step.guideId);
    ASSERT_NE(guide, nullptr);
    auto* snapshot = dynamic_cast<RenderTexture*>(guide->getBackground());
    ASSERT_NE(snapshot, nullptr) << "the blurred snapshot";
    ASSERT_EQ(guide->getStencil() != nullptr, step.cutOut);
    (void)draw(true);
    EXPECT_EQ(seeThroughTexels(snapshot), 0) << "the snapshot is opaque in every texel";

    const Frame everything = draw(false);
    const Frame covered = draw(true);
    EXPECT_TRUE(covered.pixels == everything.pixels) << "the frame changed";
    EXPECT_GT(covered.hidden, floor.hidden) << "the snapshot hid nothing";
    EXPECT_LT(covered.batches, everything.batches);
    // The floor's own drawing goes, but for the pieces that meet the cut-out: at most what the
    // floor draws there without the step; none without a cut-out. (A square point allows for the
    // float sums of the coverage, added in another order.)
    const Rect hole = holeIn(snapshot);
    EXPECT_EQ(hole.size.width > 0, step.cutOut);
    const float floorLeft = covered.coverage - stepAlone(guide).coverage;
    EXPECT_LE(floorLeft, floorThrough(guide, hole) + 1) << "the floor's drawing left under the cover";

    // The see-through snapshot in its place, taken of the same scene, gives the same bytes.
    RenderTexture* reference = seeThroughSnapshot(guide);
    snapshot->getParent()->addChild(reference, snapshot->getLocalZOrder());
    std::vector<Node*> pieces{snapshot};
    for (Node* child : guide->getChildren()) {
      if (dynamic_cast<Sprite*>(child)) pieces.push_back(child);
    }
    EXPECT_EQ(pieces.size() > 1, step.cutOut) << "pieces round the cut-out";
    for (Node* piece : pieces) piece->setVisible(false);
    const Frame seeThrough = draw(true);
    EXPECT_GT(seeThroughTexels(reference), 0) << "the see-through snapshot lets the screen show somewhere on this floor";
    // Within a unit per channel: the cover holds the screen as drawn into a render texture, which
    // the GL rasterizes a hair otherwise than the window at a few texel edges (the same commands).
    EXPECT_LE(channelGap(seeThrough.pixels, covered.pixels), 1) << "the frame differs from the see-through snapshot's";
    reference->removeFromParent();
    for (Node* piece : pieces) piece->setVisible(true);

    const std::string folder = VORN_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(driver.saveFrame(folder + "/guide_" + step.name + "_" + GetParam().code + ".png"));
    guide->callbackFun(nullptr);
    driver.step(30);
  }
}

// A step closed by its button fades out for 0.3 s and swallows taps until the fade has ended: a tap
// on the bag button during the fade does nothing, the same tap after it opens the bag.
TEST_P(GuideOverFloor, ATapWhileTheClosedStepFadesIsSwallowedAndOneAfterTheFadeOpensTheBag)
{
  const auto bagOpen = [this] { return driver.findNodeWhere([](Node* node) { return dynamic_cast<BagRootLayer*>(node) != nullptr; }); };
  const auto guideUp = [this] { return driver.findNodeWhere([](Node* node) { return dynamic_cast<NoviceGuideLayer*>(node) != nullptr; }); };
  for (const Step& step : {Step{"damage", kDamageGuide, true}, Step{"no_picture", kNoPictureGuide, false}}) {
    SCOPED_TRACE(step.name);
    // A screen over the floor: the step pauses every child of the scene but the first.
    Layer* over = Layer::create();
    Director::getInstance()->getRunningScene()->addChild(over);
    std::vector<Node*> screens;
    const Vector<Node*>& children = Director::getInstance()->getRunningScene()->getChildren();
    for (ssize_t i = 1; i < children.size(); ++i) {
      if (children.at(i)->isRunning()) screens.push_back(children.at(i));
    }
    ASSERT_FALSE(screens.empty());
    NoviceGuideLayer* guide = open(step.guideId);
    ASSERT_NE(guide, nullptr);
    for (Node* screen : screens) EXPECT_FALSE(screen->isRunning()) << "paused under the step";
    driver.step(2);
    guide->callbackFun(nullptr);
    driver.step(2);
    ASSERT_NE(guideUp(), nullptr) << "the tap must fall inside the fade";
    Menu* bagMenu = GameLayer::getInstance()->getGameItemLayer()->getBagMenu();
    ASSERT_FALSE(bagMenu->getChildren().empty());
    Node* bag = bagMenu->getChildren().at(0);
    const Vec2 bagAt = bag->getParent()->convertToWorldSpace(bag->getPosition());
    driver.tap(bagAt);
    driver.step(2);
    EXPECT_EQ(bagOpen(), nullptr) << "a tap during the fade reaches the screen below";
    for (int frame = 0; frame < 600 && guideUp(); ++frame) driver.step();
    ASSERT_EQ(guideUp(), nullptr) << "the fade ends";
    for (Node* screen : screens) EXPECT_TRUE(screen->isRunning()) << "resumed after the fade";
    driver.tap(bagAt);
    driver.step(2);
    Node* opened = bagOpen();
    ASSERT_NE(opened, nullptr) << "one tap after the fade opens the bag";
    opened->removeFromParent();
    over->removeFromParent();
    GameLayer::getInstance()->onEnter();
    GameLayer::getInstance()->onEnterTransitionDidFinish();
    driver.step(2);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, GuideOverFloor, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

namespace {

constexpr int kItemBarGuide = 1000008;  // the goods card of an item opens it over the item bar

// The guide steps up on the running scene (shown, not yet faded out).
std::vector<NoviceGuideLayer*> stepsUp()
{
  std::vector<NoviceGuideLayer*> up;
  for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
    auto* step = dynamic_cast<NoviceGuideLayer*>(child);
    if (step && step->isVisible()) up.push_back(step);
  }
  return up;
}

// Floor 1 with a monster beside the hero, the fight's steps and the item bar's not yet shown.
class GuideQueueOnFloor : public FloorGuideTest {
 protected:
  void SetUp() override { openFloor({kDamageGuide, kItemBarGuide}); }
  void TearDown() override
  {
    closeFloor();
    LocalString::reset();
  }
  // A monster of the floor's kind placed on free explored ground beside the hero; its direction.
  MonsterBase* monsterBeside(int& direction)
  {
    GameLogic* logic = GameLogic::getInstance();
    MapManager* model = MapManager::getInstance();
    Hero* hero = GameLogic::getInstance()->getHero();
    const std::vector<MonsterBase*> monsters = logic->getMonsterVec();
    Vec2 cell;
    if (monsters.empty() || !logic->getCellOf(monsters.front(), cell)) return nullptr;
    const int kind = model->getTileData(cell)->objectID;
    for (direction = 0; direction < 4; ++direction) {
      const Vec2 next = MapManager::stepCell(hero->getVec(), direction, 1);
      TileData* tile = model->getTileData(next);
      if (!tile || tile->getCell() != next || tile->type != TILE_GROUND || tile->occupyType != OCCUPY_NONE ||
          !tile->triggerObjects.empty() || !logic->getSight().isCellExplored(next) || logic->getMonsterAtCell(next)) {
        continue;
      }
      tile->occupyType = OCCUPY_MONSTER;
      tile->objectID = kind;
      logic->createTileObjects({tile}, false, 0.0f);
      return logic->getMonsterAtCell(next);
    }
    return nullptr;
  }
};

}  // namespace

// The fight's first blow makes the damage step due half a second later; an item found in the
// same moment makes the item bar's step due too. One step is on the screen at a time: the other
// waits and opens once the first is closed, and then only it is up.
TEST_F(GuideQueueOnFloor, TwoStepsDueInOneMomentOpenOneAfterTheOther)
{
  int direction = -1;
  MonsterBase* monster = monsterBeside(direction);
  ASSERT_NE(monster, nullptr) << "free ground beside the entrance";
  monster->hp = monster->maxHp = monster->baseHp = 100000;
  const std::optional<GoodsInfo> potion = ItemsGoodsSource::getInstance()->findGoods(WidgetGalleryScene::kPotion);
  ASSERT_TRUE(potion.has_value());
  ASSERT_EQ(potion->goodsType, 1) << "an item of the item category";

  GameLayer* layer = GameLayer::getInstance();
  layer->moveHero(direction, 1);
  ASSERT_EQ(FightScene::hero()->getHeroStatus(), Hero::kFighting);
  // Until the first blow lands on the monster.
  int frames = 0;
  while (frames < 600 && !(monster->getDamageLayer() && monster->getDamageLayer()->isScheduled("damageGuide"))) {
    driver.step();
    ++frames;
  }
  ASSERT_LT(frames, 600) << "a blow landed and the damage step is due";
  GetGoodsLayer::showInScreen(layer, *potion, true);

  std::vector<int> opened;
  for (frames = 0; frames < 120; ++frames) {
    driver.step();
    const std::vector<NoviceGuideLayer*> up = stepsUp();
    ASSERT_LE(up.size(), 1u) << "two steps on the screen at once, frame " << frames;
    if (!up.empty() && (opened.empty() || opened.back() != up.front()->getGuideId())) opened.push_back(up.front()->getGuideId());
  }
  ASSERT_EQ(opened.size(), 1u) << "the first step stays alone until it is closed";
  EXPECT_TRUE(DataController::getIsFinishGuide(kDamageGuide) != DataController::getIsFinishGuide(kItemBarGuide))
      << "the waiting step is not had yet";

  // Its button closes it; after the fade the waiting step opens, alone.
  NoviceGuideLayer* first = stepsUp().front();
  Node* button = first->getButtonMenu()->getChildByName("NoviceGuideButton");
  ASSERT_NE(button, nullptr);
  driver.tap(button->getParent()->convertToWorldSpace(button->getPosition()));
  for (frames = 0; frames < 120; ++frames) {
    driver.step();
    const std::vector<NoviceGuideLayer*> up = stepsUp();
    ASSERT_LE(up.size(), 1u) << "two steps on the screen at once after the close, frame " << frames;
    if (!up.empty() && up.front()->getGuideId() != opened.back()) opened.push_back(up.front()->getGuideId());
  }
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(std::set<int>(opened.begin(), opened.end()), (std::set<int>{kDamageGuide, kItemBarGuide}));
  EXPECT_TRUE(DataController::getIsFinishGuide(kDamageGuide));
  EXPECT_TRUE(DataController::getIsFinishGuide(kItemBarGuide));
  stepsUp().front()->callbackFun(nullptr);
  driver.step(30);
  EXPECT_TRUE(stepsUp().empty());
}

namespace {

// ---- The cover cut round a hole ----

// Sharp stripes across and down a dark ground, and a see-through patch: the blur softens them, so
// a gap between the pieces shows the sharp scene.
class CoverPieces : public ::testing::Test {
 protected:
  void SetUp() override
  {
    scene = Scene::create();
    driver.runWithScene(scene);
    scene->addChild(LayerColor::create(Color4B(30, 40, 50, 255)));
    for (int i = 0; i < 80; ++i) {
      auto* down = LayerColor::create(Color4B(255, 255, 255, 255), 3, 1136);
      down->setPosition(static_cast<float>(i * 8), 0);
      scene->addChild(down);
      auto* across = LayerColor::create(Color4B(200, 0, 0, 255), 640, 2);
      across->setPosition(0, static_cast<float>(i * 14 + 1));
      scene->addChild(across);
    }
    auto* patch = LayerColor::create(Color4B(0, 255, 0, 128), 200, 300);
    patch->setPosition(300, 500);
    scene->addChild(patch);
    driver.step(1);
  }
  Scene* scene = nullptr;
  cocos2d::testing::TestDriver driver;
};

}  // namespace

TEST_F(CoverPieces, ThePiecesRoundAHoleDrawTheWholeCoverWithoutGapOrOverlap)
{
  RenderTexture* cover = BlurSnapshot::createCover(8, 5);
  ASSERT_NE(cover, nullptr);
  cover->setPosition(320, 568);
  scene->addChild(cover, 1);
  const Frame whole = draw(true);
  EXPECT_EQ(seeThroughTexels(cover), 0);
  struct Case {
    const char* name;
    Rect hole;
    size_t pieces;
  } cases[] = {
      {"inside, between whole points", Rect(100.3f, 200.6f, 81.2f, 57.9f), 4},
      {"on the bottom left corner", Rect(-10, -10, 50, 60), 2},
      {"past the top right", Rect(600.5f, 1100.5f, 100, 100), 2},
      {"across the width", Rect(-5, 400, 700, 10), 2},
      {"over everything", Rect(-1, -1, 700, 1200), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Sprite*> pieces = BlurSnapshot::cutAround(cover, c.hole);
    EXPECT_EQ(pieces.size(), c.pieces);
    // The hole's part, widened to whole points, and the pieces tile the picture.
    const Rect& part = cover->getSprite()->getDrawnPart();
    const Rect shown = c.hole.intersection(Rect(0, 0, 640, 1136));
    EXPECT_LE(part.getMinX(), shown.getMinX());
    EXPECT_GT(part.getMinX(), shown.getMinX() - 1);
    EXPECT_LE(part.getMinY(), shown.getMinY());
    EXPECT_GT(part.getMinY(), shown.getMinY() - 1);
    EXPECT_GE(part.getMaxX(), shown.getMaxX());
    EXPECT_LT(part.getMaxX(), shown.getMaxX() + 1);
    EXPECT_GE(part.getMaxY(), shown.getMaxY());
    EXPECT_LT(part.getMaxY(), shown.getMaxY() + 1);
    float area = part.size.width * part.size.height;
    for (Sprite* piece : pieces) {
      area += piece->getDrawnPart().size.width * piece->getDrawnPart().size.height;
      scene->addChild(piece, 1);
    }
    EXPECT_FLOAT_EQ(area, 640.0f * 1136.0f);
    const Frame cut = draw(true);
    EXPECT_TRUE(cut.pixels == whole.pixels) << "the pieces differ from the whole cover";
    for (Sprite* piece : pieces) piece->removeFromParent();
    cover->getSprite()->clearDrawnPart();
  }
}
