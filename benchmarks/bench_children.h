// The benchmark binary run again as a child process: start-up to the first frame,
// or a few seconds of flight with the real frame limiter.
#pragma once

// deepsurvey_bench --startup-child FOLDER: start-up in FOLDER, one frame, exit 0.
constexpr const char* kStartUpChildFlag = "--startup-child";
// deepsurvey_bench --flight-child FOLDER: start-up, then kFlightFrames frames of
// interstellar flight through runFrame; prints "<cpu seconds> <wall seconds>".
constexpr const char* kFlightChildFlag = "--flight-child";
constexpr int kFlightFrames = 150;  // five seconds at 30 frames per second

// Runs the child named by argv[1] and returns its exit status, or -1 when argv
// names no child.
int runBenchChild(int argc, char** argv);
