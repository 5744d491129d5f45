#pragma once

// Connects the lower areas' screen ports to the screens that live above them: the loading
// screen's routes, the floor-change transition, the town's nodes and dialogs on the floors, the
// update and play-time notices on arrival in town, the shops' openers and the test configuration.
// GameWiring::install() runs it; tests that build a screen without the loading screen call it.
namespace ScreenWiring {

// Repeatable: each call installs the same makers again.
void install();

}  // namespace ScreenWiring
