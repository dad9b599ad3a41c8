#pragma once
// The sound-option record of the local data: one flag per OptionFlagType.
#include <array>

#include "app/framework/enum_helper.h"
#include "app/framework/pack_value.h"

enum class OptionFlagType { SoundBGM = 0, SoundSE = 1 };
KX_ENUM_LENGTH(OptionFlagType, 2);

class OptionData : public IMessagePackSerializable {
 public:
  bool IsFlag(OptionFlagType type) const { return m_flags[static_cast<size_t>(type)]; }
  void SetFlag(OptionFlagType type, bool flag) { m_flags[static_cast<size_t>(type)] = flag; }

  // [[SoundBGM, SoundSE]]
  PackArray Pack() const override;
  // Element 0 is the stored flag array: a shorter one clears the flags it lacks, a longer
  // one has its extra elements ignored.
  void Unpack(const PackArray* list) override;

 private:
  std::array<bool, TellunTln::EnumHelper::Length<OptionFlagType>()> m_flags{};
};
