#pragma once

// The kind of device screen, from the frame size of the director's view (pixels, portrait), by exact
// comparison. False without a view.
bool isIPhone4Screen();
bool isIPadScreen();
bool isIPadClassicScreen();

// The same tests on a given frame size.
bool isIPhone4Frame(float width, float height);
bool isIPadFrame(float width, float height);
bool isIPadClassicFrame(float width, float height);
