// espeak-ng in synchronous mode: its callback collects the samples of one text. A
// voice name is what espeak-ng's own command takes: a voice's name or file, or a
// language such as "en-gb" that picks the voice made for it.
//
// The library is opened only when speech or the list of voices is asked for: it
// brings some thirty libraries of its own (sound servers, codecs), which a trainer
// that does not speak should neither load nor hold in memory.
#include "platform/sound/speech_synthesis.h"

#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <mutex>

namespace platform {

namespace {

// The calls of espeak-ng that the trainer makes, found in the library when it is opened.
struct Espeak {
    decltype(&espeak_ng_InitializePath) initializePath = nullptr;
    decltype(&espeak_ng_Initialize) initialize = nullptr;
    decltype(&espeak_ng_ClearErrorContext) clearErrorContext = nullptr;
    decltype(&espeak_ng_InitializeOutput) initializeOutput = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_ng_GetSampleRate) getSampleRate = nullptr;
    decltype(&espeak_ng_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&espeak_ng_SetVoiceByProperties) setVoiceByProperties = nullptr;
    decltype(&espeak_ListVoices) listVoices = nullptr;
    decltype(&espeak_ng_Synthesize) synthesize = nullptr;
};

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Opens the library once per process; null when it or one of its calls is missing.
const Espeak* espeak() {
    static const Espeak* const opened = []() -> const Espeak* {
        void* library = ::dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return nullptr;
        static Espeak calls;
        const bool complete = find(library, "espeak_ng_InitializePath", calls.initializePath) &&
                              find(library, "espeak_ng_Initialize", calls.initialize) &&
                              find(library, "espeak_ng_ClearErrorContext", calls.clearErrorContext) &&
                              find(library, "espeak_ng_InitializeOutput", calls.initializeOutput) &&
                              find(library, "espeak_SetSynthCallback", calls.setSynthCallback) &&
                              find(library, "espeak_ng_GetSampleRate", calls.getSampleRate) &&
                              find(library, "espeak_ng_SetVoiceByName", calls.setVoiceByName) &&
                              find(library, "espeak_ng_SetVoiceByProperties", calls.setVoiceByProperties) &&
                              find(library, "espeak_ListVoices", calls.listVoices) &&
                              find(library, "espeak_ng_Synthesize", calls.synthesize);
        return complete ? &calls : nullptr;
    }();
    return opened;
}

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

// Loads espeak-ng once per process; its sample rate, or 0 when the library or its
// data cannot be loaded.
int loadEspeak() {
    static const int rate = [] {
        const Espeak* calls = espeak();
        if (calls == nullptr) return 0;
        calls->initializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        const espeak_ng_STATUS status = calls->initialize(&context);
        calls->clearErrorContext(&context);
        if (status != ENS_OK) return 0;
        if (calls->initializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) return 0;
        calls->setSynthCallback(collect);
        return calls->getSampleRate();
    }();
    return rate;
}

// Only once loadEspeak has given a rate.
bool setVoice(const std::string& name) {
    if (name.empty()) return false;
    if (espeak()->setVoiceByName(name.c_str()) == ENS_OK) return true;
    espeak_VOICE wanted{};
    wanted.languages = name.c_str();
    return espeak()->setVoiceByProperties(&wanted) == ENS_OK;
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
    for (const espeak_VOICE** voice = espeak()->listVoices(nullptr); *voice != nullptr; ++voice) {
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
    espeak()->synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &collected);
    return collected.samples;
}

}  // namespace platform
