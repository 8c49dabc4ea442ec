// The four tone sweeps and the spoken vocables. Durations are timer ticks as real
// numbers; the two long sweeps end early on a key, which they take out of the input.
#include "platform/console.h"
#include "ui/screen_kit.h"

namespace ui {

void soundUp() {
    if (soundOn != 1) return;
    for (int hertz = 600; hertz <= 1000; hertz += 80) platform::tone(hertz, hertz / 7000.0);
}

void soundDown() {
    if (soundOn != 1) return;
    for (int hertz = 1200; hertz >= 600; hertz -= 80) platform::tone(hertz, hertz / 5000.0);
}

void warningSound() {
    if (soundOn != 1) return;
    for (int hertz = 1060; hertz >= 40; hertz -= 120) {
        platform::tone(hertz, hertz / 1000.0);
        if (!platform::pollKey().empty()) return;
    }
}

void attentionSound() {
    if (soundOn != 1) return;
    for (int hertz = 40; hertz <= 1200; hertz += 120) {
        const bool keyPressed = !platform::pollKey().empty();
        platform::tone(hertz, hertz / 2000.0);
        if (keyPressed) return;
    }
}

namespace {
std::string_view withoutBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}  // namespace

std::string spokenText(std::string_view vocable, std::string_view affix) {
    std::string text(withoutBlanks(vocable));
    const std::string_view trimmedAffix = withoutBlanks(affix);
    if (!text.empty() && !trimmedAffix.empty()) text += ' ';
    return text.append(trimmedAffix);
}

void speakVocables(const std::vector<platform::SpokenWords>& words) {
    if (soundOn != 1) return;
    platform::speak(words);
}

}  // namespace ui
