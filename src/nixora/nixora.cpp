// The digital clock control library.
extern "C" {
__attribute__((visibility("default"))) long DllCanUnloadNow() { return 1; }
}
