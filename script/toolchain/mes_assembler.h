#pragma once
// kx_mesasm's assembler: readable script sources into the blocks of a message file.
//
//   # a comment, to the end of the line (outside text)
//   blocks 113                 the block count (before any block; 113 when not given)
//   block trial 0 1            a block by kind: opening S, trial S PAGE, investigation ROOM S,
//                              minigame TYPE, summary CHAPTER, gameover, system; or block N
//   message [NAME]             the next message of the block, optionally named
//   lead N                     the message's first word, which the interpreter passes over (0)
//   "Text"                     glyphs of the stand-in font ("\"" and "\\" escaped)
//   SPEED 0                    an opcode by name with its argument words
//   glyph N / word N           one glyph of font code N / one raw word
// Warnings, which do not stop the build: a window line (glyphs from a NEWLINE, a new page, a
// label or a text's end up to the next) longer than the 32 glyphs a line shows, and a glyph
// past the font's codes.
//   @here:                     a label; "@here" as an argument is its byte offset from the
//                              message start (the jumps of FLAG_JUMP)
// Arguments are numbers (decimal, 0x hexadecimal, negative as 16-bit two's complement),
// @label, &name (the number of a named message of the block: 128 + its index, or its index in
// the system block) and %name (its index). A block the sources leave out holds one message
// that ends at once.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/toolchain/message_set.h"

namespace kx::script {

// "FILE:LINE: what"
class AsmError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a message of the sources lands: its block and its place in the block.
struct MessagePlace {
  std::uint32_t block = 0;
  std::uint32_t index = 0;
  friend bool operator==(const MessagePlace&, const MessagePlace&) = default;
};

class MesAssembler {
 public:
  // Parses one source; throws AsmError naming the file and line.
  void AddSource(const std::string& fileName, const std::string& text);
  // Resolves names and lays the blocks out; throws AsmError.
  MessageSet Build() const;
  // The first message of the sources; none before one is given.
  std::optional<MessagePlace> FirstMessage() const;
  // Every message of that name, in source order (one per block at most).
  std::vector<MessagePlace> MessagesNamed(const std::string& name) const;
  // The names the sources give (messages, labels and the arguments that refer to them), which
  // the message file does not keep: the text of the side file NAMES_FILE_SUFFIX that
  // kx_mesasm writes beside its output and kx_mesdis reads back (mes_disassembler.h).
  std::string NamesText() const;
  // "FILE:LINE: warning: what", in source order.
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  struct Where {
    std::string file;
    int line = 0;
    std::string Prefix() const { return file + ":" + std::to_string(line) + ": "; }
  };
  struct Item {
    enum Kind { Word, Ref } kind = Word;
    std::uint16_t word = 0;
    char sigil = 0;  // '@', '&' or '%'
    std::string name;
    Where where;
  };
  struct Message {
    std::string name;
    Where where;
    std::uint16_t lead = 0;
    std::vector<Item> items;
    std::vector<std::pair<std::string, std::size_t>> labels;  // name -> item index
    int lineGlyphs = 0;  // glyphs on the window line the message's words have reached
    bool ended = false;  // the last word the stream runs is one that leaves the message
    bool checked = false;  // its end has been looked at
  };
  struct Block {
    std::uint32_t number = 0;
    Where where;
    std::vector<Message> messages;
  };

  std::uint32_t pac_num_ = kGameBlockCount;
  bool pacNumSet_ = false;
  Where pacNumWhere_;
  std::vector<Block> blocks_;
  std::vector<std::string> warnings_;

  static constexpr int kLineGlyphs = 32;
  void Parse(const std::string& fileName, const std::string& text, std::vector<std::string>& missing);
  void AddGlyph(Message& m, std::uint16_t word, const Where& where);
};

// One source text alone.
MessageSet AssembleSource(const std::string& fileName, const std::string& text);

}  // namespace kx::script
