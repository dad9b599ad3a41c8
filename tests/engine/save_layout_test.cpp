// The save format has no version: every stored save must still load. A field added, renamed
// or moved makes every older save a damaged file, so each saved record's fields in order are
// checked in (save_layout.txt) and compared with what the records visit today.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <variant>

#include "engine/save/byte_pack.h"
#include "engine/save/save_option.h"
#include "engine/save/save_sys.h"
#include "engine/save/save_wk.h"
#include "engine/save/serial_reader.h"
#include "engine/save/serial_writer.h"
#include "platform/fs.h"
#include "tests/support/test_dirs.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
namespace d = kx::serial::detail;

const fs::path kCorpus = fs::path(KX_TEST_SOURCE_DIR) / "tests/fuzz/corpus/save_reader_fuzz";

// The record written again by today's writer: what today's game saves.
Bytes Rewritten(const std::string& name, const Bytes& serial) {
  // The file name's prefix alone picks the record type, and a name with neither prefix is read as
  // a SAVE_WK. A new stored save therefore has to be named after its root record.
  if (name.starts_with("save_sys")) return kx::serial::Serialize(*kx::serial::Deserialize<kx::engine::SAVE_SYS>(serial));
  if (name.starts_with("save_option"))
    return kx::serial::Serialize(*kx::serial::Deserialize<kx::engine::SAVE_OPTION>(serial));
  return kx::serial::Serialize(*kx::serial::Deserialize<kx::engine::SAVE_WK>(serial));
}

// Both stored forms end as plain serial bytes, so the comparison with Rewritten is made on the
// serial form and not on the packed one.
Bytes Serial(const fs::path& file) {
  const Bytes b = plat::ReadFile(file);
  return file.extension() == ".packed" ? kx::save::UnpackBytes(b) : b;
}

std::vector<fs::path> CorpusFiles(const fs::path& dir = kCorpus) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
  // Directory iteration has no specified order; sorting keeps the order of failures the same from
  // run to run.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(SaveLayout, EveryStoredSaveStillLoads) {
  const auto files = CorpusFiles();
  // The loop below passes when it has nothing to read, so this lower bound is what makes a missing
  // or emptied corpus fail.
  ASSERT_GE(files.size(), 6u);
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    const Bytes s = Serial(f);
    // A throw and a byte difference are both non-fatal failures, so the files after a bad one are
    // still tried.
    EXPECT_NO_THROW({
      const Bytes again = Rewritten(f.filename().string(), s);
      EXPECT_EQ(again, s) << "read and written again, the save is the same bytes";
    });
  }
}

// The restore target's seeds are a mode byte and a step byte before a save work: a seed the
// reader refuses would only ever test the refusal.
TEST(SaveLayout, EveryRestoreSeedIsASaveTheReaderTakes) {
  const auto files = CorpusFiles(kCorpus.parent_path() / "scenario_restore_fuzz");
  ASSERT_GE(files.size(), 6u);
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    const Bytes b = plat::ReadFile(f);
    // Stops before the two leading bytes are skipped, since b.begin() + 2 must lie within the seed
    // and leave something to read.
    ASSERT_GT(b.size(), 2u);
    const Bytes s(b.begin() + 2, b.end());
    EXPECT_NO_THROW(EXPECT_EQ(kx::serial::Serialize(*kx::serial::Deserialize<kx::engine::SAVE_WK>(s)), s));
  }
}

// ---- the saved records' layout ----------------------------------------------------------

// Each record type's fields in the order its Visit names them, "name kind" one a line; every
// record reached from the roots is listed once, in the order it is first reached.
class LayoutLister {
 public:
  // Walks the records breadth first: Reach only queues a job, and running a job visits one record,
  // which may queue more. It returns once the queue is empty, so a later root starts after
  // everything the earlier one reached.
  template <class R>
  void Root() {
    Reach<R>();
    while (!pending_.empty()) {
      // The job is moved out and erased before it runs, because it may push to pending_, and a
      // reallocation there would destroy the function while it is executing.
      auto next = std::move(pending_.front());
      pending_.erase(pending_.begin());
      next();
    }
  }
  // Record names start at the margin and fields are indented by two spaces; Parse tells the two
  // apart by that indent alone.
  std::string Text() const {
    std::string out;
    for (const auto& [name, fields] : order_) {
      out += name + "\n";
      for (const auto& f : fields) out += "  " + f + "\n";
    }
    return out;
  }

  // One field of the record being listed.
  template <class T>
  void operator()(std::string_view name, T&) {
    // Only the type T matters here, never the field's value, so a null pointer or empty vector is
    // listed like a filled one. A std::uint8_t named a gives "a u8".
    current_->push_back(std::string(name) + " " + Kind<T>());
  }

 private:
  template <class R>
  void Reach() {
    // The serial name is the record's identity. It is marked as seen when queued, not when
    // visited, so a record that refers to itself is queued once and the walk ends.
    const std::string name(R::kSerialName);
    if (!seen_.insert(name).second) return;
    // The name is captured by copy because the job runs from Root, after this call has returned.
    pending_.push_back([this, name] {
      order_.emplace_back(name, std::vector<std::string>{});
      // Taken afresh for each record, since emplace_back may move the earlier entries. It stays
      // valid through Visit, as visiting adds to pending_ but not to order_.
      current_ = &order_.back().second;
      auto r = std::make_unique<R>();
      r->Visit(*this);
    });
  }
  // Counts from alternative 1, so alternative 0 of the variant is left out. The others must be
  // pointers to records; two of them, A and B, give "A|B" and are queued in that order.
  template <class Targets, std::size_t I = 1>
  std::string TargetKinds() {
    if constexpr (I >= std::variant_size_v<Targets>) {
      return "";
    } else {
      using R = std::remove_pointer_t<std::variant_alternative_t<I, Targets>>;
      Reach<R>();
      const std::string rest = TargetKinds<Targets, I + 1>();
      return std::string(R::kSerialName) + (rest.empty() ? "" : "|" + rest);
    }
  }
  // Builds the kind from the inside out: a vector of arrays of three std::int32_t becomes
  // "i32[3][]", and an optional string "text?". A record met on the way is named here and queued
  // for its own listing.
  template <class T>
  std::string Kind() {
    if constexpr (d::kIsScalar<T>) {
      // Indexed by scalar tag, so 3 gives "u8" and 4 gives "i16". A tag without a name falls back
      // to "scalar" and its number, which still shows up in a comparison.
      static constexpr const char* kNames[] = {"", "bool", "i8", "u8", "i16", "u16", "i32", "u32", "i64", "u64",
                                               "f32", "f64"};
      const auto tag = d::ScalarTag<T>();
      return tag < std::size(kNames) && kNames[tag][0] != 0 ? kNames[tag] : "scalar " + std::to_string(tag);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return "text";
    } else if constexpr (d::IsStdArray<T>::value) {
      return Kind<typename T::value_type>() + "[" + std::to_string(std::tuple_size_v<T>) + "]";
    } else if constexpr (d::IsVector<T>::value) {
      return Kind<typename T::value_type>() + "[]";
    } else if constexpr (d::IsOptional<T>::value) {
      return Kind<typename T::value_type>() + "?";
    } else if constexpr (d::IsUniquePtr<T>::value || d::IsSharedPtr<T>::value) {
      // Unique, shared and plain pointers all read "->", so exchanging one for another is not
      // reported as a layout change.
      return "->" + Kind<typename T::element_type>();
    } else if constexpr (kx::serial::SerialTypedRef<T>) {
      return "ref(" + TargetKinds<typename T::SerialTargets>() + ")";
    } else if constexpr (std::is_pointer_v<T>) {
      return "->" + Kind<std::remove_cv_t<std::remove_pointer_t<T>>>();
    } else {
      // Whatever matched no branch above is taken for a record and must have kSerialName and
      // Visit, or the listing does not compile.
      Reach<T>();
      return std::string(T::kSerialName);
    }
  }

  std::vector<std::pair<std::string, std::vector<std::string>>> order_;
  std::vector<std::string>* current_ = nullptr;
  std::set<std::string> seen_;
  std::vector<std::function<void()>> pending_;
};

// One lister serves the three roots, so a record shared between them is listed only under the
// first that reaches it.
std::string LayoutToday() {
  LayoutLister l;
  l.Root<kx::engine::SAVE_WK>();
  l.Root<kx::engine::SAVE_SYS>();
  l.Root<kx::engine::SAVE_OPTION>();
  return l.Text();
}

using Layout = std::map<std::string, std::vector<std::string>>;
Layout Parse(const std::string& text) {
  Layout out;
  std::istringstream in(text);
  std::string line, record;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // Indexing with the record's own line creates its entry at once, so a record without fields is
    // still present in the map.
    if (line.starts_with("  ")) out[record].push_back(line.substr(2));
    else out[record = line];
  }
  return out;
}
// Cuts at the first space, because a kind may hold a space itself, as "scalar 12" would.
std::string NameOf(const std::string& field) { return field.substr(0, field.find(' ')); }

// What changed between the checked-in layout and today's, one line a change; empty when none.
std::vector<std::string> LayoutChanges(const std::string& was, const std::string& now) {
  // The maps drop the order of the records, so only the order of fields within a record is
  // compared.
  const Layout a = Parse(was), b = Parse(now);
  std::vector<std::string> out;
  for (const auto& [record, fields] : a) {
    const auto it = b.find(record);
    if (it == b.end()) {
      out.push_back("record " + record + " is no longer saved (or was renamed)");
      // A vanished record is one change; its fields are not reported one by one.
      continue;
    }
    const auto& today = it->second;
    const auto place = [](const std::vector<std::string>& fs, const std::string& name) -> std::ptrdiff_t {
      for (std::size_t i = 0; i < fs.size(); ++i)
        if (NameOf(fs[i]) == name) return static_cast<std::ptrdiff_t>(i);
      return -1;
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::string name = NameOf(fields[i]);
      const std::ptrdiff_t j = place(today, name);
      // Reports at most one change for a field, so one both retyped and moved is only called
      // retyped. Positions count from 1. Putting z before a and b reports a moved from 1 to 2, b
      // from 2 to 3, and z added.
      if (j < 0) out.push_back(record + "." + name + " is gone (removed or renamed)");
      else if (today[static_cast<std::size_t>(j)] != fields[i])
        out.push_back(record + "." + name + " changed from \"" + fields[i] + "\" to \"" + today[static_cast<std::size_t>(j)] + "\"");
      else if (static_cast<std::size_t>(j) != i)
        out.push_back(record + "." + name + " moved from field " + std::to_string(i + 1) + " to field " +
                      std::to_string(j + 1));
    }
    for (const auto& f : today)
      if (place(fields, NameOf(f)) < 0) out.push_back(record + "." + NameOf(f) + " was added");
  }
  for (const auto& [record, fields] : b)
    if (!a.contains(record)) out.push_back("record " + record + " is newly saved");
  return out;
}

const fs::path kLayoutFile = fs::path(KX_TEST_SOURCE_DIR) / "tests/engine/save_layout.txt";

TEST(SaveLayout, TheSavedRecordsKeepTheirFieldsInOrder) {
  const std::string now = LayoutToday();
  // The temporary stream closes at the end of this statement, so the read below sees the finished
  // file. With the variable set, the listing is thus compared with itself.
  if (std::getenv("KX_WRITE_SAVE_LAYOUT")) std::ofstream(kLayoutFile) << now;
  std::ifstream in(kLayoutFile);
  ASSERT_TRUE(in) << kLayoutFile;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string was((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto changes = LayoutChanges(was, now);
  std::string said;
  for (const auto& c : changes) said += "\n  " + c;
  EXPECT_TRUE(changes.empty())
      << "the saved records' layout changed:" << said
      << "\nThe reader takes exactly these fields in this order: every save written before the change will be "
         "refused as damaged. Keep the fields as they were, or give the reader a way to read the older saves, "
         "then write the listing anew with KX_WRITE_SAVE_LAYOUT=1.";
  // Two empty listings would also agree, so this checks that the lister really reached a record.
  EXPECT_NE(now.find("Korvex::SAVE_SYS"), std::string::npos);
}

TEST(SaveLayout, AChangeNamesTheFieldItMoves) {
  const std::string was = "REC\n  a u8\n  b i32\n  c text\nSUB\n  x f32\n";
  struct Case {
    const char* what;
    std::string now;
    std::vector<std::string> said;
  };
  // The expected lines are compared in order too: a renamed field gives "is gone" before "was
  // added", because the old fields are walked before today's.
  for (const Case& c : {
           Case{"same", was, {}},
           Case{"moved", "REC\n  b i32\n  a u8\n  c text\nSUB\n  x f32\n",
                {"REC.a moved from field 1 to field 2", "REC.b moved from field 2 to field 1"}},
           Case{"renamed", "REC\n  a u8\n  bb i32\n  c text\nSUB\n  x f32\n",
                {"REC.b is gone (removed or renamed)", "REC.bb was added"}},
           Case{"retyped", "REC\n  a u8\n  b u32\n  c text\nSUB\n  x f32\n",
                {"REC.b changed from \"b i32\" to \"b u32\""}},
           Case{"record gone", "REC\n  a u8\n  b i32\n  c text\n", {"record SUB is no longer saved (or was renamed)"}},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LayoutChanges(was, c.now), c.said);
  }
}

}  // namespace
