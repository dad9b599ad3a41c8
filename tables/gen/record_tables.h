#pragma once
// Record tables of the engine families: a file of rows (table, index, origin, values) where
// values are the row's fields, comma-separated, each read by the kind its table's shape names;
// and a file of named constants (name, ctype, value, origin).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tables/gen/gen_context.h"

namespace kx::tablegen {

// Field kinds, one word per field in RecordShape::fields:
//   u8 u16 u32 i16 i32  integers in the type's range
//   fx     20.12 fixed point: fx(r)=n (FX32_CONST), fxf32(r)=n (FX_F32_TO_FX32) or an integer;
//          the stated n must be what the builder makes of r
//   f      float: f(r), fxf(n) (n / 4096), deg(n) (n turn units in degrees) or an integer
//   key    a picture key field of the display tables (CKEY2D_BGD_, _CHR_, _SCN_); okey: or none
//   str    a quoted string
//   span   &table: an earlier table of the same file, or empty
//   ptr    *table: the address of an earlier single-row table
//   grp    {a;b;...}: a braced group of integers
struct RecordShape {
  std::string name;
  std::string ctype;   // element type; a record, or a plain type for a list of values
  std::size_t count;   // rows; 0: one record, written as a single constant
  std::string fields;  // kinds, space-separated
  std::string comment;
  std::string ctor = {};       // rows written as ctor(fields...) instead of {fields...}
  std::string pauseCtor = {};  // rows of origin "pause" are written as this call
};

struct RecordFile {
  // Table name -> its rows' tokens, as read.
  std::map<std::string, std::vector<std::vector<std::string>>> tokens;
  // Table name -> its rows' origins.
  std::map<std::string, std::vector<std::string>> origins;
};

// Reads `file`, checks it against shapes (every table present, none unknown, counts, kinds,
// references to earlier tables) and writes the tables in shape order. The stand-in rows are
// listed in `standInList` (an array of {table, row}) when the name is not empty.
bool RecordTables(GenContext& ctx, const std::string& file, const std::vector<RecordShape>& shapes,
                  const std::string& standInList, HeaderWriter& h, RecordFile& out);

struct ConstantShape {
  std::string name;
  std::string ctype;
  std::string kind;  // as for RecordShape fields
};

// Reads a constants file that holds exactly `shapes`, in that order, and writes each.
bool Constants(GenContext& ctx, const std::string& file, const std::vector<ConstantShape>& shapes, HeaderWriter& h,
               std::map<std::string, std::string>& values);

// The integer of a token of kind fx/integer after the checks above (fx(r)=n gives n).
std::int64_t TokenInt(const std::string& token);

}  // namespace kx::tablegen
