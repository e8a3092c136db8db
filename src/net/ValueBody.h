#pragma once
// The body of a request made of a fixed number of 32-bit values (the room,
// monarch and hegemony requests), read and written alike by both ends.
#include <cstdint>
#include <vector>

class Sm_r;
class Sm_w;

namespace value_body {

// Reads `count` values into `out` (replacing what it held); false when the
// body is shorter.
bool Read(Sm_r& reader, int count, std::vector<int32_t>& out);
// False when the writer had no room for every value.
bool Write(Sm_w& writer, const std::vector<int32_t>& values);

} // namespace value_body
