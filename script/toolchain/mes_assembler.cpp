/*
 * Turns line-based script source into the byte blocks of a message set. Parse appends to blocks_
 * as it reads, turning each word into one item and leaving names unresolved as Ref items. Build
 * runs after the sources have been added and resolves those names, so a reference may point
 * forward. Each item takes two bytes after the lead word, so item i lies at byte 2 + 2 * i of its
 * message, a rule that Build and NamesText share. Errors leave as AsmError, while doubtful input
 * only adds to warnings_.
 */
#include "script/toolchain/mes_assembler.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "script/glyph_codes.h"
#include "script/message_file.h"
#include "script/opcode_info.h"

namespace kx::script {

namespace {

// The attribute matters to the lambdas labelOffset and messageIndex in Build, which end in a Fail
// call and have no value to return there.
[[noreturn]] void Fail(const std::string& prefix, const std::string& what) { throw AsmError(prefix + what); }

// Blanks, sigils and the colon are left out, so a name can stand as one word in the lines of
// NamesText and be read back by splitting at blanks.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsName(const std::string& s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsNameChar); }

// Words of a line outside a text: up to a comment.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : line) {
    // A comment also starts in the middle of a word: "SPEED 0#fast" gives the words SPEED and 0.
    if (c == '#') break;
    if (c == ' ' || c == '\t' || c == '\r') {
      // A moved-from string has an unspecified value, so it is clear() that makes cur empty for
      // the next word.
      if (!cur.empty()) out.push_back(std::move(cur)), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

// The whole string has to be a number, so "12x" and a lone "-" give nullopt. The sign comes before
// the base prefix: "-0x10" is -16. A bare "0x" is too short for the prefix test, is read as
// decimal and fails at the x.
std::optional<std::int64_t> ParseInt(const std::string& s) {
  std::string_view v = s;
  bool neg = false;
  if (!v.empty() && v[0] == '-') neg = true, v.remove_prefix(1);
  int base = 10;
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) base = 16, v.remove_prefix(2);
  if (v.empty()) return std::nullopt;
  std::int64_t n = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n, base);
  if (ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
  return neg ? -n : n;
}

// The default range takes both the signed and the unsigned spelling of a word: -1 and 65535 both
// become 0xFFFF. A caller that adds something to the result passes narrower bounds.
std::uint16_t Word16(const std::string& s, const std::string& prefix, std::int64_t lo = -32768,
                     std::int64_t hi = 65535) {
  auto n = ParseInt(s);
  if (!n) Fail(prefix, "\"" + s + "\" is not a number");
  if (*n < lo || *n > hi) Fail(prefix, s + " does not fit in a word");
  return static_cast<std::uint16_t>(*n & 0xFFFF);
}

// Low byte first, the order in which Build also writes the message count and the offset table.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Opcodes after which the window's next glyph starts a line: the line break, the page
// waits that clear the page, the page clears, and the ends of the text (what follows them is
// reached by a jump).
bool StartsALine(std::uint16_t op) {
  return op == 0x01 || op == 0x02 || op == 0x0a || op == 0x2c || op == 0x2d || op == 0x2e || op == 0x0d ||
         op == 0x15;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

}  // namespace

namespace {

// The opcodes after which the interpreter never reads on in the message: its ends, its jumps
// and calls to another message, the choices and the pointing that start their answer's message,
// and the game over. A stream that stops elsewhere runs on into the next message's words.
bool LeavesTheMessage(std::uint16_t op) {
  switch (op) {
    case 0x08: case 0x09: case 0x0a: case 0x0d: case 0x15: case 0x24: case 0x36: case 0x3f: case 0x45:
    case 0x78: case 0x79:
      return true;
    default:
      return false;
  }
}

}  // namespace

void MesAssembler::AddGlyph(Message& m, std::uint16_t word, const Where& where) {
  // A glyph after an END is one more word in the stream, so the message no longer counts as ended.
  m.ended = false;
  m.items.push_back({Item::Word, word, 0, {}, where});
  // Callers pass the word as it is stored, with MOJI_OFFSET already added; the font's own code is
  // what is left after taking it off.
  const std::uint16_t code = static_cast<std::uint16_t>(word - MOJI_OFFSET);
  if (code >= GlyphCount()) {
    warnings_.push_back(where.Prefix() + "warning: glyph " + std::to_string(code) + " is past the font's " +
                        std::to_string(GlyphCount()) + " codes");
  }
  // The test is for equality so that a long line warns once: the 33rd glyph does, the 34th and
  // later ones do not.
  if (++m.lineGlyphs == kLineGlyphs + 1) {
    warnings_.push_back(where.Prefix() + "warning: a text line of more than " + std::to_string(kLineGlyphs) +
                        " glyphs; the window shows " + std::to_string(kLineGlyphs) + " a line");
  }
}

void MesAssembler::AddSource(const std::string& fileName, const std::string& text) {
  // Characters the font lacks are gathered, so that one run names all of them.
  std::vector<std::string> missing;
  try {
    Parse(fileName, text, missing);
  } catch (const AsmError& e) {
    // The error that stopped Parse joins the characters gathered before it, so one exception
    // carries them all, a line for each. Blocks read up to that point stay in blocks_.
    missing.push_back(e.what());
  }
  if (!missing.empty()) throw AsmError(Joined(missing));
  // Without an end the interpreter reads on into the next message's words, or past the block.
  for (auto& b : blocks_) {
    for (auto& m : b.messages) {
      // blocks_ spans all the sources added so far, and this mark keeps a later AddSource from
      // repeating the warning. A message cannot grow after its source ends, because Parse starts
      // with no open message.
      if (m.checked) continue;
      m.checked = true;
      if (m.ended) continue;
      warnings_.push_back(m.where.Prefix() + "warning: message " + (m.name.empty() ? std::string("without a name") : m.name) +
                          " has no END (nor a jump to another message) as its last word");
    }
  }
}

void MesAssembler::Parse(const std::string& fileName, const std::string& text, std::vector<std::string>& missing) {
  // Both start empty for each source, so a source has to open its own block and message before it
  // writes words.
  Block* block = nullptr;
  Message* message = nullptr;
  int lineNo = 0;
  std::size_t pos = 0;
  // The bound is inclusive so that a last line without a newline and an empty text need no special
  // case. Setting pos to eol + 1 carries it past the size after the last line, which ends the
  // loop.
  while (pos <= text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    std::string_view line(text.data() + pos, eol - pos);
    pos = eol + 1;
    ++lineNo;
    const Where where{fileName, lineNo};
    const std::string at = where.Prefix();

    std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) continue;
    line.remove_prefix(first);

    // Text is handled before Words splits the line, because blanks and '#' inside the quotes are
    // glyphs and not separators or comments.
    if (line[0] == '"') {
      if (!message) Fail(at, "text outside a message");
      std::size_t i = 1;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i];
        if (c == '"') {
          closed = true, ++i;
          break;
        }
        if (c == '\\') {
          if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) Fail(at, "unknown escape in text");
          c = line[i + 1];
          i += 2;
          AddGlyph(*message, static_cast<std::uint16_t>(MOJI_OFFSET + *GlyphCode(char32_t(c))), where);
          continue;
        }
        // NextUtf8 moves i past the character; the loop has no other step for an unescaped one.
        auto ch = NextUtf8(line, i);
        if (!ch) Fail(at, "text is not UTF-8");
        auto code = GlyphCode(*ch);
        if (!code) {
          missing.push_back(at + "the font has no glyph for \"" + Utf8(*ch) + "\"");
          continue;
        }
        AddGlyph(*message, static_cast<std::uint16_t>(MOJI_OFFSET + *code), where);
      }
      if (!closed) Fail(at, "text without its closing quote");
      // Words drops a comment, so "Text" # note is accepted and any other word after the quote is
      // an error.
      auto rest = Words(line.substr(i));
      if (!rest.empty()) Fail(at, "\"" + rest[0] + "\" after a text");
      continue;
    }

    auto words = Words(line);
    if (words.empty()) continue;
    const std::string& head = words[0];

    if (head == "blocks") {
      // BlockByName resolves names against the count, so the count may not change once a block has
      // been resolved. Since blocks_ holds the blocks of earlier sources too, a later source
      // cannot give a count after them.
      if (!blocks_.empty()) Fail(at, "the block count must come before the first block");
      if (words.size() != 2) Fail(at, "blocks takes one number");
      auto n = ParseInt(words[1]);
      if (!n || *n < 1 || *n > kMaxMessageBlocks) Fail(at, "a block count must be 1 to 128");
      if (pacNumSet_ && pac_num_ != *n) Fail(at, "a block count of " + words[1] + " where " + pacNumWhere_.Prefix() + "gave " + std::to_string(pac_num_));
      pac_num_ = static_cast<std::uint32_t>(*n), pacNumSet_ = true, pacNumWhere_ = where;
      continue;
    }
    if (head == "block") {
      std::string error;
      auto n = BlockByName({words.begin() + 1, words.end()}, pac_num_, &error);
      if (!n) Fail(at, error);
      for (const auto& b : blocks_) {
        if (b.number == *n) Fail(at, "block " + std::to_string(*n) + " again; first at " + b.where.Prefix());
      }
      blocks_.push_back({*n, where, {}});
      // The pointer holds until the next push to blocks_, which happens only above, where block is
      // then set again and message is dropped. The message pointer follows the same rule within
      // its block.
      block = &blocks_.back();
      message = nullptr;
      continue;
    }
    if (head == "message") {
      if (!block) Fail(at, "a message outside a block");
      if (words.size() > 2) Fail(at, "message takes at most a name");
      Message m;
      m.where = where;
      if (words.size() == 2) {
        if (!IsName(words[1])) Fail(at, "\"" + words[1] + "\" is not a name");
        for (const auto& other : block->messages) {
          if (other.name == words[1]) Fail(at, "message " + words[1] + " again; first at " + other.where.Prefix());
        }
        m.name = words[1];
      }
      block->messages.push_back(std::move(m));
      message = &block->messages.back();
      continue;
    }
    if (!message) Fail(at, "\"" + head + "\" outside a message");
    if (head.size() > 1 && head[0] == '@' && head.back() == ':') {
      if (words.size() != 1) Fail(at, "a label stands alone on its line");
      std::string name = head.substr(1, head.size() - 2);
      if (!IsName(name)) Fail(at, "\"" + name + "\" is not a label name");
      for (const auto& l : message->labels) {
        if (l.first == name) Fail(at, "label @" + name + " again in this message");
      }
      // The label takes the index of the item that will come next. After three items that is 3,
      // which is byte 2 + 2 * 3 = 8. A label behind the last word points one past the end of the
      // items.
      message->labels.emplace_back(name, message->items.size());
      message->lineGlyphs = 0;  // a jump lands here from a line of its own
      // A jump may land here even when the word before was an END, so the words after the label
      // need an end of their own.
      message->ended = false;
      continue;
    }
    if (head == "lead") {
      if (words.size() != 2) Fail(at, "lead takes one word");
      if (!message->items.empty()) Fail(at, "lead comes before the message's words");
      message->lead = Word16(words[1], at);
      continue;
    }
    if (head == "word" || head == "glyph") {
      if (words.size() != 2) Fail(at, head + " takes one number");
      // The upper bound keeps the sum with MOJI_OFFSET within 16 bits; without it a large code
      // would wrap round to a low word.
      std::uint16_t w = head == "word" ? Word16(words[1], at)
                                       : static_cast<std::uint16_t>(MOJI_OFFSET + Word16(words[1], at, 0, 0xFFFF - MOJI_OFFSET));
      if (head == "glyph") AddGlyph(*message, w, where);
      else message->items.push_back({Item::Word, w, 0, {}, where});  // raw: no glyph checks
      // A raw word is judged as if it were an opcode: word 0x15 ends the message, and a following
      // word 1 clears the flag again.
      if (head == "word") message->ended = LeavesTheMessage(w);
      continue;
    }
    auto op = OpcodeByName(head);
    if (!op) Fail(at, "unknown opcode \"" + head + "\"");
    const auto& info = kOpcodeInfo[*op];
    // The argument count is fixed for each opcode and is not stored in the block. A reader such as
    // the disassembler steps by it, so a wrong number of words would shift all that follows.
    if (words.size() - 1 != info.args) {
      Fail(at, head + " takes " + std::to_string(info.args) + " argument word" + (info.args == 1 ? "" : "s") + ", not " +
                   std::to_string(words.size() - 1));
    }
    message->items.push_back({Item::Word, *op, 0, {}, where});
    // Only the opcode sets the flag. Its arguments are pushed below without touching it, so an
    // argument that happens to be 0x15 is not taken for an end.
    message->ended = LeavesTheMessage(*op);
    if (StartsALine(*op)) message->lineGlyphs = 0;
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string& a = words[i];
      if (a[0] == '@' || a[0] == '&' || a[0] == '%') {
        if (!IsName(a.substr(1))) Fail(at, "\"" + a + "\" is not a name");
        // The reference holds its place as one item with word 0, so the offsets of later items are
        // settled before its value is known.
        message->items.push_back({Item::Ref, 0, a[0], a.substr(1), where});
      } else {
        message->items.push_back({Item::Word, Word16(a, at), 0, {}, where});
      }
    }
  }
}

MessageSet MesAssembler::Build() const {
  MessageSet set;
  set.pac_num = pac_num_;
  set.blocks.resize(pac_num_);
  // Sorting by number lets sources give blocks in any order, and makes the gaps between them easy
  // to find.
  std::map<std::uint32_t, const Block*> given;
  for (const auto& b : blocks_) {
    if (b.number >= pac_num_) Fail(b.where.Prefix(), "block " + std::to_string(b.number) + " is past the block count");
    given[b.number] = &b;
  }
  for (std::uint32_t k = 0; k < pac_num_; ++k) {
    auto& out = set.blocks[k];
    auto it = given.find(k);
    if (it == given.end()) {
      // Stands in for a block no source gives: one message that ends at once.
      out = {1, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0x15, 0};
      continue;
    }
    const Block& b = *it->second;
    const std::size_t count = b.messages.size();
    if (count > 0xFFFF) Fail(b.where.Prefix(), "more messages than the count word holds");
    // The header and the whole offset table are reserved first, so the messages can simply be
    // appended. With two messages the table ends at byte 12, where the first one starts. Bytes 2
    // and 3 stay zero, which Disassemble insists on.
    out.assign(4 + 4 * count, 0);
    out[0] = static_cast<std::uint8_t>(count);
    out[1] = static_cast<std::uint8_t>(count >> 8);
    const bool system = k + 1 == pac_num_;
    for (std::size_t m = 0; m < count; ++m) {
      const Message& msg = b.messages[m];
      // The size at this moment is the message's offset, so it must be taken before the lead word
      // is written.
      const std::uint32_t start = static_cast<std::uint32_t>(out.size());
      for (int i = 0; i < 4; ++i) out[4 + 4 * m + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(start >> (8 * i));
      // Byte offset of each item from the message start: the lead word, then two bytes each.
      auto labelOffset = [&](const Item& ref) -> std::uint16_t {
        for (const auto& [name, index] : msg.labels) {
          if (name != ref.name) continue;
          // Index 32766 gives 65534 and fits; index 32767 gives 65536 and is refused, since the
          // argument is a single word.
          if (2 + 2 * index > 0xFFFF) Fail(ref.where.Prefix(), "label @" + ref.name + " lies past 65535 bytes");
          return static_cast<std::uint16_t>(2 + 2 * index);
        }
        Fail(ref.where.Prefix(), "no label @" + ref.name + " in this message");
      };
      auto messageIndex = [&](const Item& ref) -> std::size_t {
        // An unnamed message never matches, because Parse refuses a reference with an empty name.
        for (std::size_t i = 0; i < count; ++i) {
          if (b.messages[i].name == ref.name) return i;
        }
        Fail(ref.where.Prefix(), "no message " + ref.name + " in this block");
      };
      PutU16(out, msg.lead);
      for (const Item& item : msg.items) {
        std::uint16_t w = item.word;
        if (item.kind == Item::Ref) {
          if (item.sigil == '@') {
            w = labelOffset(item);
          } else {
            const std::size_t index = messageIndex(item);
            // For the message at index 3, %name gives 3 and &name gives 3 + MESSAGE_OFFSET, except
            // in the last block, where both give 3. MessageNames::Ref in the disassembler reverses
            // this and has to change with it.
            const std::size_t number = item.sigil == '%' || system ? index : index + MESSAGE_OFFSET;
            if (number > 0xFFFF) Fail(item.where.Prefix(), "message " + item.name + " has no 16-bit number");
            w = static_cast<std::uint16_t>(number);
          }
        }
        PutU16(out, w);
      }
    }
    const std::size_t limit = BufferBytesOfBlock(k, pac_num_);
    if (out.size() > limit) {
      Fail(b.where.Prefix(), "the block has " + std::to_string(out.size()) + " bytes; its buffer holds " + std::to_string(limit));
    }
  }
  return set;
}

// Reads only what Parse gathered, so it does not need Build. The offsets it writes are those Build
// uses, and ReadSourceNames takes the lines apart again by their order of fields.
std::string MesAssembler::NamesText() const {
  std::string out = "# The names of a message file's source, which the file itself does not keep.\n"
                    "# message BLOCK INDEX NAME | label BLOCK INDEX BYTE NAME | ref BLOCK INDEX BYTE @label|&name|%name\n";
  for (const auto& b : blocks_) {
    const std::string block = std::to_string(b.number);
    for (std::size_t i = 0; i < b.messages.size(); ++i) {
      const Message& m = b.messages[i];
      const std::string at = block + " " + std::to_string(i) + " ";
      if (!m.name.empty()) out += "message " + at + m.name + "\n";
      for (const auto& [name, item] : m.labels) out += "label " + at + std::to_string(2 + 2 * item) + " " + name + "\n";
      for (std::size_t k = 0; k < m.items.size(); ++k) {
        const Item& item = m.items[k];
        if (item.kind == Item::Ref) out += "ref " + at + std::to_string(2 + 2 * k) + " " + item.sigil + item.name + "\n";
      }
    }
  }
  return out;
}

// First means first in the sources, not the lowest block number; blocks without messages are
// passed over.
std::optional<MessagePlace> MesAssembler::FirstMessage() const {
  for (const auto& b : blocks_)
    if (!b.messages.empty()) return MessagePlace{b.number, 0};
  return std::nullopt;
}

std::vector<MessagePlace> MesAssembler::MessagesNamed(const std::string& name) const {
  std::vector<MessagePlace> found;
  for (const auto& b : blocks_)
    for (std::size_t i = 0; i < b.messages.size(); ++i)
      if (b.messages[i].name == name) found.push_back({b.number, static_cast<std::uint32_t>(i)});
  return found;
}

// The assembler lives only for this call, so its warnings are lost; a caller that wants them has
// to use MesAssembler itself.
MessageSet AssembleSource(const std::string& fileName, const std::string& text) {
  MesAssembler a;
  a.AddSource(fileName, text);
  return a.Build();
}

}  // namespace kx::script
