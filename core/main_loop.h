// The frame loop: one event, the flight model, the views of the mode, present, wait.
#pragma once
#include <SDL.h>
#include <SDL_framerate.h>

#include <cstdint>

#include "galaxy/star_map.h"

extern FPSmanager frameLimiter;
extern char analysisLines[4][100];  // logged by Science > Analysis
extern int32_t planetAnalysed;      // a scan finished; deposit markers are drawn

void runFrame();
// One frame without the limiter's wait.
void runFrameWork();
void redrawAll();
int32_t drawOpenWindow();
void redrawAfterOverlay();
// The frames-per-second figure while it is shown: measured once a second, and
// drawn again in between whenever something drew over it.
void drawFrameRate();
// Tests only: the clock the figure is measured by (null: SDL_GetTicks).
void setFrameRateClock(Uint32 (*clock)());

// Puts `planet` into orbit, from the frame loop and from a saved game: its surface,
// deposits, a fresh scan and analysis, and the surface panel, map and labels drawn.
void setUpOrbit(Planet* planet);

// Pieces of the flight model, each one step of runFrame.
void resetAnalysis();                       // a planet was put into orbit
void composeAnalysis(const Planet* planet); // while a scan runs
void applyHelm();
void transferRoverCargo();
// The entry cell of a system for a heading, as (ex, ey).
void entryCell(int heading, int32_t* ex, int32_t* ey);
// The system cell in which the planet on `lane` stands, truncated.
void planetCell(int lane, const Planet* planet, int32_t* px, int32_t* py);
