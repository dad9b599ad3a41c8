// Overflows a signed int chosen at run time: in a sanitizer build the report must end the
// process with a failure, so a test that meets undefined behaviour fails.
#include <climits>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  volatile int base = INT_MAX - 1;
  const int step = argc > 1 ? std::atoi(argv[1]) : 2;
  const int sum = base + step;
  std::printf("the sum %d was computed; the report did not stop the run\n", sum);
  return 0;
}
