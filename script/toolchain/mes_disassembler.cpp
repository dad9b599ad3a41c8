/*
 * Prints a message set as assembler source, and refuses blocks whose messages do not lie one after
 * the other behind the offset table. Disassemble checks the layout and hands each message's byte
 * range to PrintMessage, which goes through the words twice: first to find statements and jump
 * targets, then to print them. Names from ReadSourceNames are looked up through MessageNames by
 * block, message index and byte offset.
 */
#include "script/toolchain/mes_disassembler.h"

#include <cstdio>
#include <optional>
#include <set>
#include <span>
#include <sstream>

#include "script/glyph_codes.h"
#include "script/message_file.h"
#include "script/opcode_info.h"

namespace kx::script {

namespace {

std::string Hex(std::uint16_t w) {
  // Two characters of prefix, four digits and the closing zero take seven of the eight bytes.
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04x", w);
  return buf;
}

[[noreturn]] void Refuse(std::uint32_t block, const std::string& what) {
  throw DisasmError("block " + std::to_string(block) + ": " + what);
}

// The names of one message and what each refers to; the names of its block for the references.
struct MessageNames {
  const SourceNames* names = nullptr;
  std::uint32_t block = 0, index = 0;
  bool system = false;  // the system block's messages are numbered from 0

  const std::string* Label(std::size_t offset) const { return Find(names->labels, offset); }
  // The reference written at this argument word, when the word still holds what it names.
  std::optional<std::string> Ref(std::size_t offset, std::uint16_t word) const {
    const std::string* ref = Find(names->refs, offset);
    if (!ref || ref->size() < 2) return std::nullopt;
    const std::string name = ref->substr(1);
    if ((*ref)[0] == '@') {
      // The map is ordered by place and not by name, so finding a label by its name takes a walk
      // through all of them.
      for (const auto& [at, label] : names->labels)
        if (std::get<0>(at) == block && std::get<1>(at) == index && label == name && std::get<2>(at) == word) return *ref;
      return std::nullopt;
    }
    for (const auto& [at, message] : names->messages) {
      if (at.first != block || message != name) continue;
      // The same numbering as in MesAssembler::Build: for message 3 a word of 3 matches %name, and
      // 3 + MESSAGE_OFFSET matches &name, or 3 again in the system block.
      const std::uint32_t number = (*ref)[0] == '%' || system ? at.second : at.second + MESSAGE_OFFSET;
      if (number == word) return *ref;
    }
    return std::nullopt;
  }

 private:
  const std::string* Find(const std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, std::string>& m,
                          std::size_t offset) const {
    if (!names) return nullptr;
    auto it = m.find({block, index, static_cast<std::uint32_t>(offset)});
    return it == m.end() ? nullptr : &it->second;
  }
};

// The words of one message, from its first word after the lead to its end.
void PrintMessage(std::string& out, std::span<const std::uint8_t> b, std::size_t start, std::size_t end,
                  const MessageNames& named) {
  const std::uint16_t lead = ReadU16(b, start);
  // The assembler's lead is 0 when none is given, so only another value needs a line.
  if (lead != 0) out += "  lead " + Hex(lead) + "\n";
  // First pass: where each statement starts, and the jump targets that land on one.
  struct Stmt {
    std::size_t at;
    std::size_t words;
    bool op;
  };
  std::vector<Stmt> stmts;
  std::set<std::size_t> starts, targets;
  for (std::size_t at = start + 2; at < end;) {
    const std::uint16_t w = ReadU16(b, at);
    std::size_t n = 1;
    bool op = false;
    if (w < MOJI_OFFSET) {
      const std::size_t args = kOpcodeInfo[w].args;
      // An opcode whose arguments would run past the message's end stays a single raw word. With
      // two arguments it needs six bytes; if four are left, it is printed as a word line, since
      // the assembler would refuse the opcode with too few arguments.
      if (at + 2 * (1 + args) <= end) n = 1 + args, op = true;
    }
    stmts.push_back({at, n, op});
    starts.insert(at - start);
    // With bit 0x80 of the first argument clear, the second is taken as a byte offset from the
    // message start, the same measure that starts uses.
    if (op && w == 0x35 && (ReadU16(b, at + 2) & 0x80) == 0) targets.insert(ReadU16(b, at + 4));
    at += 2 * n;
  }
  // A target inside a statement or outside the message has no line a label could stand before, so
  // its argument is left to print as a number.
  auto isLabel = [&](std::size_t offset) { return targets.contains(offset) && starts.contains(offset); };

  std::string text;
  // Glyphs gather in text so that a run of them shares one quoted line. Anything else written to
  // out has to flush first, or it would land ahead of the text before it.
  auto flushText = [&] {
    if (!text.empty()) out += "  \"" + text + "\"\n", text.clear();
  };
  auto printLabel = [&](std::size_t offset) {
    // A name from the source wins over a made-up one; without it a target at byte 8 is called
    // @at8.
    if (const std::string* name = named.Label(offset)) {
      flushText();
      out += "@" + *name + ":\n";
    } else if (isLabel(offset)) {
      flushText();
      out += "@at" + std::to_string(offset) + ":\n";
    }
  };
  for (const auto& s : stmts) {
    printLabel(s.at - start);
    const std::uint16_t w = ReadU16(b, s.at);
    if (w >= MOJI_OFFSET) {
      auto c = GlyphChar(static_cast<std::uint16_t>(w - MOJI_OFFSET));
      if (c) {
        if (*c == U'"' || *c == U'\\') text += '\\';
        text += Utf8(*c);
      } else {
        // A code with no character cannot stand inside quotes, so it gets a glyph line with its
        // number.
        flushText();
        out += "  glyph " + std::to_string(w - MOJI_OFFSET) + "\n";
      }
      continue;
    }
    flushText();
    if (!s.op) {
      out += "  word " + Hex(w) + "\n";
      continue;
    }
    out += "  " + std::string(kOpcodeInfo[w].name);
    for (std::size_t i = 1; i < s.words; ++i) {
      const std::uint16_t a = ReadU16(b, s.at + 2 * i);
      // The recorded reference comes first, then a named label at the jump's target, then a
      // made-up label, and last the plain value.
      if (auto ref = named.Ref(s.at + 2 * i - start, a)) {
        out += " " + *ref;
      } else if (w == 0x35 && i == 2 && (ReadU16(b, s.at + 2) & 0x80) == 0 && named.Label(a)) {
        out += " @" + *named.Label(a);
      } else if (w == 0x35 && i == 2 && (ReadU16(b, s.at + 2) & 0x80) == 0 && isLabel(a)) {
        out += " @at" + std::to_string(a);
      } else {
        out += " " + ArgumentText(w, static_cast<int>(i), a);
      }
    }
    out += "\n";
  }
  flushText();
  if (named.Label(end - start)) printLabel(end - start);  // a label after the last word
}

}  // namespace

SourceNames ReadSourceNames(const std::string& text) {
  SourceNames names;
  std::istringstream in(text);
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string kind, name, rest;
    std::uint32_t block = 0, index = 0, offset = 0;
    bool ok = static_cast<bool>(words >> kind >> block >> index);
    // A message line has no byte offset; label and ref lines carry one before the name.
    if (ok && kind != "message") ok = static_cast<bool>(words >> offset);
    // Exactly one word must follow the numbers, so a missing name and a surplus word are both
    // refused.
    ok = ok && (words >> name) && !(words >> rest) && (kind == "message" || kind == "label" || kind == "ref");
    if (!ok) throw DisasmError("names line " + std::to_string(lineNo) + ": \"" + line + "\" is not a name");
    if (kind == "message") names.messages[{block, index}] = name;
    else if (kind == "label") names.labels[{block, index, offset}] = name;
    else names.refs[{block, index, offset}] = name;
  }
  return names;
}

std::string Disassemble(const MessageSet& set, const SourceNames& names) {
  std::string out = "blocks " + std::to_string(set.pac_num) + "\n";
  for (std::uint32_t k = 0; k < set.blocks.size(); ++k) {
    std::span<const std::uint8_t> b = set.blocks[k];
    // Four bytes hold the count and the two zero bytes read below; an odd length could not be made
    // of whole words.
    if (b.size() < 4 || b.size() % 2 != 0) Refuse(k, "a length of " + std::to_string(b.size()) + " bytes");
    const std::size_t count = ReadU16(b, 0);
    if (ReadU16(b, 2) != 0) Refuse(k, "bytes 2-3 are not zero");
    const std::size_t table = 4 + 4 * count;
    if (table > b.size()) Refuse(k, "the offset table of " + std::to_string(count) + " messages does not fit");
    auto name = BlockName(k, set.pac_num);
    out += "\nblock " + (name ? *name : std::to_string(k)) + "\n";
    for (std::size_t m = 0; m < count; ++m) {
      const std::size_t start = ReadU32(b, 4 + 4 * m);
      const std::size_t end = m + 1 < count ? ReadU32(b, 4 + 4 * (m + 1)) : b.size();
      // The first message must start right behind the table, at byte 12 for two messages. A later
      // start needs no comparison, because it is the same table entry that was checked as the end
      // of the message before.
      const std::size_t expected = m == 0 ? table : start;
      if (start != expected || end < start + 2 || end > b.size() || (end - start) % 2 != 0) {
        Refuse(k, "message " + std::to_string(m) + " is not laid out one after the other");
      }
      const MessageNames named{&names, k, static_cast<std::uint32_t>(m), k + 1 == set.pac_num};
      const auto name = names.messages.find({k, static_cast<std::uint32_t>(m)});
      out += name == names.messages.end() ? "message\n" : "message " + name->second + "\n";
      PrintMessage(out, b, start, end, named);
    }
    // With no messages the loop above never looks at the end of the block, so left-over bytes have
    // to be caught here.
    if (count == 0 && b.size() != 4) Refuse(k, "bytes after an empty offset table");
  }
  return out;
}

}  // namespace kx::script
