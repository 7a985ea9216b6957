#include "core/start_up.h"

int main(int, char**) { startUp(); }
