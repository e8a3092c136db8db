/*
 * Copies a string item by its stated length, and looks at the bytes only once the read has
 * succeeded.
 */
#include "Incoming.h"

#include <cstring>

namespace mfserver {

TextRead ReadWholeString(Sm_r& r, std::string& out) {
  out.clear();
  unsigned short n = 0;
  const char* bytes = r.ReadData(n);
  if (r.EndIsErr()) return TextRead::kFailed;
  if (n > 0 && std::memchr(bytes, 0, n)) return TextRead::kHasNul;
  out.assign(bytes ? bytes : "", n);
  return TextRead::kOk;
}

}  // namespace mfserver
