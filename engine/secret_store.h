// A protected store for secrets such as a remembered password. Values are
// encrypted with libsodium's crypto_secretbox (XSalsa20-Poly1305) under a
// random key made for this installation and kept in "secret.key" in the
// configuration folder, readable by the user only (mode 0600). The
// encrypted form (nonce and box, in base64) goes into the key-value store;
// the clear text is never written anywhere.
#pragma once

#include <string>

namespace engine {

class ProtectedStore {
public:
    // Encrypts and stores the value under the key (flush the key-value store
    // to keep it). False when no key file can be made or used.
    static bool SetString(const std::string& key, const std::string& value);
    // The decrypted value; empty when absent, tampered with or unreadable.
    static std::string GetString(const std::string& key);
    // The key file in use (in the configuration folder unless a test sets it).
    static std::string KeyFilePath();
    static void SetKeyFilePath(const std::string& path);
};

} // namespace engine
