#include "hero/PictureAlbumLayer.h"

#include "ui/LocalString.h"

#include <algorithm>
#include <new>

USING_NS_CC;

namespace {

constexpr const char* kNotAvailableText = "912009";

}  // namespace

PictureAlbumLayer::PictureAlbumLayer()
{
  setName("PictureAlbumLayer");
  for (const char* sheet : {"race_tavern.plist", "ui_tips.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
}

PictureAlbumLayer::~PictureAlbumLayer() = default;

PictureAlbumLayer* PictureAlbumLayer::create(std::function<void()> onClose)
{
  return autoreleaseIfInit(new (std::nothrow) PictureAlbumLayer(), [&](PictureAlbumLayer* layer) {
    return layer->initBoard(std::move(onClose), [] { cocos2d::log("not available yet: the picture album's pictures"); });
  });
}

float PictureAlbumLayer::contentHeight(const std::vector<float>& cellHeights)
{
  float total = 17;
  for (float height : cellHeights) total += height + 6;
  return std::max(total, kListHeight);
}

void PictureAlbumLayer::showView()
{
  if (listView) listView->removeFromParent();
  listView = nullptr;
  board->removeAllChildren();
  const Size size = board->getContentSize();
  Sprite* shade = Sprite::createWithSpriteFrameName("ui_tavern_black.png");
  shade->setAnchorPoint(Vec2(0.5f, 1));
  shade->setPosition(size.width / 2, size.height);
  board->addChild(shade, -1);
  Label* title = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString("522001"));
  title->setColor(Color3B(255, 244, 208));
  title->setPosition(size.width / 2, size.height - 208);
  board->addChild(title);
  createHeaderPanel();
  createPicturePanel();
  addHelpButton(kHelpType, Vec2(size.width - 70, size.height - 208));
}

void PictureAlbumLayer::addHeading(const std::string& textId, float y)
{
  const Size size = board->getContentSize();
  for (const float dx : {-148.0f, 148.0f}) {
    Sprite* line = Sprite::createWithSpriteFrameName("ui_picturealbum_splitline.png");
    line->setPosition(size.width / 2 + dx, y);
    line->setFlippedX(dx > 0);
    board->addChild(line);
  }
  Label* heading = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(textId));
  heading->setColor(Color3B(57, 42, 4));
  heading->setScale(0.75f);
  heading->setPosition(size.width / 2, y);
  board->addChild(heading);
}

void PictureAlbumLayer::createHeaderPanel()
{
  const Size size = board->getContentSize();
  addHeading("522002", size.height - 274);
  // The seal page comes from the album feature; until it exists the page says so.
  Sprite* page = Sprite::createWithSpriteFrameName("ui_picturealbum_page.png");
  page->setAnchorPoint(Vec2(0.5f, 0));
  page->setPosition(size.width / 2, size.height - 515);
  board->addChild(page);
  Label* note = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(kNotAvailableText),
                                        TextHAlignment::CENTER, 420);
  note->setName("AlbumNotAvailable");
  note->setColor(Color3B(57, 42, 4));
  note->setScale(0.8f);
  note->setPosition(page->getContentSize().width / 2, page->getContentSize().height / 2);
  page->addChild(note);
}

void PictureAlbumLayer::createPicturePanel()
{
  const Size size = board->getContentSize();
  addHeading("522001", size.height - 544);
  Layer* container = Layer::create();
  container->setContentSize(Size(kListWidth, kListHeight));
  listView = extension::ScrollView::create(Size(kListWidth, kListHeight), container);
  listView->setDirection(extension::ScrollView::Direction::VERTICAL);
  listView->setAnchorPoint(Vec2::ZERO);
  listView->setPosition(size.width / 2 - kListWidth / 2, 66);
  listView->setDelegate(this);
  board->addChild(listView);
  // No album entries yet: an empty list of the view's height.
  const float height = contentHeight({});
  container->setContentSize(Size(kListWidth, height));
  listView->setContentSize(Size(kListWidth, height));
}
