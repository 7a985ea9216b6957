// Stub: replaced by the minerals module.
#include "galaxy/minerals.h"
const char* mineralName(uint8_t) { return "Unknown"; }
uint8_t mineralIndex(const char*) { return 0; }
uint32_t mineralColour(uint8_t, uint32_t) { return 0xFFFFFFFFu; }
int generateDeposits(MineralDeposit* head, const Planet*) { head->amount = 0; head->next = nullptr; return 0; }
void freeDeposits(MineralDeposit* head) { head->next = nullptr; }
