#pragma once

#include "app/devmenu/TestHelperConfigModel.h"
#include "ui/BaseLayer.h"

#include <functional>

// The developer test menu: one row per entry (a switch for kind "switch", a text field for
// any other kind) and a last row that asks the host to restore the defaults. Done closes it and
// hands the host the entries and whether any row changed one. Developer builds only.
class TestHelperViewController : public BaseLayer {
 public:
  using Models = cocos2d::Vector<TestHelperConfigModel*>;
  using ReloadBlock = std::function<void()>;
  using DismissBlock = std::function<void(const Models& models, bool modelUpdated)>;

  CREATE_FUNC(TestHelperViewController);
  // Adds the menu to the running scene; null (and nothing shown) in a release build.
  static TestHelperViewController* present(const Models& models, ReloadBlock reloadBlock, DismissBlock dismissBlock);

  bool init() override;
  // Rebuilds every row from the entries.
  void reload();
  void done();

  Models models;
  ReloadBlock reloadBlock;
  DismissBlock dismissBlock;
  bool modelUpdated = false;

  // The rows, entries first, the restore-defaults button last.
  cocos2d::Node* getRow(int index) const;
  int getRowCount() const;

 protected:
  TestHelperViewController() = default;
  ~TestHelperViewController() override;

 private:
  cocos2d::Node* createRow(TestHelperConfigModel* entry);

  cocos2d::Node* _rows = nullptr;
};
