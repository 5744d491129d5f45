#pragma once

#include "net/CloudPackage.h"

class AVCloudManager;

// The cloud user object (store class "_User") with the player's keys.
class AVGameUser : public CloudObject {
 public:
  static constexpr const char* kEquipmentsKey = "newEquipments";

  AVGameUser() : CloudObject(parseClassName()) {}
  static const char* parseClassName() { return "_User"; }

  std::string getUsername() const { return text("username"); }
  void setUsername(const std::string& name) { set("username", cocos2d::Value(name)); }
  std::string getObjectId() const { return text("objectId"); }

  // The equipment objects, stored under "newEquipments".
  void addEquipments(CloudObject::List equipments) { setList(kEquipmentsKey, std::move(equipments)); }
  // Fetches the fields in the background when they are not loaded yet; nobody hears the result.
  void load(AVCloudManager& cloud);
  // Saves the equipment objects, then (only when they saved) the user itself; nobody hears either.
  void save(AVCloudManager& cloud);
};
