// Which activity each main menu item calls.
#include "shell/activities.h"

#include "editing/input_new_vocables.h"
#include "editing/show_modify_vocable.h"
#include "learning/test_run.h"
#include "listing/list_and_output.h"
#include "listing/search_vocables.h"
#include "shell/utilities_menu.h"

namespace shell {

namespace {

using Activity = void (*)();

// Items 1 to 6, in menu order.
constexpr Activity ACTIVITIES[6] = {
    editing::inputNewVocables,   // 1 input new vocables
    editing::showModifyVocable,  // 2 show and modify a vocable
    learning::runTest,           // 3 test run
    listing::searchVocables,     // 4 search
    listing::listAndOutput,      // 5 range selection and output
    utilitiesMenu,               // 6 utilities menu
};

}  // namespace

void runActivity(int item) {
    if (item < 1 || item > 6) return;
    ACTIVITIES[item - 1]();
}

}  // namespace shell
