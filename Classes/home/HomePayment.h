#pragma once

#include "data/DBUtil.h"

// Counts and pays a resource by id: 93001-93011 are game-state values (normal game), any other id
// the goods id of an owned item. A payment runs in one transaction with what it buys.
namespace HomePayment {

// The amount the player has now; 0 for an item not owned.
int count(int resourceId);
// Pays amount when the player has at least that much, writing alsoWrite in the same transaction;
// false (nothing paid, nothing written) when there is too little or the save refused.
[[nodiscard]] bool pay(int resourceId, int amount, const SqlBatch& alsoWrite = {});

}  // namespace HomePayment
