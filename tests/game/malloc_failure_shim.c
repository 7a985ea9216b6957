/* Loaded with LD_PRELOAD by broken_data_test.py: malloc, calloc and realloc
   fail, as when memory runs out, from the N-th call after the game's SDL_Init
   returned on (DEEPSURVEY_FAIL_ALLOCATION=N), for DEEPSURVEY_FAIL_COUNT calls (default:
   every call from then on). DEEPSURVEY_COUNT_ALLOCATIONS=path writes the count
   of calls made, at exit, for a run that fails none. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <link.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* pointer, size_t size);

static int counting;             /* the game has called SDL_Init */
static unsigned long calls;      /* allocations since then */
static unsigned long failFrom;   /* 0: never fail */
static unsigned long failCount;  /* 0: fail every call from failFrom on */

/* FreeType's own code, whose allocations are never failed: FreeType 2.12
   crashes in its own glyph loader when one of them fails alone, which no game
   can mend either. */
static uintptr_t freetypeFrom, freetypeTo;

static int findFreetype(struct dl_phdr_info* info, size_t size, void* unused) {
    (void)size;
    (void)unused;
    if (!strstr(info->dlpi_name, "libfreetype")) return 0;
    for (int i = 0; i < info->dlpi_phnum; i++) {
        const ElfW(Phdr)* segment = &info->dlpi_phdr[i];
        if (segment->p_type != PT_LOAD) continue;
        const uintptr_t from = info->dlpi_addr + segment->p_vaddr, to = from + segment->p_memsz;
        if (freetypeFrom == 0 || from < freetypeFrom) freetypeFrom = from;
        if (to > freetypeTo) freetypeTo = to;
    }
    return 1;
}

static void writeCount(void) {
    const char* path = getenv("DEEPSURVEY_COUNT_ALLOCATIONS");
    FILE* file = path ? fopen(path, "w") : NULL;
    if (!file) return;
    fprintf(file, "%lu\n", calls);
    fclose(file);
}

static int fails(uintptr_t caller) {
    if (!counting || (caller >= freetypeFrom && caller < freetypeTo)) return 0;
    calls++;
    if (failFrom == 0 || calls < failFrom) return 0;
    if (failCount != 0 && calls >= failFrom + failCount) return 0;
    errno = ENOMEM;
    return 1;
}

#define CALLER ((uintptr_t)__builtin_return_address(0))

void* malloc(size_t size) { return fails(CALLER) ? NULL : __libc_malloc(size); }
void* calloc(size_t count, size_t size) { return fails(CALLER) ? NULL : __libc_calloc(count, size); }
void* realloc(void* pointer, size_t size) {
    /* realloc(p, 0) frees and cannot fail */
    return size != 0 && fails(CALLER) ? NULL : __libc_realloc(pointer, size);
}

int SDL_Init(unsigned int flags) {
    static int (*real)(unsigned int);
    if (!real) real = (int (*)(unsigned int))dlsym(RTLD_NEXT, "SDL_Init");
    const char* from = getenv("DEEPSURVEY_FAIL_ALLOCATION");
    const char* count = getenv("DEEPSURVEY_FAIL_COUNT");
    failFrom = from ? strtoul(from, NULL, 10) : 0;
    failCount = count ? strtoul(count, NULL, 10) : 0;
    /* Counted from its return: SDL 1.2 itself crashes when its video set-up
       runs out of memory, in its own clean-up, which no game can mend. */
    const int status = real(flags);
    dl_iterate_phdr(findFreetype, NULL);
    if (!counting) atexit(writeCount);
    counting = 1;
    return status;
}
