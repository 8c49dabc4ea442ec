// espeak-ng in synchronous mode: its callback collects the samples of one text. A
// voice name is what espeak-ng's own command takes: a voice's name or file, or a
// language such as "en-gb" that picks the voice made for it.
#include "platform/sound/speech_synthesis.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <mutex>

namespace platform {

namespace {

// What one synthesis collects, reached through the callback's user data.
struct Collected {
    std::vector<std::int16_t> samples;
    const std::function<bool()>* stop;
};

int collect(short* wave, int count, espeak_EVENT* events) {
    auto* collected = static_cast<Collected*>(events->user_data);
    if (collected == nullptr) return 0;
    if (wave != nullptr && count > 0) collected->samples.insert(collected->samples.end(), wave, wave + count);
    return (*collected->stop)() ? 1 : 0;
}

// Loads espeak-ng once per process; its sample rate, or 0 when the data cannot be loaded.
int loadEspeak() {
    static const int rate = [] {
        espeak_ng_InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        espeak_ng_ClearErrorContext(&context);
        if (status != ENS_OK) return 0;
        if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) return 0;
        espeak_SetSynthCallback(collect);
        return espeak_ng_GetSampleRate();
    }();
    return rate;
}

bool setVoice(const std::string& name) {
    if (name.empty()) return false;
    if (espeak_ng_SetVoiceByName(name.c_str()) == ENS_OK) return true;
    espeak_VOICE wanted{};
    wanted.languages = name.c_str();
    return espeak_ng_SetVoiceByProperties(&wanted) == ENS_OK;
}

// Voices that need MBROLA, which is not installed with us, are left out.
bool needsMbrola(const espeak_VOICE& voice) { return std::strncmp(voice.identifier, "mb/", 3) == 0; }

const char* genderName(unsigned char gender) {
    if (gender == ENGENDER_MALE) return "male";
    if (gender == ENGENDER_FEMALE) return "female";
    return "-";
}

}  // namespace

std::optional<std::vector<VoiceInfo>> listVoices() {
    if (loadEspeak() == 0) return std::nullopt;
    std::vector<VoiceInfo> voices;
    for (const espeak_VOICE** voice = espeak_ListVoices(nullptr); *voice != nullptr; ++voice) {
        if (needsMbrola(**voice) || (*voice)->languages == nullptr || (*voice)->languages[0] == '\0') continue;
        // The languages are pairs of a priority byte and a name; the first is the voice's own.
        voices.push_back(VoiceInfo{(*voice)->languages + 1, (*voice)->name, genderName((*voice)->gender)});
    }
    return voices;
}

std::unique_ptr<SpeechEngine> SpeechEngine::open(const SpeechVoices& voices, std::string& missing) {
    const int rate = loadEspeak();
    for (const std::string& name : voices) {
        if (name.empty()) continue;
        if (rate == 0 || !setVoice(name)) {
            missing = name;
            return nullptr;
        }
    }
    return std::unique_ptr<SpeechEngine>(new SpeechEngine(voices, rate));
}

bool SpeechEngine::speaks(int language) const {
    return (language == 1 || language == 2) && !voices_[static_cast<std::size_t>(language - 1)].empty();
}

std::vector<std::int16_t> SpeechEngine::synthesize(int language, const std::string& text,
                                                   const std::function<bool()>& stop) {
    if (!speaks(language) || text.empty()) return {};
    if (current_ != language) {
        if (!setVoice(voices_[static_cast<std::size_t>(language - 1)])) return {};
        current_ = language;
    }
    Collected collected{{}, &stop};
    espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &collected);
    return collected.samples;
}

}  // namespace platform
