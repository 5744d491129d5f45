#pragma once

#include <string>

// The publisher's once-only launch reports. No publisher service runs on the desktop: the flags
// change as they would, and a report that would be made (simplified Chinese only) is written to
// the log as not sent.
namespace PublisherReports {

constexpr const char* kRegisterTag = "PELMORA_REGSITER_TAG";

// The first launch's activation report; later launches make none.
void pelmoraReportActivationOnce();
// The register report, once per advertising identifier (the game's own, kept in its settings).
void pelmoraReportRegisterOnce();
// The game state reports: an existing character starts the game, or the player goes back to
// the start screen.
void pelmoraReportEnterGame();
void pelmoraReportLeaveGame();
// A credited store purchase: its price, the currency it gave and the order (never written out).
void pelmoraReportPay(int price, int amount, const std::string& order);
// Character creation marks the player as new for the publisher (kept for this run only).
void pelmoraSetNewRole(bool isNew);
bool pelmoraIsNewRole();

}  // namespace PublisherReports
