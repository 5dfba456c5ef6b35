#pragma once
/// \class zv::StateHash
/// A 64-bit fingerprint of values added one after another: the same values
/// in the same order give the same hash in the same build. Floats count by
/// their bit pattern, so 0.0 and -0.0 differ and nothing is rounded away.
/// Cheap enough to run over the whole world every step.

#include <cstdint>
#include <string_view>

namespace zv {

class StateHash {
  public:
    void add(uint64_t value);
    void add(int value) { add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
    void add(bool value) { add(static_cast<uint64_t>(value)); }
    void add(float value);
    /// The length, then the bytes.
    void add(std::string_view text);

    /// The fingerprint of everything added so far.
    uint64_t value() const;

  private:
    uint64_t state = 0x243F6A8885A308D3ull;
};

} // namespace zv
