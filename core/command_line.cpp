/*
 * Checks the whole argument list first and prints afterwards, so a run gives one answer at most.
 * The scan stops at the first unknown argument with a message on standard error; otherwise the
 * help or the version goes to standard output. The result tells the caller whether to exit or go
 * on.
 */
#include "core/command_line.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kUsageStatus = 2;  // the status a command gives for a wrong command line

constexpr const char kHelpText[] =
    "Usage: deepsurvey [--help | --version]\n"
    "\n"
    "Deep Survey, a 2D space exploration game: fly a starship across a galaxy of\n"
    "star systems, orbit and scan planets, land a rover that collects minerals.\n"
    "It reads its world from the working directory; the launcher deepsurvey\n"
    "starts it in its installed data folder. The crew menus of the command window\n"
    "(lower right) are worked with the mouse; the keys are:\n"
    "\n"
    "  Escape    quit at once (nothing is kept)\n"
    "  arrows    with the helm on (Navigator > Maneuver): hold Up to speed up\n"
    "            (let go, the ship slows down), Left and Right turn; they also\n"
    "            scroll an open console and move the starmap target or the\n"
    "            landing site\n"
    "  O / P     lower / raise the engine class\n"
    "  E         open or close the ship configuration window (in space)\n"
    "  Ctrl+D    show or hide the debug console\n"
    "  Ctrl+Z    expand or collapse the message log\n"
    "  Ctrl+R    show or hide the frames-per-second figure\n"
    "  Ctrl+F    switch between window and full screen\n"
    "\n"
    "Options:\n"
    "  -h, --help  print this text and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "The manual, with a typical trip: man 6 deepsurvey\n";

}  // namespace

int answerCommandLine(int argc, const char* const* argv, const char* version) {
    // Also covers an argc of 0; -1 cannot be mistaken for either exit status, 0 or 2.
    if (argc < 2) return -1;
    bool help = false;
    // Nothing is printed inside the loop for a known option: `--help --bad` gives only the error
    // and status 2.
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            help = true;
        } else if (strcmp(argv[i], "--version") != 0) {
            fprintf(stderr, "deepsurvey: unknown option '%s'; try 'deepsurvey --help'\n", argv[i]);
            return kUsageStatus;
        }
    }
    // Without help, every argument must have been --version, so that needs no flag; given both, in
    // either order, help wins.
    if (help)
        fputs(kHelpText, stdout);
    else
        printf("deepsurvey %s\n", version);
    return 0;
}
