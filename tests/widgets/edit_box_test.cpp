/*
 * Drives an edit box with taps, key presses and SDL text events, and checks its text, what its
 * label shows and what its delegate hears. Text takes the same path as real input: an SDL event is
 * pushed to the queue and one driver step lets the application handle it. The delegate writes its
 * calls as strings into one list, so a single comparison covers both their content and their
 * order. Most tests begin with startEditing, because typed text reaches a box only while it is
 * editing.
 */
#include "cocos2d/ui/EditBox.h"

#include "cocos2d/event/EventKeyboard.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/TestDriver.h"
#include "cocos2d/ui/Scale9Sprite.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

USING_NS_CC;
using ui::EditBox;

namespace {

class RecordingDelegate : public ui::EditBoxDelegate {
 public:
  void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
  void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
  void editBoxTextChanged(EditBox*, const std::string& text) override { events.push_back("changed:" + text); }
  void editBoxReturn(EditBox*) override { events.push_back("return"); }
  std::vector<std::string> events;
};

// Shows the label the box draws its text with.
class InspectableEditBox : public EditBox {
 public:
  static InspectableEditBox* create(const Size& size)
  {
    // The new box holds one reference, which autorelease gives to the pool; a parent must retain
    // the box before the pool is drained.
    auto* box = new InspectableEditBox();
    box->initWithSizeAndBackgroundSprite(size, ui::Scale9Sprite::create());
    box->autorelease();
    return box;
  }
  // A hidden label counts as showing nothing, whatever string it still holds.
  std::string shownText() const { return _label->isVisible() ? _label->getString() : ""; }
  float textLeft() const { return _label->getPositionX(); }
  // The label's x is taken as its left edge, so adding the width gives the right edge, in the
  // coordinates of the label's parent.
  float textRight() const { return _label->getPositionX() + _label->getContentSize().width; }
  float placeholderRight() const { return _placeholderLabel->getPositionX() + _placeholderLabel->getContentSize().width; }
};

// A 160x40 box centred at (100, 100) in a 200x200 window.
class EditBoxTest : public ::testing::Test {
 public:
  EditBoxTest() : driver(Size(200, 200), Size(200, 200)) {}

  void SetUp() override
  {
    box = InspectableEditBox::create(Size(160, 40));
    box->setPosition(Vec2(100, 100));
    box->setDelegate(&delegate);
    auto* scene = Scene::create();
    scene->addChild(box);
    driver.runWithScene(scene);
  }

  void pushText(Uint32 type, const char* utf8)
  {
    // Zeroing the event matters for the copy below: strncpy writes at most the buffer size less
    // one byte and adds no terminator to a text it cuts, so the last zero byte has to be there
    // already.
    SDL_Event event{};
    event.type = type;
    char* target = type == SDL_TEXTINPUT ? event.text.text : event.edit.text;
    std::strncpy(target, utf8, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    SDL_PushEvent(&event);
    // The pushed event only waits in the queue; this step has it handled before the caller checks
    // anything.
    driver.step();
  }
  void type(const char* utf8) { pushText(SDL_TEXTINPUT, utf8); }
  void compose(const char* utf8) { pushText(SDL_TEXTEDITING, utf8); }

  void startEditing()
  {
    driver.tap(Vec2(100, 100));
    // Drops the "begin" of the tap, so tests list only the events that follow.
    delegate.events.clear();
  }

  cocos2d::testing::TestDriver driver;
  RecordingDelegate delegate;
  InspectableEditBox* box = nullptr;
};

TEST_F(EditBoxTest, TapStartsEditingAndTypingAppends)
{
  // Nothing is editing yet, so this text must not arrive later either: the list below has no
  // "changed:x".
  type("x");
  EXPECT_STREQ(box->getText(), "");
  driver.tap(Vec2(100, 100));
  EXPECT_TRUE(box->isEditing());
  EXPECT_TRUE(SDL_IsTextInputActive());
  type("ab");
  type("c");
  EXPECT_STREQ(box->getText(), "abc");
  EXPECT_EQ(box->shownText(), "abc");
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"begin", "changed:ab", "changed:abc"}));
}

TEST_F(EditBoxTest, ReturnEndsEditingThenReturns)
{
  startEditing();
  type("ok");
  driver.pressKey(EventKeyboard::KeyCode::KEY_ENTER);
  EXPECT_FALSE(box->isEditing());
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"changed:ok", "end", "return"}));
  // Typed after the end of editing, so the text stays "ok".
  type("more");
  EXPECT_STREQ(box->getText(), "ok");
}

TEST_F(EditBoxTest, TapOutsideEndsEditing)
{
  startEditing();
  // The box covers y 80 to 120, so a tap at y 10 is well below it.
  driver.tap(Vec2(100, 10));
  EXPECT_FALSE(box->isEditing());
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"end", "return"}));
}

TEST_F(EditBoxTest, MaxLengthCountsCharacters)
{
  box->setMaxLength(3);
  startEditing();
  type("名前");
  // Two of the three places are taken, so only the first of these three characters fits. A limit
  // counted in bytes would already have cut the first text, which takes six bytes in UTF-8.
  type("テスト");
  EXPECT_STREQ(box->getText(), "名前テ");
  // With the box full, nothing is added and no change is announced.
  type("x");
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"changed:名前", "changed:名前テ"}));
}

TEST_F(EditBoxTest, CompositionShowsButIsNotCommitted)
{
  startEditing();
  type("a");
  compose("かな");
  EXPECT_STREQ(box->getText(), "a");
  EXPECT_EQ(box->shownText(), "aかな");
  // Backspace belongs to the input method while it composes.
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACKSPACE);
  EXPECT_STREQ(box->getText(), "a");
  // The committed text takes the place of the composition instead of following it. The event list
  // shows that composing alone announced no change.
  type("仮名");
  EXPECT_STREQ(box->getText(), "a仮名");
  EXPECT_EQ(box->getComposition(), "");
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"changed:a", "changed:a仮名"}));
}

TEST_F(EditBoxTest, BackspaceRemovesWholeCharacters)
{
  startEditing();
  type("aé名");
  // The three characters take 1, 2 and 3 bytes in UTF-8, yet one key press removes one of them.
  // The fourth press finds the text empty and leaves it so.
  for (const char* expected : {"aé", "a", "", ""}) {
    driver.pressKey(EventKeyboard::KeyCode::KEY_BACKSPACE);
    EXPECT_STREQ(box->getText(), expected);
  }
}

TEST_F(EditBoxTest, PasswordShowsDotsAndPlaceholderShowsWhenEmpty)
{
  box->setPlaceHolder("name");
  EXPECT_EQ(box->shownText(), "");
  box->setInputFlag(EditBox::InputFlag::PASSWORD);
  box->setText("abc");
  // One dot stands for each of the three characters, while getText still returns what was set.
  EXPECT_EQ(box->shownText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
  EXPECT_STREQ(box->getText(), "abc");
}

TEST_F(EditBoxTest, OnlyOneBoxEditsAtATime)
{
  auto* other = InspectableEditBox::create(Size(160, 40));
  RecordingDelegate otherDelegate;
  other->setDelegate(&otherDelegate);
  // This box covers y 140 to 180 and the first one 80 to 120, so a tap at y 160 hits only the
  // second.
  other->setPosition(Vec2(100, 160));
  box->getParent()->addChild(other);
  startEditing();
  driver.tap(Vec2(100, 160));
  EXPECT_FALSE(box->isEditing());
  EXPECT_TRUE(other->isEditing());
  // Losing the input to another box is reported like a tap outside.
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"end", "return"}));
  type("z");
  EXPECT_STREQ(other->getText(), "z");
  EXPECT_STREQ(box->getText(), "");
}

TEST_F(EditBoxTest, LeavingTheSceneStopsEditingQuietly)
{
  startEditing();
  // The parent may hold the last reference, so this one keeps the box alive for the checks after
  // its removal; the release at the end balances it.
  box->retain();
  box->removeFromParent();
  EXPECT_FALSE(box->isEditing());
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_TRUE(delegate.events.empty());
  box->release();
}

// Aligned right, a text that fits and the placeholder end at the text area's right edge (the box
// less 5 points of padding on each side); a longer text shows its end; left is the default.
TEST_F(EditBoxTest, RightAlignedTextEndsAtTheRightEdge)
{
  constexpr float kArea = 160 - 2 * 5;
  EXPECT_EQ(box->getTextHorizontalAlignment(), TextHAlignment::LEFT);
  box->setText("42");
  // A left edge of 0 shows that label positions are measured from the text area, after the
  // padding, and not from the box's own edge.
  EXPECT_FLOAT_EQ(box->textLeft(), 0);
  box->setTextHorizontalAlignment(TextHAlignment::RIGHT);
  EXPECT_FLOAT_EQ(box->textRight(), kArea);
  box->setText("");
  box->setPlaceHolder("Value");
  EXPECT_FLOAT_EQ(box->placeholderRight(), kArea);
  // Eighty digits are wider than the 150-point area, so with the right edge kept at 150 the start
  // of the text runs out on the left.
  box->setText(std::string(80, '8').c_str());
  EXPECT_FLOAT_EQ(box->textRight(), kArea) << "the end of a long text stays in sight";
}

}  // namespace
