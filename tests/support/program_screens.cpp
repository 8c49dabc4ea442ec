// The program driven to its screens: one run through the main menu into the entry
// form, one test run on three vocables through its first two questions.
#include "support/program_screens.h"

#include "learning/learning_script.h"
#include "platform/console.h"
#include "support/program_run.h"

namespace testing_support {

namespace {

void captureMenuAndForm(ProgramScreens& screens) {
    ProgramRun program;
    program.skipIntro();
    program.host.doAt([&] { screens.mainMenu = platform::screen(); });
    program.host.type("1");
    program.host.type("n");
    program.host.doAt([&] { screens.entryForm = platform::screen(); });
    program.run();
}

void captureQuestions(ProgramScreens& screens) {
    ProgramRun program;
    learning_tests::SetUpKeys keys;
    // Both questions by the bypass, so that the first draw is asked: vocables 2 and 1.
    learning_tests::startRun(program, learning_tests::ANIMALS, keys, {0.3, 0.25, 0.3, 0.0});
    program.host.doAt([&] {
        screens.question = platform::screen();
        program.host.observeShows([&](const platform::ScreenModel& shown) { screens.towardsNextQuestion.push_back(shown); });
    });
    learning_tests::typeLine(program, "dog");
    program.host.type("Y");
    program.host.doAt([&] {
        screens.nextQuestion = platform::screen();
        program.host.observeShows({});
    });
    program.run();
}

}  // namespace

ProgramScreens captureProgramScreens() {
    ProgramScreens screens;
    captureMenuAndForm(screens);
    captureQuestions(screens);
    return screens;
}

}  // namespace testing_support
