// Screens of the real program on the scripted host, as the screen model holds them
// at the moments the user sees them: the main menu, the empty entry form, a first
// question and the question after it. The painter's read-back tests and the
// terminal output benchmark paint them.
#pragma once

#include <vector>

#include "platform/screen_model.h"

namespace testing_support {

struct ProgramScreens {
    platform::ScreenModel mainMenu;
    platform::ScreenModel entryForm;
    platform::ScreenModel question;
    platform::ScreenModel nextQuestion;
    // Every screen shown after the first question up to the next one, in order.
    std::vector<platform::ScreenModel> towardsNextQuestion;
};

// Runs the program to each of the screens and keeps a copy of it.
ProgramScreens captureProgramScreens();

}  // namespace testing_support
