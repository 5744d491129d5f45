/*
 * Turns the attribute buffs of one or more cherubs into wrapped, bulleted text in a scroll view.
 * init gathers the buff texts into _buffs, and refreshView builds the whole list from them, so it
 * can be called again without the cherubs. Lines are first laid downwards from zero, because the
 * total height is known only after the last one, and are then all raised by that height.
 */
#include "pets/CherubAttributeCell.h"

#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "pets/CherubDataManager.h"
#include "pets/CherubUi.h"

#include <cstdlib>

USING_NS_CC;

namespace {

constexpr float kTop = 7;
constexpr float kTextX = 20;
constexpr float kBulletX = 10;
constexpr float kBulletDrop = 11;
constexpr float kLineScale = 0.66f;

// Empty pieces are kept, so the result has at least one entry and parts[0] is valid even for an
// empty text: "12,,5" gives "12", "" and "5".
std::vector<std::string> splitComma(const std::string& text)
{
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(',', start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

// A missing key or a value that is not a list gives an empty list, so a row without descriptions
// adds no lines.
ValueVector listOf(const ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found != row.end() && found->second.getType() == Value::Type::VECTOR ? found->second.asValueVector()
                                                                              : ValueVector();
}

}  // namespace

const Color3B CherubAttributeCell::kDefaultColour(78, 60, 18);

CherubAttributeCell* CherubAttributeCell::create(const CherubData* cherub, const Size& size, bool fitHeight)
{
  return autoreleaseIfInit(new (std::nothrow) CherubAttributeCell(), [&](CherubAttributeCell* cell) {
    return cell->init({cherub}, size, kDefaultColour, fitHeight);
  });
}

CherubAttributeCell* CherubAttributeCell::create(const std::vector<CherubData*>& cherubs, const Size& size,
                                                 const Color3B& colour, bool fitHeight)
{
  // A vector of plain pointers does not convert to one of const pointers, so the group is copied
  // for init.
  const std::vector<const CherubData*> group(cherubs.begin(), cherubs.end());
  return autoreleaseIfInit(new (std::nothrow) CherubAttributeCell(),
                           [&](CherubAttributeCell* cell) { return cell->init(group, size, colour, fitHeight); });
}

bool CherubAttributeCell::init(const std::vector<const CherubData*>& cherubs, const Size& size, const Color3B& colour,
                               bool fitHeight)
{
  if (!Node::init()) return false;
  cherubui::loadSheets({"game_ui_angel.plist"});
  _fitHeight = fitHeight;
  _colour = colour;
  // Must come before refreshView, which takes the width and the view size from it.
  setContentSize(size);
  setAnchorPoint(Vec2::ZERO);
  CherubDataManager* store = CherubDataManager::getInstance();
  for (const CherubData* cherub : cherubs) {
    for (const std::string& buff : store->getAttributeBuffs(cherub)) _buffs.push_back(buff);
  }
  refreshView();
  return true;
}

void CherubAttributeCell::refreshView()
{
  // Removing the old view takes its container, labels and bullets with it; _lines is cleared too,
  // or the texts would be listed twice.
  if (_scrollView) _scrollView->removeFromParent();
  _lines.clear();
  const Size size = getContentSize();
  Node* container = Node::create();
  container->setContentSize(size);
  _scrollView = extension::ScrollView::create(size, container);
  _scrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _scrollView->setAnchorPoint(Vec2::ZERO);
  _scrollView->setPosition(Vec2::ZERO);
  _scrollView->setDelegate(this);
  addChild(_scrollView);

  VornBuffManager* buffs = VornBuffManager::getInstance();
  std::vector<Node*> placed;
  float y = kTop;
  for (const std::string& text : _buffs) {
    const std::vector<std::string> parts = splitComma(text);
    const int buffId = std::atoi(parts[0].c_str());
    const ValueMap* row = BuffTables::findRow(buffId);
    // A buff id with no table row is skipped and leaves no gap, since y has not moved yet.
    if (!row) continue;
    BuffPtr buff = makeBuff(buffId, false);
    ValueVector values = listOf(*row, "target_value");
    const ValueVector values2 = listOf(*row, "target_value2");
    const ValueVector kinds = listOf(*row, "des_type");
    // Numbers after the buff id stand for the row's own target values.
    if (parts.size() > 1) {
      // "205,30,40" gives buff 205 the values 30 and 40, while "205" alone keeps the row's
      // target_value. target_value2 comes from the row either way.
      values.clear();
      for (size_t i = 1; i < parts.size(); ++i) values.push_back(Value(std::atoi(parts[i].c_str())));
    }
    const ValueVector keys = listOf(*row, "target_des");
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string words = buffs->makeAttributeText(*buff, keys[i].asString(), values, values2, kinds, i);
      Label* line = cherubui::label("font_text_content.fnt", words, kLineScale, _colour);
      // With the anchor at the top left, -y is the line's top edge and wrapped text grows
      // downwards from it.
      line->setAnchorPoint(Vec2(0, 1));
      line->setAlignment(TextHAlignment::LEFT);
      line->setWidth(size.width - 20);
      line->setPosition(kTextX, -y);
      line->setName("line");
      container->addChild(line);
      Sprite* bullet = cherubui::sprite("ui_angel_mark_point.png");
      bullet->setPosition(kBulletX, -y - kBulletDrop);
      container->addChild(bullet);
      placed.push_back(line);
      placed.push_back(bullet);
      _lines.push_back(words);
      // Content size leaves out the node's scale: a label 40 high at scale 0.66 moves the next
      // line down by 26.4.
      y += line->getContentSize().height * line->getScaleY();
    }
  }
  if (_fitHeight) {
    setContentSize(Size(size.width, y));
    _scrollView->setViewSize(getContentSize());
  }
  const float viewHeight = _scrollView->getViewSize().height;
  // At least the view's height, so a short list stays at the top. With y 120 in a view of 200 the
  // height is 200 and the offset 0; with y 300 the offset is -100, which shows the first line.
  const float height = std::max(y, viewHeight);
  // The lines hang from the container's top.
  for (Node* node : placed) node->setPositionY(node->getPositionY() + height);
  container->setContentSize(Size(size.width, height));
  _scrollView->setContentSize(container->getContentSize());
  _scrollView->setContentOffset(Vec2(0, viewHeight - height));
}

std::vector<std::string> CherubAttributeCell::getLineTexts() const { return _lines; }
