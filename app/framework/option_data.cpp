/*
 * Converts the sound flags to and from their stored form, a record whose only element is the array
 * of flags.
 */
#include "app/framework/option_data.h"

#include "app/framework/corrupt_data_error.h"

using TellunTln::IO::CorruptDataError;

PackArray OptionData::Pack() const {
  PackArray flags;
  for (bool f : m_flags) flags.emplace_back(f);
  return {PackValue(std::move(flags))};
}

void OptionData::Unpack(const PackArray* list) {
  const PackArray* stored = list != nullptr && !list->empty() ? (*list)[0].AsArray() : nullptr;
  if (stored == nullptr) throw CorruptDataError("option record without its flag array");
  // Converted in full first, so a bad element changes no flag.
  decltype(m_flags) flags{};
  // Both sizes bound the loop: a stored [true] sets SoundBGM and leaves SoundSE at the false it
  // was initialised with.
  for (size_t i = 0; i < flags.size() && i < stored->size(); ++i) flags[i] = PackToBoolean((*stored)[i]);
  m_flags = flags;
}
