// A module with a small thread-local block: loaded with dlopen, its TLS is dynamic, and the
// first touch in a thread allocates that thread's block with malloc.
thread_local char dynamicTlsBlock[16];

extern "C" char* TouchDynamicTlsBlock() {
  dynamicTlsBlock[0] = 1;
  return dynamicTlsBlock;
}
