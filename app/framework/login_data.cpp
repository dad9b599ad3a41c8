/*
 * Fills UUID from the preference store, or generates an identifier and stores it for later reads.
 */
#include "app/framework/login_data.h"

#include "app/framework/client_define.h"
#include "app/framework/key_chain_binding.h"
#include "app/framework/tln_system.h"

void LoginData::Unpack(const PackArray* /*list*/) {
  std::optional<std::string> stored = KeyChainBinding::GetItem(ClientDefine::KeyUUID);
  if (stored && !stored->empty()) {
    UUID = *stored;
    return;
  }
  UUID = TellunTln::TlnSystem::GenerateUUID();
  // KeyChainBinding::Init must have run by now: before it, GetItem finds nothing and SetItem
  // stores nothing, so the new identifier would live in memory only.
  KeyChainBinding::SetItem(ClientDefine::KeyUUID, UUID);
}
