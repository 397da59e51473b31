// Sanitizer builds only: fontconfig (under pango, for the PDF and chart
// text) keeps its configuration for the life of the process and never
// frees it, which LeakSanitizer would report at every exit. Leaks of our
// own are still reported.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
