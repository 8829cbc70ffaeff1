#include "dialektos/keyed_hash.hpp"

#include <array>
#include <bit>
#include <chrono>
#include <cstring>
#include <random>

namespace ilvex {
namespace {

using Key = std::array<std::uint64_t, 2>;

// The system's random source, or where it is missing (it may refuse to
// open) the clock and an address, which ASLR varies from run to run.
Key draw_key() {
    try {
        std::random_device device;
        const auto word = [&device] { return std::uint64_t{device()} << 32 | device(); };
        return {word(), word()};
    } catch (...) {
        static const int anchor = 0;
        const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return {now * 0x9E3779B97F4A7C15, reinterpret_cast<std::uintptr_t>(&anchor) ^ now};
    }
}

const Key& process_key() {
    static const Key key = draw_key();
    return key;
}

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13) ^ v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v2 = std::rotl(v2, 32);
    }
    // One compression round a word: keys are short, and one round keeps
    // them out of an adversary's reach, as in the interpreters that use it.
    void absorb(std::uint64_t word) {
        v3 ^= word;
        round();
        v0 ^= word;
    }
};

}  // namespace

std::uint64_t keyed_hash(std::string_view bytes) {
    const Key& key = process_key();
    SipState state{key[0] ^ 0x736f6d6570736575, key[1] ^ 0x646f72616e646f6d, key[0] ^ 0x6c7967656e657261,
                   key[1] ^ 0x7465646279746573};
    const std::size_t whole = bytes.size() & ~std::size_t{7};
    for (std::size_t i = 0; i < whole; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        state.absorb(word);
    }
    // The last bytes, and the length in the top byte.
    std::uint64_t last = static_cast<std::uint64_t>(bytes.size()) << 56;
    for (std::size_t i = whole; i < bytes.size(); ++i) {
        last |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * (i - whole));
    }
    state.absorb(last);
    state.v2 ^= 0xff;
    for (int k = 0; k < 3; ++k) state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

}  // namespace ilvex
