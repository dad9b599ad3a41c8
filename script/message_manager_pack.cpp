/*
 * Builds a MessageManager from the running host's pack, stopping at the first failure with a null
 * result and a reason for callers that passed an error string.
 */
#include "script/message_manager_pack.h"

#include "platform/host.h"
#include "platform/image.h"

namespace kx::script {

std::shared_ptr<MessageManager> MessageManagerFromPack(std::string* error) {
  std::string why;
  if (!plat::Host::HasInstance()) {
    if (error != nullptr) *error = "no host";
    return nullptr;
  }
  const auto& pack = plat::Host::Instance().assets();
  const auto json = pack.Read(kMessageFontPath, plat::AssetKind::Font);
  const auto png = pack.Read(kMessageFontAtlasPath, plat::AssetKind::Texture);
  // The template is only looked up, never read; its absence alone is enough to refuse.
  const bool hasTemplate = pack.Find(kMessageTemplatePath, plat::AssetKind::Template) != nullptr;
  if (!json || !png || !hasTemplate) {
    if (error != nullptr) *error = "the message font or its glyph template is missing from the pack";
    return nullptr;
  }
  auto font = FontInfo::FromJson(std::string(json->begin(), json->end()), &why);
  // The atlas is decoded only once the font has parsed, so the reason reported belongs to the step
  // that failed first.
  auto image = font ? plat::DecodePng(*png, &why) : std::nullopt;
  if (!font || !image) {
    if (error != nullptr) *error = "the message font cannot be read: " + why;
    return nullptr;
  }
  return std::make_shared<MessageManager>(std::move(*font), plat::render::Texture::FromImage(*image, "Message Font"));
}

}  // namespace kx::script
