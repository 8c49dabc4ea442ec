// The program entry: runs the trainer on the user's terminal.
#include "platform/console.h"
#include "shell/shell.h"

int main() {
    // The terminal host is installed here once it exists.
    return 0;
}
