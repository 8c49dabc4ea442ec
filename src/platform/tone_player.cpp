// The player used until a sound device backend is chosen: silence with the same timing.
#include "platform/tone_player.h"

namespace platform {

namespace {
class SilentTonePlayer final : public TonePlayer {
public:
    void play(double, double) override {}
};
}  // namespace

std::unique_ptr<TonePlayer> openTonePlayer() { return std::make_unique<SilentTonePlayer>(); }

}  // namespace platform
