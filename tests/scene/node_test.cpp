/*
 * Checks nodes on their own: child order and lookup, ownership, geometry, visiting, and the
 * cascade of colour and opacity. Each test builds a small tree, changes it and reads the result
 * back, or compares the journal of recording nodes. No scene is run, so nodes never enter and a
 * removal records no exit calls. Drawing is started by calling visit() directly. New nodes belong
 * to the autorelease pool, so a test that steps must first retain the root of its tree.
 */
#include "SceneTestSupport.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/base/Scheduler.h"

#include <gmock/gmock.h>

USING_NS_CC;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace scene_test;

namespace {

// Gives the names in the order in which the parent stores its children, which is what sorting
// changes.
std::vector<std::string> childNames(Node* parent)
{
  std::vector<std::string> names;
  for (Node* child : parent->getChildren()) {
    names.push_back(child->getName());
  }
  return names;
}

Node* namedNode(const std::string& name)
{
  Node* node = Node::create();
  node->setName(name);
  return node;
}

// Compares with a tolerance, because rotations and inverse transforms leave small float errors.
void expectNear(const Vec2& actual, const Vec2& expected)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

void expectNear(const Rect& actual, const Rect& expected)
{
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3f);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3f);
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f);
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f);
}

// Counts updateColor() calls and what was displayed at the last one.
class ColorHook : public Node {
 public:
  CREATE_FUNC(ColorHook);
  int calls = 0;
  uint8_t lastOpacity = 0;

 protected:
  void updateColor() override
  {
    ++calls;
    // Takes the value after the parents' share is applied, not the node's own opacity.
    lastOpacity = _displayedOpacity;
  }
};

}  // namespace

class NodeTest : public DirectorTest {};

TEST_F(NodeTest, ChildrenSortByZThenArrival)
{
  Node* parent = Node::create();
  parent->addChild(namedNode("a"));
  parent->addChild(namedNode("b"), -1);
  parent->addChild(namedNode("c"));
  parent->addChild(namedNode("d"), 2);
  parent->addChild(namedNode("e"), -1);
  parent->sortAllChildren();
  // "b" and "e" share -1 and keep the order in which they were added, as do "a" and "c" at 0.
  EXPECT_THAT(childNames(parent), ElementsAre("b", "e", "a", "c", "d"));

  // A new z order counts as a new arrival among equals.
  parent->getChildByName("a")->setLocalZOrder(-1);
  parent->getChildByName("e")->setLocalZOrder(0);
  parent->sortAllChildren();
  // "a" was added before "b" but now comes after it, since its move to -1 is the later arrival
  // there.
  EXPECT_THAT(childNames(parent), ElementsAre("b", "a", "c", "e", "d"));
  EXPECT_LT(parent->getChildByName("c")->getOrderOfArrival(), parent->getChildByName("e")->getOrderOfArrival());
}

TEST_F(NodeTest, FindsAndRemovesChildrenByTagAndName)
{
  Node* parent = Node::create();
  Node* tagged = Node::create();
  Node* named = Node::create();
  parent->addChild(tagged, 0, 7);
  parent->addChild(named, 0, "named");
  Node* grandchild = namedNode("deep");
  named->addChild(grandchild);

  EXPECT_EQ(parent->getChildByTag(7), tagged);
  EXPECT_EQ(parent->getChildByName("named"), named);
  // Lookup by name covers direct children only and does not go down to grandchildren.
  EXPECT_EQ(parent->getChildByName("deep"), nullptr);
  std::vector<Node*> found;
  // The "//" prefix searches the whole subtree. Returning false from the callback means go on, and
  // the call itself returns false because no callback asked to stop, even though a node was found.
  EXPECT_FALSE(parent->enumerateChildren("//deep", [&](Node* node) {
    found.push_back(node);
    return false;
  }));
  EXPECT_THAT(found, ElementsAre(grandchild));

  parent->removeChildByTag(7);
  parent->removeChildByName("named");
  EXPECT_EQ(parent->getChildrenCount(), 0);
  // The removed nodes can still be read here because the autorelease pool holds them until a frame
  // ends.
  EXPECT_EQ(tagged->getParent(), nullptr);
  EXPECT_EQ(named->getParent(), nullptr);
  // Removing a node takes it out with its own subtree intact.
  EXPECT_EQ(grandchild->getParent(), named);
}

TEST_F(NodeTest, AChildWithAParentIsNotAddedTwice)
{
  Node* first = Node::create();
  Node* second = Node::create();
  Node* child = Node::create();
  std::vector<std::string> lines;
  setLogSink([&](const std::string& line) { lines.push_back(line); });
  first->addChild(child);
  second->addChild(child);
  first->addChild(nullptr);
  setLogSink(nullptr);
  EXPECT_EQ(child->getParent(), first);
  EXPECT_EQ(second->getChildrenCount(), 0);
  EXPECT_EQ(first->getChildrenCount(), 1);
  // One line for the child that already has a parent and one for the null child. Both calls leave
  // the trees unchanged.
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(NodeTest, RemovingWithCleanupStopsSchedulesWithoutItKeepsThem)
{
  Node* parent = Node::create();
  Node* cleaned = Node::create();
  Node* kept = Node::create();
  parent->addChild(cleaned);
  parent->addChild(kept);
  auto noop = [](float) {};
  cleaned->schedule(noop, "key");
  kept->schedule(noop, "key");
  // This form cleans up as part of the removal, which drops the schedules. The next call asks for
  // no cleanup.
  cleaned->removeFromParent();
  kept->removeFromParentAndCleanup(false);
  EXPECT_FALSE(cleaned->isScheduled("key"));
  EXPECT_TRUE(kept->isScheduled("key"));
}

TEST_F(NodeTest, ChildrenLiveAsLongAsTheirParentHoldsThem)
{
  Node* parent = Node::create();
  parent->retain();
  parent->addChild(RecordingNode::create("a", &journal));
  parent->addChild(RecordingNode::create("b", &journal));
  // Empties the autorelease pool, so from here on the parent holds the only reference to each
  // child.
  step();
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(parent->getChildByName("a")->getReferenceCount(), 1u);

  parent->removeChildByName("a");
  EXPECT_THAT(journal, ElementsAre("a:cleanup", "a:destroy"));
  parent->release();
  // "b" dies with its parent but records no cleanup, because releasing a node does not clean up
  // its children.
  EXPECT_THAT(journal, ElementsAre("a:cleanup", "a:destroy", "b:destroy"));
}

TEST_F(NodeTest, RemoveAllChildrenCleansAndReleasesEach)
{
  Node* parent = Node::create();
  parent->retain();
  parent->addChild(RecordingNode::create("a", &journal));
  parent->addChild(RecordingNode::create("b", &journal));
  step();
  parent->removeAllChildren();
  // All children are cleaned up before the first is released, so a cleanup still finds its
  // siblings alive.
  EXPECT_THAT(journal, ElementsAre("a:cleanup", "b:cleanup", "a:destroy", "b:destroy"));
  EXPECT_EQ(parent->getChildrenCount(), 0);
  parent->release();
}

TEST_F(NodeTest, UserObjectIsRetainedUntilReplaced)
{
  Node* node = Node::create();
  Node* object = Node::create();
  node->setUserObject(object);
  // The pool's reference plus the one taken by the node.
  EXPECT_EQ(object->getReferenceCount(), 2u);
  node->setUserObject(nullptr);
  EXPECT_EQ(object->getReferenceCount(), 1u);
}

// One row of the bounding box table: the settings for a 100 x 50 node and the box expected in its
// parent's space. The name becomes part of the test's name, so it must be unique and use only
// letters, digits or underscores.
struct BoxCase {
  const char* name;
  Vec2 anchor;
  Vec2 position;
  float scaleX;
  float scaleY;
  float rotation;
  Rect expected;
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the row.
void PrintTo(const BoxCase& c, std::ostream* os)
{
  *os << c.name;
}

// Does not build on DirectorTest, because the box follows from the node's own settings and needs
// no frames.
class NodeBoundingBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(NodeBoundingBox, CoversTheTransformedContent)
{
  const BoxCase& c = GetParam();
  Node* node = Node::create();
  node->setContentSize(Size(100, 50));
  node->setAnchorPoint(c.anchor);
  node->setPosition(c.position);
  node->setScaleX(c.scaleX);
  node->setScaleY(c.scaleY);
  node->setRotation(c.rotation);
  expectNear(node->getBoundingBox(), c.expected);
}

// The centred node scaled by 2 measures 200 x 100 around (200, 100), so its box starts at (100,
// 50). A quarter turn swaps the sides to 50 x 100 around the same point, which gives (175, 50).
// With scales -1 and -2 around (50, 25) the box is 100 x 100 from (0, -25), as a box never has a
// negative size.
INSTANTIATE_TEST_SUITE_P(
    Geometry, NodeBoundingBox,
    ::testing::Values(BoxCase{"Plain", Vec2(0, 0), Vec2(10, 20), 1, 1, 0, Rect(10, 20, 100, 50)},
                      BoxCase{"CentredScaled", Vec2(0.5f, 0.5f), Vec2(200, 100), 2, 2, 0, Rect(100, 50, 200, 100)},
                      BoxCase{"CentredQuarterTurn", Vec2(0.5f, 0.5f), Vec2(200, 100), 1, 1, 90, Rect(175, 50, 50, 100)},
                      // Clockwise: the X axis turns down.
                      BoxCase{"CornerQuarterTurn", Vec2(0, 0), Vec2(0, 0), 1, 1, 90, Rect(0, -100, 50, 100)},
                      BoxCase{"Mirrored", Vec2(0, 0), Vec2(0, 0), -1, 1, 0, Rect(-100, 0, 100, 50)},
                      BoxCase{"MirroredCentred", Vec2(0.5f, 0.5f), Vec2(50, 25), -1, -2, 0, Rect(0, -25, 100, 100)}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(NodeTest, IgnoringTheAnchorPlacesTheCornerAtThePosition)
{
  Node* node = Node::create();
  node->setContentSize(Size(100, 50));
  node->setAnchorPoint(Vec2(0.5f, 0.5f));
  node->setPosition(10, 10);
  // Half the size is taken off the position: 10 - 50 = -40 and 10 - 25 = -15.
  expectNear(node->getBoundingBox(), Rect(-40, -15, 100, 50));
  node->ignoreAnchorPointForPosition(true);
  expectNear(node->getBoundingBox(), Rect(10, 10, 100, 50));
}

TEST_F(NodeTest, SkewShearsAlongTheAxes)
{
  Node* node = Node::create();
  node->setSkewX(45);
  // The shift in x is y times tan(45 degrees), which is 1, so a point 10 up also moves 10 to the
  // right.
  expectNear(PointApplyAffineTransform(Vec2(0, 10), node->getNodeToParentAffineTransform()), Vec2(10, 10));
  // Set back to zero so that the second check sees the Y skew alone.
  node->setSkewX(0);
  node->setSkewY(45);
  expectNear(PointApplyAffineTransform(Vec2(10, 0), node->getNodeToParentAffineTransform()), Vec2(10, 10));
}

TEST_F(NodeTest, ConvertsBetweenNodeAndWorldSpace)
{
  Node* parent = Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  Node* child = Node::create();
  child->setContentSize(Size(20, 20));
  child->setAnchorPoint(Vec2(0.5f, 0.5f));
  child->setPosition(10, 10);
  parent->addChild(child);

  // The centred child has its corner at (0, 0) in the parent, which is the parent's own position
  // in the world.
  expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 100));
  // The AR variants measure from the anchor point. It lies at (10, 10) in the parent, so the world
  // position is 100 + 2 * 10 = 120 on both axes.
  expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(120, 120));
  expectNear(child->convertToNodeSpace(Vec2(120, 120)), Vec2(10, 10));
  expectNear(child->convertToNodeSpaceAR(Vec2(120, 120)), Vec2(0, 0));
  expectNear(child->convertToNodeSpace(child->convertToWorldSpace(Vec2(3, -7))), Vec2(3, -7));
}

TEST_F(NodeTest, RotationAndMirroringCarryToChildren)
{
  Node* turned = Node::create();
  turned->setRotation(90);
  Node* mirrored = Node::create();
  mirrored->setPosition(100, 0);
  mirrored->setScaleX(-1);
  for (Node* parent : {turned, mirrored}) {
    Node* child = Node::create();
    child->setPosition(10, 5);
    parent->addChild(child);
  }
  // A clockwise quarter turn takes (x, y) to (y, -x), so (10, 5) becomes (5, -10).
  expectNear(turned->getChildren().at(0)->convertToWorldSpace(Vec2(0, 0)), Vec2(5, -10));
  // Mirroring turns the child's x of 10 into -10, and 100 - 10 = 90.
  expectNear(mirrored->getChildren().at(0)->convertToWorldSpace(Vec2(0, 0)), Vec2(90, 5));
  // A point right of a mirrored child lands left of it in the world, and back.
  Node* child = mirrored->getChildren().at(0);
  expectNear(child->convertToWorldSpace(Vec2(4, 0)), Vec2(86, 5));
  expectNear(child->convertToNodeSpace(Vec2(86, 5)), Vec2(4, 0));
}

TEST_F(NodeTest, NormalizedPositionFollowsTheParentSize)
{
  Node* parent = Node::create();
  parent->setContentSize(Size(200, 100));
  Node* child = Node::create();
  parent->addChild(child);
  child->setNormalizedPosition(Vec2(0.5f, 0.25f));
  expectNear(child->getPosition(), Vec2(100, 25));
  parent->setContentSize(Size(400, 100));
  // The position is worked out anew during a visit, so the changed parent size shows only after
  // this call.
  parent->visit(nullptr, Mat4::IDENTITY, 0);
  expectNear(child->getPosition(), Vec2(200, 25));
  child->setPosition(1, 2);
  parent->setContentSize(Size(800, 100));
  parent->visit(nullptr, Mat4::IDENTITY, 0);
  // A plain setPosition() ends the normalized placement. Otherwise the child would now be at x =
  // 400.
  expectNear(child->getPosition(), Vec2(1, 2));
}

TEST_F(NodeTest, VisitDrawsNegativeZFirstAndSkipsHiddenSubtrees)
{
  auto* root = RecordingNode::create("root", &journal);
  root->addChild(RecordingNode::create("pos", &journal), 1);
  root->addChild(RecordingNode::create("neg", &journal), -1);
  auto* hidden = RecordingNode::create("hidden", &journal);
  hidden->addChild(RecordingNode::create("hiddenChild", &journal));
  hidden->setVisible(false);
  root->addChild(hidden);
  root->addChild(RecordingNode::create("zero", &journal));
  root->visit(nullptr, Mat4::IDENTITY, 0);
  // Children below zero come before the node itself, the others after it. "hiddenChild" is visible
  // by its own setting but is skipped along with its parent.
  EXPECT_THAT(journal, ElementsAre("neg:draw", "root:draw", "zero:draw", "pos:draw"));
}

TEST_F(NodeTest, VisitPassesDirtyFlagsAndModelViewDown)
{
  auto* root = RecordingNode::create("root", &journal);
  root->setPosition(100, 50);
  root->setScale(2);
  auto* child = RecordingNode::create("child", &journal);
  child->setPosition(10, 0);
  root->addChild(child);
  const uint32_t all = Node::FLAGS_TRANSFORM_DIRTY | Node::FLAGS_CONTENT_SIZE_DIRTY;

  root->visit(nullptr, Mat4::IDENTITY, 0);
  root->visit(nullptr, Mat4::IDENTITY, 0);
  child->setPosition(20, 0);
  root->visit(nullptr, Mat4::IDENTITY, 0);
  root->setContentSize(Size(5, 5));
  root->visit(nullptr, Mat4::IDENTITY, 0);

  // The four visits see a new tree, no change, a moved child and a resized root. Moving the child
  // leaves the root at 0.
  EXPECT_THAT(root->drawFlags, ElementsAre(all, 0u, 0u, all));
  // Flags are handed down, so the resized root marks its child with both flags although the child
  // did not change.
  EXPECT_THAT(child->drawFlags, ElementsAre(all, 0u, uint32_t(Node::FLAGS_TRANSFORM_DIRTY), all));
  // Elements 12 and 13 hold the translation. The child's x of 20 is doubled by the root's scale
  // and added to its position: 100 + 2 * 20 = 140.
  EXPECT_FLOAT_EQ(child->lastDrawTransform.m[12], 140.0f);
  EXPECT_FLOAT_EQ(child->lastDrawTransform.m[13], 50.0f);
  EXPECT_FLOAT_EQ(child->lastDrawTransform.m[0], 2.0f);
  // Visiting leaves the director's model-view stack as it was.
  EXPECT_EQ(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), Mat4::IDENTITY);
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenEnabled)
{
  Node* parent = Node::create();
  Node* child = Node::create();
  Node* grandchild = Node::create();
  parent->addChild(child);
  child->addChild(grandchild);
  parent->setOpacity(128);
  // The parent's opacity has no effect on the child as long as the cascade is off.
  EXPECT_EQ(child->getDisplayedOpacity(), 255);

  parent->setCascadeOpacityEnabled(true);
  child->setOpacity(128);
  EXPECT_EQ(child->getOpacity(), 128);
  // 128 * 128 / 255 is 64.25, cut to 64. The child's own opacity stays at 128.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  // The child does not cascade itself.
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);

  child->setCascadeOpacityEnabled(true);
  // Switching the cascade on updates the children at once, with no visit needed.
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

  Node* late = Node::create();
  parent->addChild(late);
  // A child added later takes on the parent's opacity when it is added.
  EXPECT_EQ(late->getDisplayedOpacity(), 128);

  parent->setCascadeOpacityEnabled(false);
  // With the cascade off again, each child shows its own opacity: 128 for the one that was set,
  // 255 for the untouched one.
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  EXPECT_EQ(late->getDisplayedOpacity(), 255);
}

TEST_F(NodeTest, ColorCascadesChannelByChannel)
{
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  parent->setCascadeColorEnabled(true);
  parent->setColor(Color3B(255, 128, 0));
  child->setColor(Color3B(128, 255, 255));
  EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
  // Each channel is own * parent / 255: 128 * 255, 255 * 128 and 255 * 0 give 128, 128 and 0.
  EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
  parent->setCascadeColorEnabled(false);
  EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTest, DisplayedChangesReachTheUpdateColorHook)
{
  Node* parent = Node::create();
  parent->setCascadeOpacityEnabled(true);
  ColorHook* hook = ColorHook::create();
  parent->addChild(hook);
  // Adding the hook may already have called it, so the test looks for a rise from this count and
  // not from zero.
  const int before = hook->calls;
  parent->setOpacity(100);
  EXPECT_GT(hook->calls, before);
  EXPECT_EQ(hook->lastOpacity, 100);
}
