#pragma once
/// \class zv::StateHash
/// A 64-bit fingerprint of values added one after another: the same values
/// in the same order give the same hash in the same build. Floats count by
/// their bit pattern, so 0.0 and -0.0 differ and nothing is rounded away.
/// Cheap enough to run over the whole world every step.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace zv {

class StateHash {
  public:
    /// Each word is spread over the state by a multiply and a rotation: a
    /// change of any one bit reaches every bit of the result.
    void add(uint64_t value) {
        const uint64_t mixed = (state ^ value) * MULTIPLIER;
        state = ((mixed << 29) | (mixed >> 35)) + MULTIPLIER;
    }
    void add(int value) { add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
    void add(bool value) { add(static_cast<uint64_t>(value)); }
    void add(float value) { add(static_cast<uint64_t>(bitsOf(value))); }
    /// Two values in one word: half the work of adding them one by one.
    void add(float a, float b) { add(bitsOf(a) | static_cast<uint64_t>(bitsOf(b)) << 32); }
    void add(int a, int b) {
        add(static_cast<uint32_t>(a) | static_cast<uint64_t>(static_cast<uint32_t>(b)) << 32);
    }
    /// The length, then the bytes.
    void add(std::string_view text);

    /// The fingerprint of everything added so far.
    uint64_t value() const;

  private:
    static constexpr uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ull;

    static uint32_t bitsOf(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    uint64_t state = 0x243F6A8885A308D3ull;
};

} // namespace zv
