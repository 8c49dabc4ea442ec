// Speech comes from the synthesizer at its own sample rate and is played at the
// device's: a plain linear resampling, enough for a voice.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// The samples at `toRate`, read from `samples` at `fromRate` between neighbours.
std::vector<std::int16_t> resample(std::span<const std::int16_t> samples, int fromRate, int toRate);

}  // namespace platform
