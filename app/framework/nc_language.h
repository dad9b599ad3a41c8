/*
 * Declares the interface languages, their count and their names.
 */
#pragma once
// The interface languages.
#include "app/framework/enum_helper.h"

// Values must run from 0 without gaps, since LocalizeManager casts each index below the count to a
// language. A new one also needs the count raised and a name below.
enum class NCLanguage { English = 0, Japanese = 1 };
KX_ENUM_LENGTH(NCLanguage, 2);

// "English", "Japanese".
inline const char* NCLanguageName(NCLanguage language) {
  return language == NCLanguage::Japanese ? "Japanese" : "English";
}
