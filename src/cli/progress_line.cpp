// The progress line: rewritten in place with a carriage return, ended at the end.
#include "cli/progress_line.h"

#include <string>

#include "cli/command.h"
#include "platform/command_io.h"

namespace cli {

namespace {

constexpr long STEP = 1000;

// Writes without letting a failing standard error end the command.
void writeQuietly(int stream, const std::string& text) {
    try {
        ConditionsEndCommand guard("standard error");
        platform::writeStream(stream, text);
    } catch (const CommandFailure&) {
    }
}

void writeLine(const ProgressLine& progress, long done, const char* end) {
    writeQuietly(progress.stream, std::string("\r") + PROGRAM + ": " + progress.doing + " " + std::to_string(done) +
                                      " of " + std::to_string(progress.total) + " lines" + end);
}

}  // namespace

ProgressLine startProgress(int stream, const char* doing, long total) {
    ProgressLine progress{stream, doing, total, false, 0};
    progress.shown = total > PROGRESS_THRESHOLD && platform::isTerminal(stream);
    if (progress.shown) writeLine(progress, 0, "");
    return progress;
}

void showProgress(ProgressLine& progress, long done) {
    if (!progress.shown || done - progress.lastShown < STEP) return;
    progress.lastShown = done;
    writeLine(progress, done, "");
}

void endProgress(ProgressLine& progress, long done) {
    if (!progress.shown) return;
    writeLine(progress, done, "\n");
    progress.shown = false;
}

}  // namespace cli
