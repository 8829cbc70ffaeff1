// A hash of byte strings that input cannot aim at, for tables filed with
// keys taken from the text: SipHash-1-3 under a key drawn from the system
// once per process, so that which keys collide differs from run to run and
// a text cannot be written to crowd one part of a table.
#pragma once

#include <cstdint>
#include <string_view>

namespace ilvex {

std::uint64_t keyed_hash(std::string_view bytes);

}  // namespace ilvex
