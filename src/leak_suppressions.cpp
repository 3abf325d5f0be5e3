// LeakSanitizer's suppressions, linked into the program and the test binary of the sanitizer
// build.
//
// fontconfig keeps its configuration, and the font patterns that cairo and pango cache, for the
// life of the process and never frees them; they are not leaks of this program. The pango and
// cairo objects this program makes are allocated through glib and cairo, not fontconfig, so a
// failure to release one is still reported - when glib allocates with malloc: run with
// G_SLICE=always-malloc to see leaked pango objects, which glib's slice allocator keeps
// reachable otherwise.
//
// ncurses makes its screen's first part (new_prescr) the first time a terminal is asked for and
// keeps it for the process; when the terminal type is refused no screen ever takes it over, and
// no call of the library releases it.

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:new_prescr\n";
}

// The table of suppressions used stays off standard error, which the program's tests read.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
