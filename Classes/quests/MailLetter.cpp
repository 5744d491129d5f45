/*
 * Assembles the letter in one pass as a tree of sprites and labels under the paper sprite, placed
 * in the paper's own coordinates. Title and content are optional: a mail with an empty list, or a
 * line that yields no label, gives a letter without that part. No state is held between calls, so
 * a letter has to be created anew to show a changed mail.
 */
#include "quests/MailLetter.h"

#include "quests/MailBoxCell.h"
#include "quests/StyledLabel.h"
#include "ui/FrameButton.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "web/WebRequestController.h"

USING_NS_CC;

namespace {

const char* const kSheets[] = {"ui_tips.plist", "ui_tips_btn.plist", "ui_mailbox.plist"};
const Color3B kViewColour(125, 52, 33);
constexpr float kTitleX = 18;

}  // namespace

Sprite* MailLetter::create(const WebMail& mail, std::function<void()> onClose)
{
  // The frames must be in the cache before the first lookup by frame name below; a sheet that is
  // already loaded is skipped by the cache.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  Sprite* paper = Sprite::createWithSpriteFrameName("ui_tips_paper.png");
  if (!paper) return nullptr;
  // Sprites do not pass opacity on by default; with this, a fade run on the paper also reaches its
  // children.
  paper->setCascadeOpacityEnabled(true);
  const Size size = paper->getContentSize();

  Sprite* article = Sprite::createWithSpriteFrameName("ui_tips_article2.png");
  article->setName("MailLetterStrip");
  article->setAnchorPoint(Vec2::ZERO);
  article->setPosition(142, 108);
  paper->addChild(article);
  const Size strip = article->getContentSize();
  if (!mail.titles.empty()) {
    if (Label* title = StyledLabel::create(mail.titles.front(), 0, kTitleSize)) {
      title->setName("MailLetterTitle");
      title->setAnchorPoint(Vec2(0, 0.5f));
      title->setPosition(kTitleX, strip.height / 2);
      article->addChild(title);
    }
  }

  if (!mail.contents.empty()) {
    if (Label* content = StyledLabel::create(mail.contents.front(), 0, kContentSize)) {
      content->setName("MailLetterContent");
      content->setAnchorPoint(Vec2(0, 0.5f));
      content->setPosition(0, kContentHeight / 2);
      // A line longer than its window shrinks into it rather than being cut off.
      LabelFit::shrinkInto(content, Size(kContentWidth, kContentHeight));
      auto* stencil = DrawNode::create();
      const Vec2 corners[] = {Vec2::ZERO, Vec2(kContentWidth, 0), Vec2(kContentWidth, kContentHeight), Vec2(0, kContentHeight)};
      stencil->drawPolygon(corners, 4, Color4F::WHITE, 2, Color4F::WHITE);
      auto* window = ClippingNode::create(stencil);
      window->setName("MailLetterWindow");
      window->setAnchorPoint(Vec2(0, 0.5f));
      // The stencil and the text use the window's own coordinates, so on the paper the visible
      // part spans x 166 to 431 and y 80 to 110.
      window->setPosition(kContentX, kContentY);
      window->addChild(content);
      paper->addChild(window);
    }
  }

  Label* view = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(kViewText)));
  view->setName("MailLetterView");
  view->setColor(kViewColour);
  view->setScale(0.6f);
  view->setAnchorPoint(Vec2(1, 0));
  view->setPosition(size.width - 18, 50);
  paper->addChild(view);

  // The lambda keeps its own copy of the callback, which therefore outlives this call; an empty
  // callback makes the button do nothing.
  if (MenuItemSprite* close = FrameButton::create("ui_tips_btn_close.png", [onClose](Ref*) {
        if (onClose) onClose();
      })) {
    close->setName("MailLetterClose");
    auto* menu = Menu::createWithItem(close);
    menu->setPosition(size.width - 23, size.height - 24);
    paper->addChild(menu);
  }

  Sprite* icon = Sprite::createWithSpriteFrameName(MailBoxCell::letterFrame(mail));
  icon->setName("MailLetterIcon");
  icon->setPosition(92, 108);
  paper->addChild(icon);
  return paper;
}
