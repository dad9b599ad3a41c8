/*
 * Keeps small text items in the host's preference store as Base64 text of their cipher text, all
 * under the one key string that Init hands over. Reading decodes the Base64 and then deciphers;
 * writing enciphers, encodes and saves the store. Whether desKey is set decides if an item method
 * goes on, so Init has to run before the first item is read or written.
 */
#include "app/framework/key_chain_binding.h"

#include "app/framework/corrupt_data_error.h"
#include "app/framework/tln_encrypt_helper.h"
#include "platform/crypto/cipher.h"
#include "platform/host.h"

using TellunTln::IO::CorruptDataError;
using TellunTln::IO::TlnEncryptHelper;

KeyChainBinding::RunState& KeyChainBinding::State() { return plat::Host::Instance().Local<RunState>(); }

void KeyChainBinding::Init(const std::string& /*path*/, const std::string& key) {
  RunState& s = State();
  // A later call stops here, so the key stays the same for the whole run and items written earlier
  // in it can still be deciphered.
  if (s.bInit) return;
  s.bInit = true;
  s.desKey = key;
}

bool KeyChainBinding::IsInit() { return State().bInit; }

std::optional<std::string> KeyChainBinding::GetItem(const std::string& key) {
  const std::optional<std::string>& desKey = State().desKey;
  plat::PrefStore& prefs = plat::Host::Instance().prefs();
  if (!desKey || !prefs.HasKey(key)) return std::nullopt;
  const std::string text = prefs.GetString(key);
  if (text.empty()) return std::nullopt;
  std::optional<plat::Bytes> cipher = plat::crypto::Base64Decode(text);
  // The item's key names the entry; the item itself never goes to a message.
  if (!cipher) throw CorruptDataError("preference item " + key + " is not Base64");
  plat::Bytes plain = TlnEncryptHelper::DecryptData(*desKey, *cipher);
  return std::string(plain.begin(), plain.end());
}

bool KeyChainBinding::SetItem(const std::string& key, const std::string& item) {
  const std::optional<std::string>& desKey = State().desKey;
  if (!desKey) return false;
  // Borrows the item's bytes without copying them; the length comes from size(), so zero bytes
  // inside the item are enciphered too.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(item.data()), item.size());
  plat::PrefStore& prefs = plat::Host::Instance().prefs();
  prefs.SetString(key, plat::crypto::Base64Encode(TlnEncryptHelper::EncryptData(*desKey, bytes)));
  prefs.Save();
  return true;
}

bool KeyChainBinding::DeleteItem(const std::string& key) {
  const std::optional<std::string>& desKey = State().desKey;
  plat::PrefStore& prefs = plat::Host::Instance().prefs();
  if (!desKey || !prefs.HasKey(key)) return false;
  prefs.DeleteKey(key);
  prefs.Save();
  return true;
}
