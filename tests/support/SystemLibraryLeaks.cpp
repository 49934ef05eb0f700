// LeakSanitizer's built-in suppressions for the Qt test programs: fontconfig keeps
// its font caches until the process ends and never frees them, which is outside
// the project's code. Linked only into test programs that draw text.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
