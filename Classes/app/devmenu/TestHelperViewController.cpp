/*
 * Shows editable rows for a list of entries on a layer that covers the running scene. present
 * fills in the entries and callbacks and calls reload, which builds rows through createRow; each
 * row writes its edits straight into its entry and sets modelUpdated. done closes the layer and
 * then gives the entries and that flag to the host.
 */
#include "app/devmenu/TestHelperViewController.h"

#include "app/TestConfig.h"
#include "app/devmenu/TestHelperButtonCell.h"
#include "app/devmenu/TestHelperSwitchCell.h"
#include "app/devmenu/TestHelperTextCell.h"

USING_NS_CC;

namespace {

constexpr int kMenuZOrder = 4000;

}  // namespace

// Also returns null when no scene is running.
TestHelperViewController* TestHelperViewController::present(const Models& models, ReloadBlock reloadBlock,
                                                            DismissBlock dismissBlock)
{
  Scene* running = Director::getInstance()->getRunningScene();
  if (!TestConfig::isDeveloperBuild() || !running) {
    return nullptr;
  }
  auto* menu = create();
  menu->models = models;
  menu->reloadBlock = std::move(reloadBlock);
  menu->dismissBlock = std::move(dismissBlock);
  // create has already run reload through init, but with no entries yet; this second call builds
  // the real rows.
  menu->reload();
  running->addChild(menu, kMenuZOrder);
  return menu;
}

TestHelperViewController::~TestHelperViewController()
{
  log("TestHelperViewController %s", __func__);
}

bool TestHelperViewController::init()
{
  if (!BaseLayer::init()) {
    return false;
  }
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(250, 250, 250, 255), win.width, win.height));
  auto* swallow = EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  // Claims each touch that reaches the layer, so nothing beneath it reacts while the menu is open.
  swallow->onTouchBegan = [](Touch*, Event*) { return true; };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(swallow, this);

  auto* doneItem = MenuItemFont::create("Done", [this](Ref*) { done(); });
  doneItem->setColor(Color3B(33, 150, 243));
  Menu* bar = Menu::create(doneItem, nullptr);
  bar->setPosition(50, win.height - 40);
  bar->setName("done");
  addChild(bar, 1);
  _rows = Node::create();
  addChild(_rows);
  modelUpdated = false;
  reload();
  return true;
}

Node* TestHelperViewController::createRow(TestHelperConfigModel* entry)
{
  TestHelperBlockCell* row = nullptr;
  if (entry->type == "switch") {
    row = TestHelperSwitchCell::create();
  } else {
    row = TestHelperTextCell::create();
  }
  row->setTitle(entry->title);
  row->setTestValue(entry->value);
  // The entry is kept alive by the models; the row and this menu by the scene graph.
  row->block = [this, row, entry] {
    entry->value = row->getTestValue();
    modelUpdated = true;
  };
  return row;
}

void TestHelperViewController::reload()
{
  _rows->removeAllChildren();
  const Size win = Director::getInstance()->getWinSize();
  // Rows run downwards from below the Done bar: with a height of 640 the first stands at 640 - 80
  // - 56 = 504 and the next at 448.
  float y = win.height - 80 - TestHelperBlockCell::kHeight;
  const auto place = [&](Node* row) {
    row->setPosition((win.width - TestHelperBlockCell::kWidth) / 2, y);
    _rows->addChild(row);
    y -= TestHelperBlockCell::kHeight;
  };
  for (TestHelperConfigModel* entry : models) {
    place(createRow(entry));
  }
  auto* restore = TestHelperButtonCell::create("恢复默认");
  // This only informs the host; the entries and rows stay as they are unless the host changes them
  // and calls reload.
  restore->block = [this] {
    if (reloadBlock) {
      reloadBlock();
    }
  };
  place(restore);
}

Node* TestHelperViewController::getRow(int index) const
{
  return index >= 0 && index < getRowCount() ? _rows->getChildren().at(index) : nullptr;
}

int TestHelperViewController::getRowCount() const
{
  return static_cast<int>(_rows->getChildrenCount());
}

void TestHelperViewController::done()
{
  // Copied first, because the host is called after the menu has left the scene. The copied vector
  // retains the entries, so they outlive the menu's own list.
  const Models handed = models;
  const bool updated = modelUpdated;
  DismissBlock dismiss = dismissBlock;
  // Kept alive until the end of the frame: the Done item's own callback is running.
  retain();
  autorelease();
  removeFromParent();
  if (dismiss) {
    dismiss(handed, updated);
  }
}
