/*
 * Turns a string into printable encrypted text for UserDefault and back. Both directions fetch the
 * key afresh from its file through InstallationKey and wipe their copy once the box is made or
 * opened. SetString fails before storing anything when there is no key; GetString gives an empty
 * string for any failure, so callers cannot tell a stored empty value from a missing or unreadable
 * one.
 */
#include "engine/secret_store.h"

#include "engine/report.h"
#include "engine/user_default.h"

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {
// Marks values written by SetString; GetString returns empty for a stored string that does not
// start with it.
constexpr std::string_view kPrefix = "sb1:";
std::string g_keyPath;

// A read may return fewer bytes than asked, so this loops until n bytes are in; end of file before
// that counts as failure.
bool ReadAll(int fd, unsigned char* buf, std::size_t n) {
    while (n > 0) {
        ssize_t r = ::read(fd, buf, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        buf += r;
        n -= std::size_t(r);
    }
    return true;
}

// Loads the installation key, making it on first use. The file must be a
// regular file of the right size, owned by the user, with no access for
// anyone else.
bool InstallationKey(unsigned char key[crypto_secretbox_KEYBYTES]) {
    if (sodium_init() < 0) return false;
    std::string path = ProtectedStore::KeyFilePath();
    if (path.empty()) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // Only a missing file leads to a new key. Other errors, such as a symbolic link refused by
    // O_NOFOLLOW, go on to the report below.
    if (fd < 0 && errno == ENOENT) {
        unsigned char fresh[crypto_secretbox_KEYBYTES];
        crypto_secretbox_keygen(fresh);
        int w = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        bool ok = w >= 0 && ::write(w, fresh, sizeof fresh) == ssize_t(sizeof fresh) && ::fsync(w) == 0;
        if (w >= 0) ok = ::close(w) == 0 && ok;
        sodium_memzero(fresh, sizeof fresh);
        if (!ok) {
            ::unlink(path.c_str());
            ReportOnce("the key file cannot be made: " + path);
            return false;
        }
        // Reopened for reading, so a new key passes the same checks as an old one.
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        ReportOnce("the key file cannot be opened: " + path);
        return false;
    }
    // The checks use the open descriptor, not the path, so they describe the very file that is
    // read. Mode 0640 fails, as 0640 & 077 is 040.
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
              (st.st_mode & 077) == 0 && st.st_size == off_t(crypto_secretbox_KEYBYTES) &&
              ReadAll(fd, key, crypto_secretbox_KEYBYTES);
    ::close(fd);
    if (!ok) ReportOnce("the key file is unusable (it must be the user's own, mode 0600): " + path);
    return ok;
}
} // namespace

std::string ProtectedStore::KeyFilePath() {
    if (!g_keyPath.empty()) return g_keyPath;
    std::string dir = ConfigDirectory();
    return dir.empty() ? std::string() : dir + "/secret.key";
}

void ProtectedStore::SetKeyFilePath(const std::string& path) { g_keyPath = path; }

bool ProtectedStore::SetString(const std::string& key, const std::string& value) {
    unsigned char k[crypto_secretbox_KEYBYTES];
    if (!InstallationKey(k)) return false;
    // Layout: nonce, then authentication tag and ciphertext. A 5-byte value takes 24 + 16 + 5 = 45
    // bytes, which become 60 base64 characters, 64 with the prefix.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + value.size());
    unsigned char* nonce = box.data();
    // A fresh nonce for each call, since one must not repeat under the same key; it is stored in
    // clear because opening needs it.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(value.data()), value.size(), nonce, k);
    sodium_memzero(k, sizeof k);
    std::string text(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1); // the terminator
    UserDefault::Instance().setStringForKey(key, std::string(kPrefix) + text);
    return true;
}

std::string ProtectedStore::GetString(const std::string& key) {
    std::string stored = UserDefault::Instance().getStringForKey(key);
    if (stored.compare(0, kPrefix.size(), kPrefix) != 0) return {};
    std::string text = stored.substr(kPrefix.size());
    if (text.empty()) return {};
    // Decoded bytes are fewer than base64 characters, so the text's length is room enough; len
    // receives the true count.
    std::vector<unsigned char> box(text.size());
    std::size_t len = 0;
    if (sodium_init() < 0 ||
        sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &len, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        len < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return {};
    unsigned char k[crypto_secretbox_KEYBYTES];
    if (!InstallationKey(k)) return {};
    std::string plain(len - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    // Fails when the tag does not match, as with altered data or another key.
    bool ok = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                         box.data() + crypto_secretbox_NONCEBYTES,
                                         len - crypto_secretbox_NONCEBYTES, box.data(), k) == 0;
    sodium_memzero(k, sizeof k);
    if (!ok) return {};
    return plain;
}

} // namespace engine
