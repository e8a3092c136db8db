#include "app/ExternFile.h"

#include <fstream>
#include <utility>

bool externReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // read() turns a failed read (a folder opens, then fails to read) into
    // the bad flag; reading through a stream-buffer iterator would throw.
    std::string bytes;
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk), in.gcount() > 0) bytes.append(chunk, static_cast<size_t>(in.gcount()));
    if (in.bad()) return false;
    out = std::move(bytes);
    return true;
}
