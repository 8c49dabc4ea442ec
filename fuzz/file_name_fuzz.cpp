// Fuzzes the typed file names: the correction must leave no forbidden character and
// at most 8 characters after the last "\", "/" or ":", and the DOS-name mapping must
// either refuse a name or give a path without a NUL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/data_file_selection.h"
#include "platform/dos_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string name(reinterpret_cast<const char*>(bytes), size);
    std::string corrected = name;
    data::correctFileName(corrected, data::DRIVE_LETTERS);
    if (corrected.find_first_of(";, *?<>|+'`\".") != std::string::npos) std::abort();
    const std::size_t last = corrected.find_last_of("\\/:");
    const std::size_t tail = last == std::string::npos ? corrected.size() : corrected.size() - last - 1;
    if (tail > 8) std::abort();
    const platform::MappedPath mapped = platform::mapDosName(name);
    if (mapped.refusal == 0 && mapped.path.find('\0') != std::string::npos) std::abort();
    return 0;
}
