/*
 * Checks the order of eviction, disposal and collection in a least-recently-used cache. A subclass
 * notes the key of each item handed to DisposeItem, so tests can tell an item that was released
 * from one merely removed. Recency is read from the text of Dump, which leaves the order as it
 * was, whereas Get and Exist change it.
 */
#include "app/framework/tln_lru_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/frame_host.h"

namespace {

using Value = std::shared_ptr<std::string>;
Value V(const char* s) { return std::make_shared<std::string>(s); }

// Records what it disposes, as a cache of loaded clips releases them.
class RecordingCache : public TellunTln::TlnLRUCache<std::string, Value> {
 public:
  using TlnLRUCache::TlnLRUCache;
  std::vector<std::string> disposed;

 protected:
  void DisposeItem(CacheItem& item) override { disposed.push_back(item.Key); }
};

// Joins the keys from a dump, so lines for "a" and then "c" give "ac". It suits keys that do not
// contain " : ". An empty cache has only the header line, and the result is empty.
std::string Order(const RecordingCache& c) {
  // Dump lists least recent first.
  std::string d = c.Dump(), out;
  size_t pos = d.find('\n') + 1;
  while (pos < d.size()) {
    // Each entry is a tab, the key, " : " and the value, so the key starts one past the line's
    // start and ends at the separator.
    size_t tab = pos + 1, colon = d.find(" : ", tab);
    out += d.substr(tab, colon - tab);
    pos = d.find('\n', colon) + 1;
  }
  return out;
}

TEST(LruCache, GetAndExistRefreshRecency) {
  // Both ways of touching "a" must make "b" the oldest, so that adding "c" to the full cache
  // evicts "b".
  for (bool useExist : {false, true}) {
    RecordingCache c(2);
    c.Add("a", V("1"));
    c.Add("b", V("2"));
    if (useExist) EXPECT_TRUE(c.Exist("a"));
    else EXPECT_EQ(*c.Get("a"), "1");
    c.Add("c", V("3"));
    EXPECT_EQ(c.disposed, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(c.Get("b"));
    EXPECT_EQ(Order(c), "ac");
  }
}

// A replacement takes no extra slot. Even in a full cache only the old value under the same key is
// disposed, and "b" stays.
TEST(LruCache, ReplacingAPresentKeyDisposesTheOldItemAndEvictsNothing) {
  RecordingCache c(2);
  c.Add("a", V("1"));
  c.Add("b", V("2"));
  c.Add("a", V("new"));
  EXPECT_EQ(c.disposed, (std::vector<std::string>{"a"}));
  EXPECT_EQ(c.Count(), 2u);
  EXPECT_EQ(*c.Get("a"), "new");
  EXPECT_TRUE(c.Get("b"));
}

// A null value takes up a slot, yet its answer from Get looks the same as that for an absent key.
TEST(LruCache, AKeyWithNoValueCountsButAnswersNone) {
  RecordingCache c(2);
  c.Add("empty", nullptr);
  c.Add("b", V("2"));
  EXPECT_FALSE(c.Get("empty"));
  EXPECT_FALSE(c.Exist("empty"));
  EXPECT_EQ(c.Count(), 2u);
  c.Add("c", V("3"));  // Get moved "empty" to the recent end, so "b" goes
  EXPECT_EQ(c.disposed, (std::vector<std::string>{"b"}));
}

TEST(LruCache, CollectionsRunOnRemovalAndClearOnly) {
  kxtest::FrameHost fh;  // collections are the running host's
  RecordingCache c(3);
  auto before = plat::CollectCount();
  c.Remove("absent", true);
  EXPECT_EQ(plat::CollectCount(), before);  // nothing removed, no collection
  c.Clear();
  EXPECT_EQ(plat::CollectCount(), before + 1);  // even on an empty cache
  c.Add("a", V("1"));
  c.Add("b", V("2"));
  EXPECT_EQ(plat::CollectCount(), before + 1);
  // False removes the item without disposing it; a collection still runs because something was
  // removed.
  c.Remove("a", false);
  EXPECT_EQ(plat::CollectCount(), before + 2);
  EXPECT_TRUE(c.disposed.empty());  // not destroyed
  c.Clear();
  EXPECT_EQ(c.disposed, (std::vector<std::string>{"b"}));
}

// Get moves "a" to the recent end, so the dump order becomes b, c, a, while Values still gives a,
// b, c.
TEST(LruCache, ValuesKeepStorageOrderNotRecency) {
  RecordingCache c(3);
  c.Add("a", V("1"));
  c.Add("b", V("2"));
  c.Add("c", V("3"));
  c.Get("a");
  auto values = c.Values();
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(*values[0], "1");
  EXPECT_EQ(*values[2], "3");
  EXPECT_EQ(Order(c), "bca");
}

TEST(LruCache, DumpFormatAndEnumKeys) {
  enum class Clip { Title = 3, Court = 7 };
  TellunTln::TlnLRUCache<Clip, std::shared_ptr<int>> c(10);
  c.Add(Clip::Title, std::make_shared<int>(42));
  c.Add(Clip::Court, nullptr);
  // An enum key is printed as its number and a value as what it points to; a null value leaves the
  // place after the separator blank.
  EXPECT_EQ(c.Dump(), "now/capacity = 2/10\n\t3 : 42\n\t7 : \n");
}

// The new item goes straight to disposal, so a caller must not expect to find it after Add.
TEST(LruCache, CapacityZeroKeepsNothingAndReleasesTheValue) {
  RecordingCache c(0);
  c.Add("a", V("1"));
  EXPECT_EQ(c.Count(), 0u);
  EXPECT_EQ(c.disposed, (std::vector<std::string>{"a"}));
}

}  // namespace
