#pragma once
// A set of heroes as the player data and the corps requests carry it (a
// corps's heroes, a samsara skill's, the samsara candidates, a samsara offer's,
// a corps saved): a 32-bit count, then each hero id as an unsigned 16-bit
// value.
#include <cstddef>
#include <cstdint>
#include <vector>

class FieldReader;
class Sm_w;

namespace hero_set_wire {

// The bytes a set of `heroes` takes.
constexpr std::size_t WireSize(std::size_t heroes) { return 4 + 2 * heroes; }
// False when the writer had no room left for every field.
bool Write(Sm_w& w, const std::vector<int32_t>& heroIds);
// The whole set into `heroIds`; false, and `heroIds` unchanged, when the
// frame ends inside it.
bool Read(FieldReader& in, std::vector<int32_t>& heroIds);

} // namespace hero_set_wire
