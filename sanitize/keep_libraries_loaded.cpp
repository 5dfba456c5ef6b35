// Linked into every program of the sanitizer build only.
//
// The system's graphics driver is loaded and unloaded at run time and keeps
// a few small allocations of its own for the life of the process. Once the
// driver is unloaded, LeakSanitizer sees those allocations as leaked and can
// no longer even name the library they came from. Keeping every library
// loaded until exit leaves them reachable, so only our own leaks are
// reported.

extern "C" int dlclose(void*) {
    return 0;
}
