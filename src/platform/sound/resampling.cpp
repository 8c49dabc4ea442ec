// Linear resampling of mono 16-bit samples.
#include "platform/sound/resampling.h"

#include <cmath>

namespace platform {

// Walks the output at a fixed input step, blending the two nearest samples; empty input or a
// non-positive rate gives an empty result.
std::vector<std::int16_t> resample(std::span<const std::int16_t> samples, int fromRate, int toRate) {
    if (samples.empty() || fromRate <= 0 || toRate <= 0) return {};
    if (fromRate == toRate) return {samples.begin(), samples.end()};
    // Rounded down, so the last position stays inside the input.
    const auto count = static_cast<std::size_t>(
        static_cast<double>(samples.size()) * toRate / fromRate);
    std::vector<std::int16_t> out(count);
    const double step = static_cast<double>(fromRate) / toRate;
    for (std::size_t i = 0; i < count; ++i) {
        // Multiplied afresh from i, so rounding errors do not add up.
        const double at = static_cast<double>(i) * step;
        const auto left = static_cast<std::size_t>(at);
        // Past the last sample there is no neighbour, so it is held: 3 samples at doubled rate end
        // at 2.5, giving sample 2 unchanged.
        const std::size_t right = left + 1 < samples.size() ? left + 1 : left;
        const double weight = at - static_cast<double>(left);
        out[i] = static_cast<std::int16_t>(std::lround(samples[left] * (1.0 - weight) + samples[right] * weight));
    }
    return out;
}

}  // namespace platform
