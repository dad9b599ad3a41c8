#pragma once
// The login record of the local data. Nothing of it goes to the file: the identifier lives
// enciphered in the preference store (KeyChainBinding, under ClientDefine::KeyUUID).
#include <cstdint>
#include <string>

#include "app/framework/pack_value.h"

class LoginData : public IMessagePackSerializable {
 public:
  std::string UUID;
  int32_t PlayerID = 0;

  PackArray Pack() const override { return {}; }
  // Ignores list. Takes the stored identifier, or makes and stores a new one when there is
  // none; PlayerID is kept.
  void Unpack(const PackArray* list) override;
};
