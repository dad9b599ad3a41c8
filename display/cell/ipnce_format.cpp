/*
 * Turns the JSON text of a cell asset into an Ipnce and back, and joins a parsed asset with its
 * decoded atlas. Parsing goes from cheap checks to costly ones: byte size, nesting depth, JSON
 * syntax, then a read of the fields through small typed getters that throw Damaged with the path
 * of the bad field. ParseIpnce turns such a throw into nullopt and a message. LoadIpnce adds the
 * one check that needs the picture, whether the source rectangles fit the atlas.
 */
#include "display/cell/ipnce_format.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace TellunTln::Nitro {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "kx-ipnce";
constexpr int kVersion = 1;
constexpr size_t kMaxDepth = 16;
constexpr size_t kMaxString = 256;

// Carries the message from a getter up to ParseIpnce, which catches it, so callers of the parser
// see a return value and not this type.
struct Damaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The deepest well-formed asset nests five levels; refusing deep input before parsing keeps
// hostile nesting from costing stack or time.
bool NestingWithin(std::span<const uint8_t> text, size_t limit) {
  // Brackets inside strings are text, so the scan follows quotes too. A backslash makes it skip
  // the next byte: in "a\"[" the escaped quote does not end the string and the bracket is not
  // counted.
  size_t depth = 0;
  bool inString = false, escaped = false;
  for (uint8_t c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 16, the seventeenth bracket open at once refuses the text.
      if (++depth > limit) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The depth test above keeps an unmatched closer from wrapping the unsigned count;
      // json::parse rejects that text later.
      --depth;
    }
  }
  return true;
}

// The reference points into the parsed tree and is good only as long as the root lives. The where
// argument is the path prefix of the message, such as "SpriteList[2].", and is empty for top-level
// fields.
const json& Field(const json& obj, const char* name, const std::string& where) {
  auto it = obj.find(name);
  if (it == obj.end()) throw Damaged(where + name + " is missing");
  return *it;
}

// Both bounds are inclusive, and whole numbers are accepted as well as fractions.
double Number(const json& obj, const char* name, double lo, double hi, const std::string& where) {
  const json& v = Field(obj, name, where);
  if (!v.is_number()) throw Damaged(where + name + " is not a number");
  double d = v.get<double>();
  // A NaN would pass both comparisons, so finiteness is tested on its own.
  if (!std::isfinite(d) || d < lo || d > hi) throw Damaged(where + name + " is out of range");
  return d;
}

// Serves rotation and scale as well as positions, so those share the same limit of 65536 either
// way.
float Coord(const json& obj, const char* name, const std::string& where) {
  return static_cast<float>(Number(obj, name, -kIpnceMaxCoord, kIpnceMaxCoord, where));
}

// A number written as 1.0 is refused, because the parser stores it as floating point.
int64_t Integer(const json& obj, const char* name, int64_t lo, int64_t hi, const std::string& where) {
  const json& v = Field(obj, name, where);
  if (!v.is_number_integer()) throw Damaged(where + name + " is not an integer");
  // An unsigned value above the signed range reads as negative here and fails the bound.
  int64_t i = v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX) ? -1 : v.get<int64_t>();
  // The -1 put in for a huge unsigned value fails here because each caller passes a lo of 0 or
  // more; a negative lo would let it through.
  if (i < lo || i > hi) throw Damaged(where + name + " is out of range");
  return i;
}

bool Bool(const json& obj, const char* name, const std::string& where) {
  const json& v = Field(obj, name, where);
  if (!v.is_boolean()) throw Damaged(where + name + " is not true or false");
  return v.get<bool>();
}

// The limit counts bytes, not characters. An empty string passes, so Read itself tests the names
// that must not be empty.
std::string String(const json& obj, const char* name, const std::string& where) {
  const json& v = Field(obj, name, where);
  if (!v.is_string()) throw Damaged(where + name + " is not a string");
  const auto& s = v.get_ref<const std::string&>();
  if (s.size() > kMaxString) throw Damaged(where + name + " is too long");
  return s;
}

// Checking the count here bounds what the callers reserve right afterwards.
const json& Array(const json& obj, const char* name, size_t maxCount, const std::string& where) {
  const json& v = Field(obj, name, where);
  if (!v.is_array()) throw Damaged(where + name + " is not a list");
  if (v.size() > maxCount) throw Damaged(where + name + " has more than " + std::to_string(maxCount) + " entries");
  return v;
}

const json& Object(const json& v, const std::string& where) {
  if (!v.is_object()) throw Damaged(where + "is not an object");
  return v;
}

// The order of reading matters: ColorPaletteNum bounds the palette of each part, and the finished
// SpriteList bounds the Index of each keyframe.
Ipnce Read(const json& root) {
  Object(root, "the asset ");
  if (String(root, "Format", "") != kFormat) throw Damaged("not a cell asset (Format)");
  if (Integer(root, "Version", 0, INT32_MAX, "") != kVersion) throw Damaged("unknown cell asset Version");
  Ipnce a;
  a.Name = String(root, "Name", "");
  if (a.Name.empty()) throw Damaged("Name is empty");
  a.IsHD = Bool(root, "IsHD", "");
  a.IsUseColorPalette = Bool(root, "IsUseColorPalette", "");
  a.IsOffScreenRendering = Bool(root, "IsOffScreenRendering", "");
  a.SpriteAtlas = String(root, "SpriteAtlas", "");
  if (a.SpriteAtlas.empty()) throw Damaged("SpriteAtlas is empty");
  a.ColorPaletteNum = static_cast<uint8_t>(Integer(root, "ColorPaletteNum", 0, kIpnceMaxPalettes, ""));
  a.ColorPalette = String(root, "ColorPalette", "");

  const json& sprites = Array(root, "SpriteList", kIpnceMaxSprites, "");
  a.SpriteList.reserve(sprites.size());
  for (size_t i = 0; i < sprites.size(); ++i) {
    std::string at = "SpriteList[" + std::to_string(i) + "].";
    const json& s = Object(sprites[i], at);
    Ipnce::Sprite sp;
    sp.DestX = Coord(s, "DestX", at);
    sp.DestY = Coord(s, "DestY", at);
    const json& parts = Array(s, "Parts", kIpnceMaxParts, at);
    sp.Parts.reserve(parts.size());
    for (size_t j = 0; j < parts.size(); ++j) {
      std::string pat = at + "Parts[" + std::to_string(j) + "].";
      const json& p = Object(parts[j], pat);
      Ipnce::SpriteParts part;
      part.DestX = Coord(p, "DestX", pat);
      part.DestY = Coord(p, "DestY", pat);
      part.SrcX = static_cast<float>(Number(p, "SrcX", 0, kIpnceMaxCoord, pat));
      part.SrcY = static_cast<float>(Number(p, "SrcY", 0, kIpnceMaxCoord, pat));
      part.Width = static_cast<float>(Number(p, "Width", 0, kIpnceMaxCoord, pat));
      part.Height = static_cast<float>(Number(p, "Height", 0, kIpnceMaxCoord, pat));
      part.Flag = static_cast<int>(Integer(p, "Flag", 0, 3, pat));
      part.Priority = static_cast<uint8_t>(Integer(p, "Priority", 0, 255, pat));
      part.ColorPlteNum = static_cast<uint8_t>(Integer(p, "ColorPlteNum", 0, 255, pat));
      // With 4 palettes the numbers 0 to 3 pass. With none, the max raises the bound to 1, so only
      // 0 passes.
      if (part.ColorPlteNum >= std::max<int>(1, a.ColorPaletteNum)) throw Damaged(pat + "ColorPlteNum names no palette");
      sp.Parts.push_back(part);
    }
    a.SpriteList.push_back(std::move(sp));
  }

  const json& anims = Array(root, "AnimList", kIpnceMaxAnims, "");
  a.AnimList.reserve(anims.size());
  for (size_t i = 0; i < anims.size(); ++i) {
    std::string at = "AnimList[" + std::to_string(i) + "].";
    const json& n = Object(anims[i], at);
    Ipnce::Anim an;
    an.TotalFrameSize = static_cast<int>(Integer(n, "TotalFrameSize", 1, kIpnceMaxFrames, at));
    // The bound uses the length read just above: with 60 frames, 0 to 59 pass. A length of at
    // least 1 keeps this range from being empty.
    an.RestartFrame = static_cast<int>(Integer(n, "RestartFrame", 0, an.TotalFrameSize - 1, at));
    an.DestX = Coord(n, "DestX", at);
    an.DestY = Coord(n, "DestY", at);
    an.Flag = static_cast<int>(Integer(n, "Flag", 0, Ipnce::Anim::FLAG_LOOP, at));
    const json& keys = Array(n, "KeyFrames", kIpnceMaxKeyFrames, at);
    if (keys.empty()) throw Damaged(at + "KeyFrames is empty");
    an.KeyFrames.reserve(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
      std::string kat = at + "KeyFrames[" + std::to_string(k) + "].";
      const json& f = Object(keys[k], kat);
      Ipnce::AnimKeyframe kf;
      kf.Frame = static_cast<int>(Integer(f, "Frame", 0, an.TotalFrameSize - 1, kat));
      if (k == 0 && kf.Frame != 0) throw Damaged(kat + "Frame: the first keyframe must start at frame 0");
      // Together with the start at 0, strict rising means that every frame of the animation has
      // exactly one latest keyframe at or before it.
      if (k > 0 && kf.Frame <= an.KeyFrames.back().Frame) throw Damaged(kat + "Frame does not rise");
      // The size is made signed before the subtraction, as an unsigned 0 would wrap. With no
      // sprites the upper bound is -1 and every Index fails, so an asset with animations needs at
      // least one sprite.
      kf.Index = static_cast<int>(Integer(f, "Index", 0, int64_t(a.SpriteList.size()) - 1, kat));
      kf.Rotate = Coord(f, "Rotate", kat);
      kf.ScaleX = Coord(f, "ScaleX", kat);
      kf.ScaleY = Coord(f, "ScaleY", kat);
      kf.TranslateX = Coord(f, "TranslateX", kat);
      kf.TranslateY = Coord(f, "TranslateY", kat);
      kf.Attribute = static_cast<uint32_t>(Integer(f, "Attribute", 0, UINT32_MAX, kat));
      an.KeyFrames.push_back(kf);
    }
    // Derived here and not read, so it cannot disagree with the list.
    an.KeySize = static_cast<int>(an.KeyFrames.size());
    a.AnimList.push_back(std::move(an));
  }
  return a;
}

}  // namespace

// The error text is written only on failure; after a success it keeps whatever the caller had in
// it.
std::optional<Ipnce> ParseIpnce(std::span<const uint8_t> text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Ipnce> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (text.size() > kIpnceMaxBytes) return fail("cell asset larger than " + std::to_string(kIpnceMaxBytes) + " bytes");
  if (!NestingWithin(text, kMaxDepth)) return fail("cell asset nested too deeply");
  // With exceptions off, a syntax error comes back as a discarded value, which is tested before
  // Read touches the tree.
  json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return fail("cell asset is not valid JSON (damaged or truncated)");
  try {
    return Read(root);
  } catch (const Damaged& e) {
    return fail(std::string("cell asset: ") + e.what());
  } catch (const json::exception& e) {
    // Catches what the JSON library itself throws during the read, so that it too ends as a
    // message.
    return fail(std::string("cell asset: ") + e.what());
  }
}

// Nothing is checked on the way out: values beyond the parser's limits are written and then
// refused when read back. Floats widen exactly to the doubles JSON holds, so finite ones return
// unchanged, while a NaN or infinity is dumped as null and fails as not a number. Strings must be
// valid UTF-8, or dump throws.
std::string WriteIpnce(const Ipnce& a) {
  json sprites = json::array();
  for (const auto& s : a.SpriteList) {
    json parts = json::array();
    for (const auto& p : s.Parts)
      parts.push_back({{"DestX", p.DestX}, {"DestY", p.DestY}, {"SrcX", p.SrcX}, {"SrcY", p.SrcY},
                       {"Width", p.Width}, {"Height", p.Height}, {"Flag", p.Flag}, {"Priority", p.Priority},
                       {"ColorPlteNum", p.ColorPlteNum}});
    // A braced list whose entries are all name and value pairs becomes a JSON object, so this
    // appends one object to the array.
    sprites.push_back({{"DestX", s.DestX}, {"DestY", s.DestY}, {"Parts", std::move(parts)}});
  }
  json anims = json::array();
  for (const auto& n : a.AnimList) {
    json keys = json::array();
    for (const auto& k : n.KeyFrames)
      keys.push_back({{"Frame", k.Frame}, {"Index", k.Index}, {"Rotate", k.Rotate}, {"ScaleX", k.ScaleX},
                      {"ScaleY", k.ScaleY}, {"TranslateX", k.TranslateX}, {"TranslateY", k.TranslateY},
                      {"Attribute", k.Attribute}});
    anims.push_back({{"TotalFrameSize", n.TotalFrameSize}, {"RestartFrame", n.RestartFrame}, {"DestX", n.DestX},
                     {"DestY", n.DestY}, {"Flag", n.Flag}, {"KeyFrames", std::move(keys)}});
  }
  json root = {{"Format", kFormat},
               {"Version", kVersion},
               {"Name", a.Name},
               {"IsHD", a.IsHD},
               {"IsUseColorPalette", a.IsUseColorPalette},
               {"IsOffScreenRendering", a.IsOffScreenRendering},
               {"SpriteAtlas", a.SpriteAtlas},
               {"ColorPaletteNum", a.ColorPaletteNum},
               {"ColorPalette", a.ColorPalette},
               {"SpriteList", std::move(sprites)},
               {"AnimList", std::move(anims)}};
  return root.dump() + "\n";
}

// The parser's own message is passed on behind the asset's path, so a log line names both the
// asset and the field.
std::optional<LoadedIpnce> LoadIpnce(const plat::AssetPack& pack, const std::string& key, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<LoadedIpnce> {
    if (error) *error = "ipnce/" + key + ": " + why;
    return std::nullopt;
  };
  auto text = pack.Read("ipnce/" + key, plat::AssetKind::Cell);
  if (!text) return fail("no cell asset in the pack");
  std::string why;
  auto data = ParseIpnce(*text, &why);
  if (!data) return fail(why);
  auto atlasBytes = pack.Read(data->SpriteAtlas, plat::AssetKind::Texture);
  if (!atlasBytes) return fail("its atlas " + data->SpriteAtlas + " is not in the pack");
  auto atlas = plat::DecodePng(*atlasBytes, &why, kIpnceMaxAtlasSide);
  if (!atlas) return fail("its atlas " + data->SpriteAtlas + " is damaged: " + why);
  // Source rectangles are in handheld pixels; a high-definition atlas holds four texels each.
  float unit = data->IsHD ? 4.0f : 1.0f;
  // A high-definition part with SrcX 96 and Width 32 ends at texel (96 + 32) * 4 = 512, so its
  // atlas must be at least 512 wide; ending exactly on the edge passes. Only the far edges are
  // tested, because the parser has already refused negative origins and sizes.
  for (size_t i = 0; i < data->SpriteList.size(); ++i)
    for (const auto& p : data->SpriteList[i].Parts)
      if ((p.SrcX + p.Width) * unit > float(atlas->width) || (p.SrcY + p.Height) * unit > float(atlas->height))
        return fail("sprite " + std::to_string(i) + " reaches outside its atlas");
  return LoadedIpnce{std::move(*data), std::move(*atlas)};
}

}  // namespace TellunTln::Nitro
