// The serial form of record graphs: its byte layout, round trips, and refusal of anything
// but the exact records expected.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/save/serial_reader.h"
#include "engine/save/serial_writer.h"
#include "tests/engine/save_test_records.h"

namespace {
using kx::serial::Deserialize;
using kx::serial::SaveFormatError;
using kx::serial::SaveFormatErrorKind;
using kx::serial::Serialize;
using kxtest::Rich;
using kxtest::Tiny;
using Bytes = std::vector<std::uint8_t>;

// Runs f and hands back the kind of the SaveFormatError it throws; any other exception passes
// through to the test.
SaveFormatErrorKind KindOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const SaveFormatError& e) {
    return e.kind();
  }
  // The return below only supplies a value. Some tests expect that very kind, so this recorded
  // failure is what tells a call that threw nothing from one that threw Unserialisable.
  ADD_FAILURE() << "no SaveFormatError";
  return SaveFormatErrorKind::Unserialisable;
}

template <class T>
SaveFormatErrorKind ReadKind(const Bytes& b) {
  return KindOf([&] { (void)Deserialize<T>(b); });
}

TEST(SerialForm, ASmallRecordHasTheDocumentedLayout) {
  // A record's name has a two-byte length and a field's name a one-byte length: 4, 0 stands before
  // "Tiny" but a single 1 before "a". Each field then gives its tag before its value.
  const Bytes expected = {'K', 'X', 'S', '1',
                          0x0E, 4, 0, 'T', 'i', 'n', 'y', 3, 0,  // record "Tiny", 3 fields
                          1, 'a', 0x03, 0x01,                     // a: uint8 1
                          1, 'b', 0x04, 0xFE, 0xFF,               // b: int16 -2, little-endian
                          1, 'c', 0x01, 0x01};                    // c: bool true
  EXPECT_EQ(Serialize(Tiny{}), expected);
}

TEST(SerialForm, ReferencesAndOptionalValuesAreNullOrTheValueInline) {
  // The inner record repeats its whole header, type name and field count included, so a reference
  // is one tag byte followed by a complete record.
  kxtest::Chain c;
  c.next = std::make_unique<kxtest::Chain>();
  const Bytes expected = {'K', 'X', 'S', '1', 0x0E, 5, 0, 'C', 'h', 'a', 'i', 'n', 1, 0, 4, 'n', 'e', 'x', 't',
                          0x10,  // present: the record follows
                          0x0E, 5, 0, 'C', 'h', 'a', 'i', 'n', 1, 0, 4, 'n', 'e', 'x', 't', 0x0F};  // null
  EXPECT_EQ(Serialize(c), expected);
}

TEST(SerialForm, EveryFieldKindComesBackEqual) {
  const Rich in = kxtest::BusyRich();
  const auto out = Deserialize<Rich>(Serialize(in));
  EXPECT_EQ(out->flag, in.flag);
  EXPECT_EQ(out->i8, in.i8);
  EXPECT_EQ(out->u8, in.u8);
  EXPECT_EQ(out->i16, in.i16);
  EXPECT_EQ(out->u16, in.u16);
  EXPECT_EQ(out->i32, in.i32);
  EXPECT_EQ(out->u32, in.u32);
  EXPECT_EQ(out->i64, in.i64);
  EXPECT_EQ(out->u64, in.u64);
  EXPECT_EQ(out->f, in.f);
  EXPECT_EQ(out->d, in.d);
  EXPECT_EQ(out->mood, in.mood);
  EXPECT_EQ(out->text, in.text);
  EXPECT_EQ(out->fixed, in.fixed);
  EXPECT_EQ(out->sized, in.sized);
  EXPECT_EQ(out->open, in.open);
  EXPECT_EQ(out->nested, in.nested);
  EXPECT_EQ(out->records, in.records);
  EXPECT_EQ(out->name, in.name);
  // The record read back is a new object, so the values are compared and not the pointers; the
  // assertion stops the test before a null is dereferenced.
  ASSERT_NE(out->owned, nullptr);
  EXPECT_EQ(*out->owned, *in.owned);
  EXPECT_EQ(out->shared, nullptr);
  // And the form is stable: writing what was read gives the same bytes.
  EXPECT_EQ(Serialize(*out), Serialize(in));
}

TEST(SerialForm, APlainReferenceIsReadIntoARecordTheKeeperOwns) {
  kxtest::Node a, b;
  a.id = 1, b.id = 2, a.other = &b;
  const Bytes s = Serialize(a);
  // A plain pointer owns nothing, so without a keeper the record read for it would have no owner,
  // and the read is refused.
  EXPECT_EQ(ReadKind<kxtest::Node>(s), SaveFormatErrorKind::WrongType) << "no keeper, no reference";
  kx::serial::Reader::Keeper keeper;
  const auto out = Deserialize<kxtest::Node>(s, &keeper);
  ASSERT_NE(out->other, nullptr);
  EXPECT_EQ(out->other->id, 2);
  EXPECT_EQ(out->other->other, nullptr);
  // Only the record behind the reference goes to the keeper. The root is returned to the caller,
  // and the null reference in the second node adds nothing.
  EXPECT_EQ(keeper.size(), 1u);
}

TEST(SerialForm, ACycleOfReferencesCannotBeWritten) {
  kxtest::Node a, b;
  // References are written inline, so a, then b, then a again would never end; the writer has to
  // throw instead of recursing.
  a.other = &b, b.other = &a;
  EXPECT_EQ(KindOf([&] { (void)Serialize(a); }), SaveFormatErrorKind::Unserialisable);
}

TEST(SerialForm, EveryTruncationIsRefused) {
  const Bytes s = Serialize(kxtest::BusyRich());
  // Stops short of the full size, which is the one length that must load. Below four bytes the
  // mark itself is incomplete, so the error is Foreign; with the mark whole and nothing after it,
  // n = 4 is already Truncated.
  for (std::size_t n = 0; n < s.size(); ++n) {
    const Bytes cut(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    const SaveFormatErrorKind k = ReadKind<Rich>(cut);
    EXPECT_EQ(k, n < 4 ? SaveFormatErrorKind::Foreign : SaveFormatErrorKind::Truncated) << "cut at " << n;
  }
}

// Offset of the first occurrence of a byte string in the form.
std::size_t Find(const Bytes& s, std::string_view what) {
  // Adding on the left avoids the unsigned wrap that subtracting from the size of a shorter input
  // would cause. Searches include the length byte, as in "\x03u16", to pin the match to a field
  // name.
  for (std::size_t i = 0; i + what.size() <= s.size(); ++i)
    if (std::memcmp(s.data() + i, what.data(), what.size()) == 0) return i;
  ADD_FAILURE() << what << " not in the form";
  // Still a valid index in a non-empty form, so a case whose text was not found fails without
  // writing out of range.
  return 0;
}

struct Damage {
  const char* name;
  // Offsets count from the name's length byte: for "\x03u16" the tag is at +4, and for "\x05fixed"
  // the tag is at +6 and the count starts at +7. The field count of the root is at 4 + 1 + 2 + 10
  // = 17, after the mark, the record tag, the name length and "Test::Rich".
  std::function<void(Bytes&)> apply;
  SaveFormatErrorKind kind;
};

class DamagedSerialForm : public testing::TestWithParam<Damage> {};

TEST_P(DamagedSerialForm, IsRefusedWithItsKind) {
  // Serialized anew for each case, so one case's damage never reaches another.
  Bytes s = Serialize(kxtest::BusyRich());
  GetParam().apply(s);
  EXPECT_EQ(ReadKind<Rich>(s), GetParam().kind);
}

// In the form of BusyRich: the field "u16" is followed by its tag 0x05 and two bytes;
// "fixed" by an array tag and its count 3; "flag" by a bool tag and 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSerialForm,
    testing::Values(
        Damage{"foreign_mark", [](Bytes& s) { s[0] = 'P'; }, SaveFormatErrorKind::Foreign},
        Damage{"other_root_type", [](Bytes& s) { s[Find(s, "Test::Rich")] = 'X'; }, SaveFormatErrorKind::WrongType},
        Damage{"renamed_field", [](Bytes& s) { s[Find(s, "\x03u16")] = 'v'; }, SaveFormatErrorKind::WrongField},
        Damage{"renamed_field_same_length", [](Bytes& s) { s[Find(s, "\x03u16") + 3] = '7'; },
               SaveFormatErrorKind::WrongField},
        Damage{"value_of_another_type", [](Bytes& s) { s[Find(s, "\x03u16") + 4] = 0x04; },
               SaveFormatErrorKind::WrongType},
        Damage{"array_one_short", [](Bytes& s) { s[Find(s, "\x05""fixed") + 7] = 2; }, SaveFormatErrorKind::WrongLength},
        Damage{"array_one_long", [](Bytes& s) { s[Find(s, "\x05""fixed") + 7] = 4; }, SaveFormatErrorKind::WrongLength},
        Damage{"array_count_past_the_input", [](Bytes& s) { std::memset(&s[Find(s, "\x04open") + 6], 0xFF, 4); },
               SaveFormatErrorKind::Truncated},
        Damage{"text_length_past_the_input", [](Bytes& s) { std::memset(&s[Find(s, "\x04text") + 6], 0xFF, 4); },
               SaveFormatErrorKind::Truncated},
        Damage{"one_field_fewer", [](Bytes& s) { s[4 + 1 + 2 + 10] -= 1; }, SaveFormatErrorKind::WrongLength},
        Damage{"bool_of_two", [](Bytes& s) { s[Find(s, "\x04""flag") + 6] = 2; }, SaveFormatErrorKind::BadValue},
        Damage{"reference_tag_of_nonsense", [](Bytes& s) { s[Find(s, "\x05owned") + 6] = 0x33; },
               SaveFormatErrorKind::WrongType},
        Damage{"a_byte_after_the_record", [](Bytes& s) { s.push_back(0); }, SaveFormatErrorKind::TrailingBytes}),
    [](const testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

TEST(SerialForm, ReferencesNestedDeeperThanAnyGraphAreRefused) {
  Bytes s = {'K', 'X', 'S', '1'};
  const Bytes link = {0x0E, 5, 0, 'C', 'h', 'a', 'i', 'n', 1, 0, 4, 'n', 'e', 'x', 't', 0x10};
  // Each link opens one more record and none is ever closed. The reader must hit its depth limit
  // before the bytes run out, or the error would be Truncated.
  for (int i = 0; i < 10000; ++i) s.insert(s.end(), link.begin(), link.end());
  EXPECT_EQ(ReadKind<kxtest::Chain>(s), SaveFormatErrorKind::TooDeep);
}

TEST(SerialForm, AnotherRecordIsNotTakenForTheRoot) {
  // Tried both ways round, since the refusal must come from the record's name and not from one
  // form being shorter than the other.
  EXPECT_EQ(ReadKind<Rich>(Serialize(Tiny{})), SaveFormatErrorKind::WrongType);
  EXPECT_EQ(ReadKind<Tiny>(Serialize(kxtest::BusyRich())), SaveFormatErrorKind::WrongType);
}

}  // namespace
