#pragma once

class AVGameUser;
class GamePlayer;

// Copies the cloud user's keys into the record: a missing text reads empty, a missing number 0.
void fillPlayerFromCloudUser(const AVGameUser& user, GamePlayer* player);
// Writes the record's keys into the cloud user, in the order a save sends them.
void writeCloudUserFromPlayer(const GamePlayer& player, AVGameUser& user);
