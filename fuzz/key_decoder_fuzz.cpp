// Fuzzes the decoding of terminal input: whatever bytes arrive, in whatever pieces,
// every key that comes out is a one-byte key, an extended key of two bytes, a
// trapped Esc or a refused character, and every byte is used up once the input has
// settled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    platform::KeyDecoder decoder({{"\x1bOH", platform::extendedKeyText(71)}});
    const std::size_t split = bytes[0] % (size + 1);
    const std::string_view input(reinterpret_cast<const char*>(bytes + 1), size - 1);
    auto check = [](const platform::KeyPress& key) {
        const bool valid = key.trappedEscape || key.refused ? key.text.empty()
                                             : key.text.size() == 1 || (key.text.size() == 2 && key.text[0] == '\0');
        if (!valid) std::abort();
    };
    decoder.feed(input.substr(0, std::min(split, input.size())));
    while (auto key = decoder.next(false)) check(*key);
    decoder.feed(input.substr(std::min(split, input.size())));
    while (auto key = decoder.next(true)) check(*key);
    if (decoder.undecided()) std::abort();
    return 0;
}
