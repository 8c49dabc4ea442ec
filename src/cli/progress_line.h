// The progress line of long imports and exports: on standard error, only when it
// is a terminal and the text has more than PROGRESS_THRESHOLD lines.
#pragma once

namespace cli {

constexpr long PROGRESS_THRESHOLD = 10000;  // lines a text may have without the line

// A progress line being shown, or not shown at all.
struct ProgressLine {
    int stream = 2;
    const char* doing = "";  // "importing", "exporting"
    long total = 0;
    bool shown = false;
    long lastShown = 0;
};

// Begins the line for a task of `total` lines.
ProgressLine startProgress(int stream, const char* doing, long total);
// Shows how many lines are done, every thousand lines.
void showProgress(ProgressLine& progress, long done);
// Shows the task's end and ends the line.
void endProgress(ProgressLine& progress, long done);

}  // namespace cli
