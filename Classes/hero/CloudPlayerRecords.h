#pragma once

class AVGameUser;
class CloudObject;
class GamePlayer;

// Copies the cloud user's keys into the record: a missing text reads empty, a missing number 0.
// Any user object will do: the package hands out AVGameUser only once the classes are registered.
void fillPlayerFromCloudUser(const CloudObject& user, GamePlayer* player);
// Writes the record's keys into the cloud user, in the order a save sends them.
void writeCloudUserFromPlayer(const GamePlayer& player, AVGameUser& user);
