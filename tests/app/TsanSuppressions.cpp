// ThreadSanitizer settings compiled into the window tests of a TSan build.
//
// Qt, GLib, Mesa and the X libraries are not built with ThreadSanitizer:
// their locks (futex-based QMutex, the event queue's wake-ups) are invisible
// to it, so memory handed from one thread to another through them would look
// unsynchronised. Calls made from inside uninstrumented libraries are
// therefore not tracked; every access made by our own code still is.
extern "C" const char* __tsan_default_options() {
    return "ignore_noninstrumented_modules=1";
}
