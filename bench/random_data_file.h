// A data file of random words for the benchmarks that drive the whole program: new
// for every run, so that no figure rests on one lucky set of words.
#pragma once

#include <random>
#include <string>

#include "data/vocable_record.h"

namespace bench {

// `vocables` records of random lower-case words (3 to 12 letters) in both languages;
// with `firstLetter`, every word of language 1 begins with it.
inline std::string randomDataFile(int vocables, char firstLetter = 0) {
    std::mt19937 generator(std::random_device{}());
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> length(3, 12);
    std::string bytes;
    for (int k = 0; k < vocables; ++k) {
        data::VocableRecord record;
        for (auto* field : {&record.vocable1, &record.vocable2}) {
            std::string word;
            for (int i = length(generator); i > 0; --i) word += static_cast<char>(letter(generator));
            if (firstLetter != 0 && field == &record.vocable1) word[0] = firstLetter;
            data::storeField(*field, word);
        }
        const auto stored = record.toBytes();
        bytes.append(reinterpret_cast<const char*>(stored.data()), stored.size());
    }
    return bytes;
}

}  // namespace bench
