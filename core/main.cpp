/*
 * Starts the game unless the command line already settled the exit status.
 */
#include "core/command_line.h"
#include "core/start_up.h"

int main(int argc, char** argv) {
    const int status = answerCommandLine(argc, argv, DEEPSURVEY_VERSION);
    if (status >= 0) return status;
    startUp();
}
