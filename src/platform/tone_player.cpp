// Chooses the tone player: the sound device where one opens, else silence with the
// same timing (the console keeps the time; a player only makes the sound).
#include "platform/tone_player.h"

#include "platform/sound/alsa_tone_player.h"

namespace platform {

namespace {
class SilentTonePlayer final : public TonePlayer {
public:
    void play(double, double) override {}
    void speak(std::span<const std::int16_t>, int, std::chrono::steady_clock::time_point) override {}
};
}  // namespace

std::unique_ptr<TonePlayer> openTonePlayer() {
    if (std::unique_ptr<TonePlayer> device = openAlsaTonePlayer()) return device;
    return std::make_unique<SilentTonePlayer>();
}

}  // namespace platform
