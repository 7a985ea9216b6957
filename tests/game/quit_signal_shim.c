/* Loaded with LD_PRELOAD by loading_quit_test.py: sends the game SIGTERM
   DEEPSURVEY_SIGTERM_AFTER_MS milliseconds after its SDL_Init returned, and
   writes the CLOCK_MONOTONIC seconds of the sending to the file
   DEEPSURVEY_SIGTERM_SENT. At 0 the signal is raised inside SDL_Init's return,
   before the game takes its next step; otherwise a thread of the shim sends it,
   with both quit signals blocked in itself, so that the game's own thread takes
   it as it takes a SIGTERM from outside. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long delayMs;

static void sendSigterm(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* path = getenv("DEEPSURVEY_SIGTERM_SENT");
    FILE* file = path ? fopen(path, "w") : NULL;
    if (file) {
        fprintf(file, "%ld.%09ld\n", (long)now.tv_sec, now.tv_nsec);
        fclose(file);
    }
    kill(getpid(), SIGTERM);
}

static void* sendLater(void* unused) {
    (void)unused;
    struct timespec wait = {delayMs / 1000, (delayMs % 1000) * 1000000L};
    nanosleep(&wait, NULL);
    sendSigterm();
    return NULL;
}

int SDL_Init(unsigned int flags) {
    static int (*real)(unsigned int);
    if (!real) real = (int (*)(unsigned int))dlsym(RTLD_NEXT, "SDL_Init");
    const int status = real(flags);
    const char* after = getenv("DEEPSURVEY_SIGTERM_AFTER_MS");
    if (status < 0 || !after) return status;
    unsetenv("DEEPSURVEY_SIGTERM_AFTER_MS");  /* once */
    delayMs = strtol(after, NULL, 10);
    if (delayMs <= 0) {
        sendSigterm();
        return status;
    }
    sigset_t quit, before;
    sigemptyset(&quit);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGINT);
    pthread_sigmask(SIG_BLOCK, &quit, &before);  /* the new thread inherits the mask */
    pthread_t thread;
    pthread_create(&thread, NULL, sendLater, NULL);
    pthread_detach(thread);
    pthread_sigmask(SIG_SETMASK, &before, NULL);
    return status;
}
