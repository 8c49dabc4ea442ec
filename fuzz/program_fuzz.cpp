// Fuzzes the whole program: the input's first bytes become the data file, the rest a
// stream of keys (0 and the next byte an extended key, 27 a trapped Esc). Any crash,
// sanitizer report or hang is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/program_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t fileBytes = std::min<std::size_t>(bytes[0] * 8u, size - 1);
    testing_support::ProgramRun program;
    program.directory.writeFile("VOCABLE.DAT", std::string(reinterpret_cast<const char*>(bytes + 1), fileBytes));
    program.skipIntro();
    for (std::size_t i = 1 + fileBytes; i < size; ++i) {
        if (bytes[i] == 27) {
            program.host.pressEscape(0.1);
        } else if (bytes[i] == 0 && i + 1 < size) {
            program.host.typeKey(testing_support::extendedKey(bytes[++i]), 0.1);
        } else {
            program.host.typeKey(std::string(1, static_cast<char>(bytes[i])), 0.1);
        }
    }
    program.run();
    return 0;
}
