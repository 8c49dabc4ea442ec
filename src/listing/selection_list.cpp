// Making selection lists within their one-block limit.
#include "listing/selection_list.h"

#include "platform/conditions.h"

namespace listing {

SelectionList makeSelectionList(long capacity) {
    // Retrying cannot make the list smaller, so the condition's step is the check itself.
    while (capacity > SELECTION_MAX_ENTRIES) platform::raiseCondition(platform::ERROR_SUBSCRIPT_OUT_OF_RANGE);
    SelectionList list;
    platform::allocateOrRaise([&] {
        list.entries.reserve(static_cast<std::size_t>(capacity + 1));
        return 0;
    });
    list.entries.push_back(0);
    return list;
}

void appendEntry(SelectionList& list, long recordNumber) {
    list.entries.push_back(static_cast<std::int16_t>(recordNumber));
    ++list.n;
}

}  // namespace listing
