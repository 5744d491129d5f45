/*
 * Passes keyed texts through to the device id store; the overloads without a store make a
 * temporary one, so nothing is held between calls.
 */
#include "services/QFADKeychainUtil.h"

bool QFADKeychainUtil::save(const std::string& key, const std::string& archive)
{
  QFADDeviceIdStore store;
  return save(key, archive, store);
}

bool QFADKeychainUtil::save(const std::string& key, const std::string& archive, QFADDeviceIdStore& store)
{
  // The old item goes first, as the platform's store wants; a failed write leaves none.
  (void)store.removeItem(key);
  // Only the write decides the answer, since a first save has nothing to remove.
  return store.writeItem(key, archive);
}

// The temporary store lasts until the inner load has returned its value.
std::optional<std::string> QFADKeychainUtil::load(const std::string& key) { return load(key, QFADDeviceIdStore()); }

std::optional<std::string> QFADKeychainUtil::load(const std::string& key, const QFADDeviceIdStore& store)
{
  return store.readItem(key);
}

bool QFADKeychainUtil::deleteItem(const std::string& key)
{
  QFADDeviceIdStore store;
  return deleteItem(key, store);
}

bool QFADKeychainUtil::deleteItem(const std::string& key, QFADDeviceIdStore& store) { return store.removeItem(key); }
