// Stub: replaced by the ship configuration module.
#include "ship/ship_config.h"
void initShipConfigWindow(FontSet*) {}
void loadLargeShipImage(PlayerShip*) {}
void shipConfigMouseMotion(int, int) {}
void shipConfigMouseDown() {}
void shipConfigMouseUp() {}
HotSpot* findHotSpot(HotSpot*, int, int) { return nullptr; }
void drawShipConfigWindow(SDL_Surface*) {}
int32_t getSelectedComponent() { return 0; }
void wrapText(SDL_Surface*, const char*, int, int, int) {}
// Temporary: the ship configuration module defines the close button that both full-view windows share.
#include "ui/button.h"
Button* sharedCloseButton() { static Button closeButton; return &closeButton; }
