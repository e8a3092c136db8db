// Reading what clients send, where the codec's own reading is too lenient.
#pragma once

#include <string>

#include "net/Sm_r.h"

namespace mfserver {

enum class TextRead { kOk, kHasNul, kFailed };

// Reads a string item whole. The codec's ReadString ends a text at its first
// zero byte; a name, password or ticket cut that way would be taken for
// another, so one holding a zero byte is refused instead (kHasNul, out empty).
TextRead ReadWholeString(Sm_r& r, std::string& out);

}  // namespace mfserver
