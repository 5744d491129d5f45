/*
 * Builds a demonstration scene from pixels computed at run time plus a few content files, and
 * keeps it moving with engine actions. init registers the drawn sheet's frames first and then adds
 * the parts that look those frames up by name. After that, control comes from three places: the
 * actions on the sprites, the menu callbacks, which change the backdrop or add a ball, and update,
 * which rewrites the frame label. _backdropIndex and _spriteCount carry the state from one menu
 * click to the next.
 */
#include "app/DemoScene.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <cmath>
#include <vector>

USING_NS_CC;

// The order is the cell order of the sheet: name i belongs to shape i in sheetPixels and to
// kTints[i], so the three lists have to change together.
const char* const DemoScene::FRAME_NAMES[4] = {"demo/ball.png", "demo/diamond.png", "demo/ring.png",
                                               "demo/cross.png"};
const char* const DemoScene::BACKDROP_NAME = "backdrop";
const char* const DemoScene::FRAME_LABEL_NAME = "frameLabel";
const char* const DemoScene::MENU_NAME = "menu";
const char* const DemoScene::ENGLISH_LABEL_NAME = "englishLabel";
const char* const DemoScene::CHINESE_LABEL_NAME = "chineseLabel";
const char* const DemoScene::SKELETON_NAME = "skeleton";
const char* const DemoScene::SHOWCASE_TEXT_ID = "710001";
const char* const DemoScene::SHOWCASE_FRAMES[4] = {"icon_0000_fork.png", "symbol_gaming_diamond.png",
                                                   "ui_tips_btn_ok.png", "ui_main_btn_startgame.png"};

namespace {

constexpr int kCell = 64;
// A key in the texture cache only; the sheet is drawn by sheetPixels, not read from a file of this
// name.
const char* const kSheetKey = "demo/generated-sheet";

const Color4B kBackdrops[] = {
    Color4B(24, 28, 48, 255),
    Color4B(48, 24, 32, 255),
    Color4B(20, 44, 30, 255),
};

const Color3B kTints[] = {
    Color3B(235, 80, 70),
    Color3B(90, 200, 110),
    Color3B(80, 140, 240),
    Color3B(245, 210, 70),
};

// Coverage of one cell's shape at a point relative to the cell centre, 0..1.
using Shape = float (*)(float x, float y);

float ball(float x, float y)
{
  return std::clamp(28.0f - std::hypot(x, y), 0.0f, 1.0f);
}

float diamond(float x, float y)
{
  return std::clamp(28.0f - (std::fabs(x) + std::fabs(y)), 0.0f, 1.0f);
}

// Takes the nearer of the outer edge at 28 and the inner edge at 16: r = 16.25 gives min(11.75,
// 0.25) = 0.25, and r = 10 gives a negative value that clamps to 0.
float ring(float x, float y)
{
  const float r = std::hypot(x, y);
  return std::clamp(std::min(28.0f - r, r - 16.0f), 0.0f, 1.0f);
}

// The smaller coordinate is held to a half width of 9 and the larger to a length of 28: (20, 3)
// gives min(6, 8), clamped to 1, while (20, 20) gives -11, clamped to 0.
float cross(float x, float y)
{
  const float bar = std::min(std::fabs(x), std::fabs(y));
  return std::clamp(std::min(9.0f - bar, 28.0f - std::max(std::fabs(x), std::fabs(y))), 0.0f, 1.0f);
}

// Four shapes side by side, premultiplied RGBA, rows top-down.
std::vector<unsigned char> sheetPixels()
{
  const Shape shapes[4] = {ball, diamond, ring, cross};
  const int width = kCell * 4;
  std::vector<unsigned char> pixels(size_t(width) * kCell * 4, 0);
  for (int cell = 0; cell < 4; ++cell) {
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        // Half a pixel is added to sample at pixel centres, so x runs from -31.5 to 31.5 and the
        // shapes come out symmetric.
        const float coverage = shapes[cell](x + 0.5f - kCell / 2.0f, y + 0.5f - kCell / 2.0f);
        const Color3B& tint = kTints[cell];
        // A row spans all four cells: cell 2, y 1, x 3 is pixel 256 + 128 + 3 = 387, which starts
        // at byte 1548.
        unsigned char* px = &pixels[(size_t(y) * width + cell * kCell + x) * 4];
        // Colour is scaled by coverage just as alpha is, which is what the last argument of
        // initWithRawData declares; half coverage turns red 235 into 117.
        px[0] = static_cast<unsigned char>(tint.r * coverage);
        px[1] = static_cast<unsigned char>(tint.g * coverage);
        px[2] = static_cast<unsigned char>(tint.b * coverage);
        px[3] = static_cast<unsigned char>(255 * coverage);
      }
    }
  }
  return pixels;
}

Rect visibleRect()
{
  const Director* director = Director::getInstance();
  const Vec2 origin = director->getVisibleOrigin();
  const Size size = director->getVisibleSize();
  return Rect(origin.x, origin.y, size.width, size.height);
}

}  // namespace

// The texture is cached under kSheetKey, so a later call draws no pixels again and just registers
// the four frames once more.
void DemoScene::addGeneratedSheet()
{
  auto* textures = Director::getInstance()->getTextureCache();
  Texture2D* texture = textures->getTextureForKey(kSheetKey);
  if (!texture) {
    const std::vector<unsigned char> pixels = sheetPixels();
    auto* image = new Image();
    image->initWithRawData(pixels.data(), ssize_t(pixels.size()), kCell * 4, kCell, 8, true);
    texture = textures->addImage(image, kSheetKey);
    image->release();
  }
  if (!texture) {
    log("DemoScene: cannot create the generated sheet");
    return;
  }
  auto* frames = SpriteFrameCache::getInstance();
  for (int cell = 0; cell < 4; ++cell) {
    frames->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(cell * kCell, 0, kCell, kCell)),
                           FRAME_NAMES[cell]);
  }
}

bool DemoScene::init()
{
  if (!Scene::init()) {
    return false;
  }
  // The sheet goes first because addSprites asks the frame cache for its frames. addLabels has to
  // be done before update runs, since update writes to _frameLabel without a check.
  addGeneratedSheet();
  addBackdrop();
  addSprites();
  addLabels();
  addMenu();
  addContentRow();
  scheduleUpdate();
  return true;
}

void DemoScene::addBackdrop()
{
  _backdrop = LayerColor::create(kBackdrops[0]);
  _backdrop->setName(BACKDROP_NAME);
  addChild(_backdrop, -1);
}

void DemoScene::addSprites()
{
  const Rect visible = visibleRect();
  const Vec2 centre(visible.getMidX(), visible.getMidY());

  auto* spinner = Sprite::createWithSpriteFrameName(FRAME_NAMES[1]);
  spinner->setPosition(centre + Vec2(-160, 160));
  spinner->runAction(RepeatForever::create(RotateBy::create(2.0f, 360.0f)));
  addChild(spinner);

  auto* pulser = Sprite::createWithSpriteFrameName(FRAME_NAMES[2]);
  pulser->setPosition(centre + Vec2(160, 160));
  pulser->runAction(RepeatForever::create(Sequence::create(FadeOut::create(1.0f), FadeIn::create(1.0f), nullptr)));
  addChild(pulser);

  auto* grower = Sprite::createWithSpriteFrameName(FRAME_NAMES[3]);
  grower->setPosition(centre);
  grower->runAction(RepeatForever::create(
      Sequence::create(ScaleTo::create(0.8f, 1.6f), ScaleTo::create(0.8f, 1.0f), nullptr)));
  addChild(grower);

  addBouncer(centre + Vec2(-200, -160));
}

// Swings 400 to the right and back for ever, so a start 200 left of the middle keeps the path
// centred. Only these sprites count in _spriteCount; the spinner, pulser and grower do not.
void DemoScene::addBouncer(const Vec2& position)
{
  auto* bouncer = Sprite::createWithSpriteFrameName(FRAME_NAMES[0]);
  bouncer->setPosition(position);
  auto* across = MoveBy::create(1.5f, Vec2(400, 0));
  bouncer->runAction(RepeatForever::create(Sequence::create(across, across->reverse(), nullptr)));
  addChild(bouncer);
  ++_spriteCount;
}

void DemoScene::addLabels()
{
  const Rect visible = visibleRect();
  auto* title = Label::createWithSystemFont("Engine demo", "DejaVu Sans", 48);
  title->setPosition(visible.getMidX(), visible.getMaxY() - 80);
  addChild(title);

  _frameLabel = Label::createWithSystemFont("Frame 0", "DejaVu Sans", 32);
  _frameLabel->setName(FRAME_LABEL_NAME);
  _frameLabel->setPosition(visible.getMidX(), visible.getMaxY() - 140);
  _frameLabel->setTextColor(Color4B(200, 200, 210, 255));
  addChild(_frameLabel);
}

void DemoScene::addMenu()
{
  const Rect visible = visibleRect();
  auto* colour = MenuItemLabel::create(Label::createWithSystemFont("Colour", "DejaVu Sans", 40),
                                       [this](Ref*) { nextBackdropColour(); });
  auto* add = MenuItemLabel::create(Label::createWithSystemFont("Add ball", "DejaVu Sans", 40), [this](Ref*) {
    const Rect area = visibleRect();
    // Uses six heights 70 apart and then starts over: init leaves one ball, so the first click
    // gives 300 + 70, and a count of 6 gives 300 again.
    addBouncer(Vec2(area.getMidX() - 200, area.getMinY() + 300 + 70 * (_spriteCount % 6)));
  });
  auto* menu = Menu::create(colour, add, nullptr);
  menu->setName(MENU_NAME);
  menu->alignItemsHorizontallyWithPadding(60);
  menu->setPosition(visible.getMidX(), visible.getMinY() + 120);
  addChild(menu);
}

void DemoScene::addContentRow()
{
  auto* frames = SpriteFrameCache::getInstance();
  // Loaded before the sprites below are looked up by frame name.
  for (const char* sheet : {"general_ui_symbol.plist", "ui_tips_btn.plist", "ui_main_btn_startgame.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
  const Rect visible = visibleRect();
  const float gap = 16;
  std::vector<Sprite*> row;
  // Starts one gap short so that n sprites get n - 1 gaps: four of width 100 give -16 + 4 * 116 =
  // 448.
  float width = -gap;
  for (const char* name : SHOWCASE_FRAMES) {
    row.push_back(Sprite::createWithSpriteFrameName(name));
    width += row.back()->getContentSize().width + gap;
  }
  // Centred along the bottom, above the menu.
  float x = visible.getMidX() - width / 2;
  for (size_t i = 0; i < row.size(); ++i) {
    row[i]->setName(SHOWCASE_FRAMES[i]);
    // x is a left edge here, so the anchor moves to the left middle and each step can advance by
    // the full width.
    row[i]->setAnchorPoint(Vec2(0, 0.5f));
    row[i]->setPosition(x, visible.getMinY() + 260);
    addChild(row[i]);
    x += row[i]->getContentSize().width + gap;
  }
  if (auto* circle = spine::SkeletonAnimation::createWithFile("fx_loadingcircle.json", "fx_loadingcircle.atlas")) {
    circle->setName(SKELETON_NAME);
    circle->setAnimation(0, "fx_loadingcircle", true);
    circle->setPosition(visible.getMidX() + 160, visible.getMidY() - 160);
    addChild(circle);
  }
  // Each language's text in its own folder's font (English's is the base folder's).
  addTextLabel("ResourcesEN/LocalString_en.plist", "font_title.fnt", ENGLISH_LABEL_NAME, visible.getMaxY() - 220);
  addTextLabel("ResourcesCN/LocalString_zh.plist", "ResourcesCN/font_title.fnt", CHINESE_LABEL_NAME,
               visible.getMaxY() - 280);
}

// Shows the id itself when the table has no such text, so a gap in the table is visible on screen.
// A font that gives no label is logged and that line is left out.
void DemoScene::addTextLabel(const std::string& table, const std::string& font, const char* name, float y)
{
  const ValueMap texts = FileUtils::getInstance()->getValueMapFromFile(table);
  const auto found = texts.find(SHOWCASE_TEXT_ID);
  const std::string text = found == texts.end() ? std::string(SHOWCASE_TEXT_ID) : found->second.asString();
  auto* label = Label::createWithBMFont(font, text);
  if (!label) {
    log("DemoScene: cannot show '%s' with %s", text.c_str(), font.c_str());
    return;
  }
  label->setName(name);
  label->setPosition(visibleRect().getMidX(), y);
  addChild(label);
}

// Wraps from the last colour to the first: with three colours, 2 becomes 0. The starting index 0
// matches the colour that addBackdrop gives the layer.
void DemoScene::nextBackdropColour()
{
  _backdropIndex = (_backdropIndex + 1) % int(std::size(kBackdrops));
  const Color4B& colour = kBackdrops[_backdropIndex];
  _backdrop->setColor(Color3B(colour.r, colour.g, colour.b));
}

void DemoScene::update(float)
{
  _frameLabel->setString(StringUtils::format("Frame %u", Director::getInstance()->getTotalFrames()));
}
