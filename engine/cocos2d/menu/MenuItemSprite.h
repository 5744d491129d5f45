#pragma once

#include "cocos2d/menu/MenuItem.h"

NS_CC_BEGIN

// An item that shows one of three nodes: normal, selected while pressed, disabled while disabled.
// The images sit at (0, 0) inside the item, which takes the normal image's size.
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite = nullptr);
  static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, const ccMenuCallback& callback);
  static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                const ccMenuCallback& callback);
  CC_DEPRECATED_ATTRIBUTE static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Ref* target,
                                                        SEL_MenuHandler selector);

  Node* getNormalImage() const { return _normalImage; }
  void setNormalImage(Node* image);
  Node* getSelectedImage() const { return _selectedImage; }
  void setSelectedImage(Node* image);
  Node* getDisabledImage() const { return _disabledImage; }
  void setDisabledImage(Node* image);

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

  bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                            const ccMenuCallback& callback);

 protected:
  MenuItemSprite() = default;
  ~MenuItemSprite() override = default;

  virtual void updateImagesVisibility();

 private:
  // Swaps slot for image and resizes the item to the normal image.
  void replaceImage(Node*& slot, Node* image, int tag);
  static void show(Node* image, bool visible);

  Node* _normalImage = nullptr;
  Node* _selectedImage = nullptr;
  Node* _disabledImage = nullptr;
};

NS_CC_END
