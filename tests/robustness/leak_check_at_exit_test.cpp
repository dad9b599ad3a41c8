// The leak check at a sanitizer program's exit gets through a dynamic TLS block that malloc
// placed 16 bytes into a page, as the GL driver's block in the main thread now and then is.
// The fault shows at exit, after the case has passed: the run ends on "Tracer caught signal
// 11" and a non-zero status.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST(LeakCheckAtExit, GetsThroughADynamicTlsBlockSixteenBytesIntoAPage) {
  // Loaded for good: its block stays in the main thread's TLS until the check at exit.
  void* module = dlopen(KX_DYNAMIC_TLS_MODULE, RTLD_NOW);
  ASSERT_NE(module, nullptr) << dlerror();
  auto touch = reinterpret_cast<char* (*)()>(dlsym(module, "TouchDynamicTlsBlock"));
  ASSERT_NE(touch, nullptr);
  // The sanitizer's allocator hands out small blocks one after the other: take them until the
  // next one starts 16 bytes into a page, and let the module's block be that one.
  std::vector<void*> taken;
  taken.reserve(1 << 14);
  for (size_t i = 0; i < taken.capacity(); ++i) {
    void* p = std::malloc(16);
    taken.push_back(p);
    if (reinterpret_cast<uintptr_t>(p) % 4096 == 4096 - 16) break;
  }
  const char* block = touch();
  for (void* p : taken) std::free(p);
  if (kAddressSanitizer) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 4096, 16u) << "the block was not steered into place";
  }
}

}  // namespace
