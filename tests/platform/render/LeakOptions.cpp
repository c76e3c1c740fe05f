// Mesa's llvmpipe keeps a few hundred bytes allocated from the code it compiles for our shaders
// until the process ends. The allocation comes from JIT code with no module name, so no leak
// suppression can match it: leak checking is off by default for this test binary only (an
// explicit ASAN_OPTIONS=detect_leaks=1 still turns it on).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
