/* Preloaded into the program by still_screen_cpu.sh: counts the frames it
   presents and, at most twice a second, writes the count to the file named
   by VQ_PRESENT_COUNT, so the script can read a rate over any interval. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

void SDL_RenderPresent(void* renderer)
{
    static void (*next)(void*);
    static unsigned long count;
    static struct timespec written;
    if (!next)
        next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    next(renderer);
    ++count;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double since = (double)(now.tv_sec - written.tv_sec) + (now.tv_nsec - written.tv_nsec) / 1e9;
    const char* path = getenv("VQ_PRESENT_COUNT");
    if (since < 0.5 || !path)
        return;
    written = now;
    char line[32];
    const int n = snprintf(line, sizeof line, "%lu\n", count);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        if (write(fd, line, (size_t)n) != n)
            perror("present_count");
        close(fd);
    }
}
