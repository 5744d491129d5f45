#pragma once

// Keeps a counted reference in a slot: the held object changes nothing, otherwise the new one is
// retained and the old one released.
template <typename T>
void setRetained(T*& slot, T* value)
{
  if (slot == value) {
    return;
  }
  if (value) value->retain();
  if (slot) slot->release();
  slot = value;
}
