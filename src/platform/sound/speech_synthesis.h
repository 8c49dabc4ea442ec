// Offline speech through espeak-ng: the voices it has, the check of the voice names
// a user gives, and the synthesis of words into samples. espeak-ng keeps one global
// state, so one thread at a time uses it: the command line before the trainer takes
// the terminal, then the speaker's thread alone.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One voice as `lingotraxer voices` lists it.
struct VoiceInfo {
    std::string name;      // what --speak takes, e.g. "en-gb"
    std::string language;  // espeak-ng's description, e.g. "English (Great Britain)"
    std::string gender;    // "male", "female" or "-"
};

// The voices espeak-ng can load, by name; nothing when its data cannot be loaded.
std::optional<std::vector<VoiceInfo>> listVoices();

// The voice names for language 1 and language 2; an empty name is not spoken.
using SpeechVoices = std::array<std::string, 2>;

class SpeechEngine {
public:
    // espeak-ng loaded with both voices checked; null, with the name that failed in
    // `missing`, when a voice is unknown or the data cannot be loaded.
    static std::unique_ptr<SpeechEngine> open(const SpeechVoices& voices, std::string& missing);

    // The rate of the samples synthesize() gives.
    int sampleRate() const { return sampleRate_; }
    // True when words of `language` (1 or 2) are spoken.
    bool speaks(int language) const;
    // The samples of a UTF-8 text in the voice of `language`; when `stop` says so the
    // synthesis ends early. A failure gives what was made up to it, maybe nothing.
    std::vector<std::int16_t> synthesize(int language, const std::string& text, const std::function<bool()>& stop);

private:
    SpeechEngine(SpeechVoices voices, int sampleRate) : voices_(std::move(voices)), sampleRate_(sampleRate) {}

    SpeechVoices voices_;
    int sampleRate_;
    int current_ = 0;  // the language whose voice espeak-ng has set, 0 for none
};

}  // namespace platform
