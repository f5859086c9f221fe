// ThreadSanitizer settings compiled into the window program and its window
// tests, in a TSan build only, so that neither needs TSAN_OPTIONS set by hand.
//
// Qt, GLib, Mesa and the X libraries are not built with ThreadSanitizer:
// their locks (futex-based QMutex, the event queue's wake-ups) are invisible
// to it, so memory handed from one thread to another through them would look
// unsynchronised. Calls made from inside uninstrumented libraries are
// therefore not tracked; every access made by our own code still is.
extern "C" const char* __tsan_default_options() {
    return "ignore_noninstrumented_modules=1";
}
