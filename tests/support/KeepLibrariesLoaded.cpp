// Linked into the programs that run the whole game and leave through its
// exit path. Closing the window lets the GL library unload its driver; the
// leak checker runs after that and can no longer name the driver's frames,
// so the driver's own leaks (which the suppressions list by library) would
// be reported as ours. Keeping every library loaded until the process ends
// changes nothing else: the process is ending.
extern "C" int dlclose(void*) { return 0; }
