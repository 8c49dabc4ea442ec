// HTML's named character references (the full table of the HTML standard), made
// by tools/html_entities/make_entity_table.py from the kept list beside it.
#pragma once

#include <cstddef>

namespace cli {

// One reference: the name after "&" (ending in ";" where HTML writes one) and its text.
struct NamedReference {
    const char* name;
    const char* text;  // UTF-8
};

// Every reference, sorted by the bytes of the name.
extern const NamedReference NAMED_REFERENCES[];
// The number of references in the table.
extern const std::size_t NAMED_REFERENCE_COUNT;

}  // namespace cli
