// Parsing the command line and running its command. Options may stand anywhere
// after the command word, as --name, --name=value or --name value; "--" ends them.
#include "cli/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "cli/learning_stats.h"
#include "cli/vocable_export.h"
#include "cli/vocable_import.h"
#include "data/vocable_record.h"
#include "platform/code_page.h"
#include "platform/command_io.h"
#include "platform/console.h"
#include "platform/sound/speech_synthesis.h"
#include "platform/terminal/terminal_host.h"
#include "platform/visible_text.h"
#include "shell/shell.h"

namespace cli {

namespace {

// Turns a list of arguments into one command and gives back its exit status. The first word picks
// the command, with the trainer as the choice when no command word matches. The command's function
// parses the arguments against its own option table into a ParsedLine, checks the values while
// filling a request, and hands that request to the code that does the work. Mistakes on the
// command line travel as a thrown CommandFailure, which run() alone catches, prints and turns into
// the status. Output to the standard streams happens under a ConditionsEndCommand guard, so a
// failed write ends the same way.
constexpr const char* VERSION = "1.0";

// Written by hand, not built from the option tables below: an option added to a table stays
// unmentioned until it is added here and to the details as well.
constexpr const char* USAGE =
    "Usage: lingotraxer [--speak VOICE1,VOICE2] [FILE.DAT]\n"
    "       lingotraxer export [--format tsv|csv|anki] [--status] [FILE.DAT]\n"
    "       lingotraxer import [--format tsv|csv] [--into FILE.DAT] [--skip-duplicates]\n"
    "                          [--skip-invalid] [--transliterate] [-q] INPUT\n"
    "       lingotraxer stats [--weeks N] [--format text|tsv] [FILE.DAT]\n"
    "       lingotraxer voices\n"
    "       lingotraxer --help | --version\n";

// Follows the usage lines in the same write. The limits and defaults told here, such as 1 to 520
// weeks, are plain text and must be changed together with the code that enforces them.
constexpr const char* HELP_DETAILS =
    "\n"
    "Without a command the vocabulary trainer starts on the data file FILE.DAT, or on\n"
    "VOCABLE.DAT in the current directory. The directories of a data file's path are\n"
    "taken as given; its name follows the trainer's own rules: up to 8 characters\n"
    "ending in .DAT, case does not matter.\n"
    "\n"
    "  export             write the vocables of the data file (default VOCABLE.DAT)\n"
    "                     to standard output as UTF-8 text, one line per vocable\n"
    "  import             append the vocables of the UTF-8 text INPUT (\"-\" for\n"
    "                     standard input) to the data file; when any line is faulty,\n"
    "                     every faulty line is reported and nothing is written\n"
    "  stats              show the vocables of the data file by status level and,\n"
    "                     from its journal FILE.LOG, the answers per day, per week\n"
    "                     and the vocables answered wrong most often\n"
    "  voices             list the voices --speak takes, one a line: the name, a\n"
    "                     tab, the language, a tab, the gender\n"
    "  --speak V1,V2      speak the vocables in a test run and in Show and modify:\n"
    "                     language 1 in voice V1, language 2 in voice V2 (\"-\" for\n"
    "                     a language not spoken); LINGOTRAXER_SPEAK=V1,V2 does the\n"
    "                     same, the option winning\n"
    "  --format tsv|csv|anki\n"
    "                     tab-separated text with header lines (the default, the\n"
    "                     lossless form), comma-separated values quoted as RFC 4180\n"
    "                     quotes them, or (export only) notes for Anki's Basic type\n"
    "  --status           export the status level as a fifth column\n"
    "  --into FILE.DAT    the data file to import into (default VOCABLE.DAT)\n"
    "  --skip-duplicates  leave out lines whose vocable 1 and vocable 2 equal those\n"
    "                     of one vocable already in the data file\n"
    "  --skip-invalid     import the good lines, list and leave out the faulty ones\n"
    "  --transliterate    replace characters code page 437 lacks where they have a\n"
    "                     transliteration (\u2019 as ', \u20ac as EUR)\n"
    "  -q, --quiet        do not tell how many vocables were imported\n"
    "  --weeks N          weeks of the stats calendar, 1 to 520 (default 12)\n"
    "  --format text|tsv  stats as text for the terminal (the default), or as\n"
    "                     tab-separated tables\n"
    "  -h, --help         show this help\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 done, 1 failed, 2 wrong command line.\n";

// An option a command takes, with the letter of its short form (0 for none).
struct OptionSpec {
    const char* name;
    // Decides how the next argument is read: with true, "--name" without "=" swallows the argument
    // after it; with false, "--name=value" is refused.
    bool takesValue;
    char letter = 0;
};

// A short letter may only stand on an option without a value, because the parser stores an empty
// value for a letter and never looks at the next argument. The tables for the other commands keep
// to this too.
constexpr OptionSpec TRAINER_OPTIONS[] = {{"help", false, 'h'}, {"version", false}, {"speak", true}};
constexpr OptionSpec EXPORT_OPTIONS[] = {{"help", false, 'h'}, {"format", true}, {"status", false}};
constexpr OptionSpec VOICES_OPTIONS[] = {{"help", false, 'h'}};
// Import takes the data file through --into, because its one operand is the text to read.
constexpr OptionSpec IMPORT_OPTIONS[] = {
    {"help", false, 'h'},          {"format", true},         {"into", true},
    {"skip-duplicates", false},    {"skip-invalid", false},  {"transliterate", false},
    {"quiet", false, 'q'},
};
constexpr OptionSpec STATS_OPTIONS[] = {{"help", false, 'h'}, {"weeks", true}, {"format", true}};

// The values of --format, and the commands that take each.
struct FormatName {
    const char* name;
    Format format;
    // False makes import refuse the name as unknown, while export takes every name in the table.
    bool forImport;
};
constexpr FormatName FORMATS[] = {{"tsv", Format::TSV, true}, {"csv", Format::CSV, true}, {"anki", Format::ANKI, false}};

// The options given (by name, with their values) and the operands.
struct ParsedLine {
    // An option without a value is stored with an empty text, so test for it with has(), not by
    // its value. A repeated option overwrites the earlier one: "--format tsv --format csv" leaves
    // csv.
    std::map<std::string, std::string> options;
    std::vector<std::string> operands;
    bool has(const std::string& name) const { return options.count(name) != 0; }
};

// Being noreturn, it lets functions that return a value end in a call to it without a return
// statement behind it. The hint goes on a second line of the same message.
[[noreturn]] void usageError(const std::string& message) {
    throw CommandFailure{EXIT_USAGE, message + "\nTry 'lingotraxer --help' for more information."};
}

// The pointer leads into one of the constant tables, so it stays valid after the call; null means
// that the command has no such option. Names must match in full, abbreviations are not found.
const OptionSpec* findOption(const std::string& name, const OptionSpec* first, const OptionSpec* last) {
    const OptionSpec* found = std::find_if(first, last, [&name](const OptionSpec& spec) { return name == spec.name; });
    return found == last ? nullptr : found;
}

const OptionSpec* findLetter(char letter, const OptionSpec* first, const OptionSpec* last) {
    const OptionSpec* found =
        std::find_if(first, last, [letter](const OptionSpec& spec) { return spec.letter == letter; });
    return found == last ? nullptr : found;
}

// One "--name[=value]" argument; the value may be the next argument.
void parseLongOption(const std::vector<std::string>& arguments, std::size_t& i, ParsedLine& parsed,
                     const OptionSpec* first, const OptionSpec* last) {
    // Bound to the element before i moves on, so it still means the option itself after the value
    // has been taken.
    const std::string& argument = arguments[i];
    const std::size_t equals = argument.find('=');
    // The 2 skips the dashes. In "--format=csv" the "=" is at 8, so 8 - 2 = 6 characters give
    // "format"; without "=" the rest of the argument is the name.
    const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const OptionSpec* spec = findOption(name, first, last);
    if (spec == nullptr) usageError("unknown option '--" + platform::visibleText(name) + "'");
    if (!spec->takesValue) {
        if (equals != std::string::npos) usageError("option '--" + name + "' takes no value");
        parsed.options[name] = "";
    } else if (equals != std::string::npos) {
        // Only the first "=" separates, so a value may contain more of them. "--format=" gives an
        // empty value, which is left to the check of that option.
        parsed.options[name] = argument.substr(equals + 1);
    } else {
        if (i + 1 >= arguments.size()) usageError("option '--" + name + "' needs a value");
        // Moves the caller's index too, so that the loop in parseArguments does not read the value
        // again as an operand. The value is taken whatever it looks like: "--into --quiet" makes
        // "--quiet" the file name.
        parsed.options[name] = arguments[++i];
    }
}

// Starts at `from`, which is 1 behind a command word and 0 for the trainer, which has none. It
// only sorts arguments into options and operands; how many operands are allowed and whether values
// make sense is checked by the callers.
ParsedLine parseArguments(const std::vector<std::string>& arguments, std::size_t from, const OptionSpec* first,
                          const OptionSpec* last) {
    ParsedLine parsed;
    for (std::size_t i = from; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Must come before the test for a leading "--", which would otherwise look up an option
        // with an empty name.
        if (argument == "--") {
            // The + 1 leaves out the "--" itself. Everything behind it is an operand, so "import
            // -- -x.csv" reads the file "-x.csv".
            parsed.operands.insert(parsed.operands.end(), arguments.begin() + static_cast<long>(i) + 1,
                                   arguments.end());
            break;
        }
        if (argument.starts_with("--")) {
            parseLongOption(arguments, i, parsed, first, last);
        } else if (argument.size() == 2 && argument[0] == '-' && findLetter(argument[1], first, last)) {
            parsed.options[findLetter(argument[1], first, last)->name] = "";
        } else if (argument.size() > 1 && argument[0] == '-') {
            // The size test lets a lone "-" through to the operands, where import takes it as
            // standard input.
            usageError("unknown option '" + platform::visibleText(argument) + "'");
        } else {
            parsed.operands.push_back(argument);
        }
    }
    return parsed;
}

// Without the option the answer is TSV. For import a name must also be marked for import, so
// "anki" falls through to the same error as a misspelt name, with only the formats valid there
// listed.
Format formatOption(const ParsedLine& parsed, bool forImport) {
    if (!parsed.has("format")) return Format::TSV;
    const std::string& value = parsed.options.at("format");
    for (const FormatName& format : FORMATS)
        if (value == format.name && (format.forImport || !forImport)) return format.format;
    usageError("unknown format '" + platform::visibleText(value) + (forImport ? "' (tsv or csv)" : "' (tsv, csv or anki)"));
}

// With `most` operands allowed, the index `most` is the first one too many: for a limit of 1 and
// the operands a and b, the complaint names b.
void limitOperands(const ParsedLine& parsed, std::size_t most) {
    if (parsed.operands.size() > most)
        usageError("unexpected argument '" + platform::visibleText(parsed.operands[most]) + "'");
}

// The default name is used as it stands; only a name given by the user goes through
// dataFileArgument, which may end the command over the name or a missing directory.
std::string dataFileOperand(const ParsedLine& parsed) {
    return parsed.operands.empty() ? std::string(data::DEFAULT_DATA_FILE) : dataFileArgument(parsed.operands[0]);
}

// Refuses operands even here, so "export --help X.DAT" is a usage error. Callers ask for help
// before their other checks, so that a missing operand or a bad value does not hide it.
int showHelp(const ParsedLine& parsed, const Streams& streams) {
    limitOperands(parsed, 0);
    // Must live during the write: it turns a condition raised there into a failure that begins
    // with "standard output".
    ConditionsEndCommand guard("standard output");
    platform::writeStream(streams.output, std::string(USAGE) + HELP_DETAILS);
    return EXIT_OK;
}

int showVersion(const ParsedLine& parsed, const Streams& streams) {
    limitOperands(parsed, 0);
    ConditionsEndCommand guard("standard output");
    platform::writeStream(streams.output, std::string(PROGRAM) + " " + VERSION + "\n");
    return EXIT_OK;
}

int runExport(const std::vector<std::string>& arguments, const Streams& streams) {
    const ParsedLine parsed = parseArguments(arguments, 1, std::begin(EXPORT_OPTIONS), std::end(EXPORT_OPTIONS));
    if (parsed.has("help")) return showHelp(parsed, streams);
    limitOperands(parsed, 1);
    ExportRequest request;
    request.format = formatOption(parsed, false);
    request.withStatus = parsed.has("status");
    if (request.format == Format::ANKI && request.withStatus)
        usageError("option '--status' is not for --format anki, whose tags hold the status");
    // Comes after the option checks, so a wrong option is reported before the directory of the
    // data file is looked at.
    request.dataFile = dataFileOperand(parsed);
    return exportVocables(request, streams);
}

int runImport(const std::vector<std::string>& arguments, const Streams& streams) {
    const ParsedLine parsed = parseArguments(arguments, 1, std::begin(IMPORT_OPTIONS), std::end(IMPORT_OPTIONS));
    if (parsed.has("help")) return showHelp(parsed, streams);
    // Also protects the access to the first operand below, since limitOperands only checks for too
    // many.
    if (parsed.operands.empty()) usageError("import needs the INPUT to read (\"-\" for standard input)");
    limitOperands(parsed, 1);
    ImportRequest request;
    request.format = formatOption(parsed, true);
    request.skipDuplicates = parsed.has("skip-duplicates");
    request.skipInvalid = parsed.has("skip-invalid");
    request.transliterate = parsed.has("transliterate");
    request.quiet = parsed.has("quiet");
    request.input = parsed.operands[0];
    request.dataFile = parsed.has("into") ? dataFileArgument(parsed.options.at("into")) : data::DEFAULT_DATA_FILE;
    return importVocables(request, streams);
}

constexpr int MOST_WEEKS = 520;

// Gives the request's own default when the option is missing, else a number from 1 to MOST_WEEKS.
int weeksOption(const ParsedLine& parsed) {
    if (!parsed.has("weeks")) return StatsRequest{}.weeks;
    const std::string& value = parsed.options.at("weeks");
    // Three digits at most keep std::stoi from overflowing, and digits alone keep out signs,
    // blanks and trailing text.
    const bool digits = !value.empty() && value.size() <= 3 &&
                        std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Text that is no short number becomes 0 and fails the range test with the rest: "1000" and
    // "+5" end as 0, "521" is too large, "007" passes as 7.
    const int weeks = digits ? std::stoi(value) : 0;
    if (weeks < 1 || weeks > MOST_WEEKS) usageError("--weeks takes a number from 1 to 520, not '" + platform::visibleText(value) + "'");
    return weeks;
}

// Kept apart from formatOption because stats has its own formats and its default is text, not tsv.
StatsFormat statsFormatOption(const ParsedLine& parsed) {
    const std::string value = parsed.has("format") ? parsed.options.at("format") : "text";
    if (value == "text") return StatsFormat::TEXT;
    if (value == "tsv") return StatsFormat::TSV;
    usageError("unknown format '" + platform::visibleText(value) + "' (text or tsv)");
}

int runStats(const std::vector<std::string>& arguments, const Streams& streams) {
    const ParsedLine parsed = parseArguments(arguments, 1, std::begin(STATS_OPTIONS), std::end(STATS_OPTIONS));
    if (parsed.has("help")) return showHelp(parsed, streams);
    limitOperands(parsed, 1);
    StatsRequest request;
    request.weeks = weeksOption(parsed);
    request.format = statsFormatOption(parsed);
    request.dataFile = dataFileOperand(parsed);
    return showStats(request, streams);
}

// The voices of "VOICE1,VOICE2" from `source` (the option or the variable), "-"
// standing for a language not spoken.
platform::SpeechVoices speechVoices(const std::string& setting, const std::string& source) {
    const std::size_t comma = setting.find(',');
    const std::string first = setting.substr(0, comma);
    const std::string second = comma == std::string::npos ? "" : setting.substr(comma + 1);
    if (comma == std::string::npos || first.empty() || second.empty() || second.find(',') != std::string::npos)
        usageError(source + " needs two voices as VOICE1,VOICE2 (\"-\" for a language not spoken), not " +
                   "\"" + platform::visibleText(setting) + "\"");
    return {first == "-" ? "" : first, second == "-" ? "" : second};
}

// The voices asked for: the option, else the environment; none when neither is given.
platform::SpeechVoices requestedVoices(const ParsedLine& parsed) {
    if (parsed.has("speak")) return speechVoices(parsed.options.at("speak"), "--speak");
    const char* variable = std::getenv("LINGOTRAXER_SPEAK");
    if (variable != nullptr && *variable != '\0') return speechVoices(variable, "LINGOTRAXER_SPEAK");
    return {};
}

// espeak-ng loaded with the voices, checked before the terminal is taken; null when
// nothing is to be spoken.
std::unique_ptr<platform::SpeechEngine> openSpeech(const platform::SpeechVoices& voices) {
    if (voices[0].empty() && voices[1].empty()) return nullptr;
    std::string missing;
    std::unique_ptr<platform::SpeechEngine> engine = platform::SpeechEngine::open(voices, missing);
    if (!engine) throw CommandFailure{EXIT_USAGE, "no voice \"" + platform::visibleText(missing) + "\" (see lingotraxer voices)"};
    return engine;
}

int runVoices(const std::vector<std::string>& arguments, const Streams& streams) {
    const ParsedLine parsed = parseArguments(arguments, 1, std::begin(VOICES_OPTIONS), std::end(VOICES_OPTIONS));
    if (parsed.has("help")) return showHelp(parsed, streams);
    limitOperands(parsed, 0);
    const std::optional<std::vector<platform::VoiceInfo>> voices = platform::listVoices();
    // No list at all is a failure; an empty list is not, and writes nothing with status 0.
    if (!voices) throw CommandFailure{EXIT_FAILED, "the voices of espeak-ng cannot be loaded"};
    std::string lines;
    for (const platform::VoiceInfo& voice : *voices) lines += voice.name + "\t" + voice.language + "\t" + voice.gender + "\n";
    ConditionsEndCommand guard("standard output");
    platform::writeStream(streams.output, lines);
    return EXIT_OK;
}

// A data file named on the command line must open before the screen is taken: one
// that cannot be opened is reported here instead of making the trainer fall back to
// another. A file this check had to create goes again; the trainer creates it when
// it opens it. The default file takes the trainer's own way: its message, a retry,
// and the end of the run if it fails again.
void checkOpens(const std::string& dataFile) {
    // Must exist before the file is opened, as the condition is raised during that step. Its end
    // on return takes the receiver away again, so it no longer acts when the trainer runs. The
    // name is held in code page 437 and is converted for the message.
    ConditionsEndCommand guard(platform::toUtf8(dataFile));
    platform::HeldDataFile file = platform::holdDataFile(dataFile);
    platform::releaseDataFile(file);
}

// Whatever can fail on account of the command line, voices first and then the data file, is tried
// before the terminal is opened, so that its message appears on the ordinary screen.
int runTrainer(const std::string& dataFile, const platform::SpeechVoices& voices, const Streams& streams) {
    std::unique_ptr<platform::SpeechEngine> speech = openSpeech(voices);
    // Compares the text of the names, so the default file skips the check even when the user typed
    // its name.
    if (dataFile != data::DEFAULT_DATA_FILE) checkOpens(dataFile);
    std::string problem;
    std::unique_ptr<platform::TerminalHost> terminal = platform::TerminalHost::open(problem);
    if (!terminal) throw CommandFailure{EXIT_FAILED, problem};
    if (speech) terminal->startSpeech(std::move(speech));
    // The host is installed as a plain pointer while `terminal` keeps the ownership. It therefore
    // has to be taken out again before the terminal is destroyed.
    platform::installHost(terminal.get());
    const shell::RunEnd end = shell::startUp(dataFile);
    platform::installHost(nullptr);
    terminal.reset();  // the terminal is restored before anything is said on stderr
    if (!end.notice.empty()) complain(streams.error, end.notice);
    // Thrown instead of printed, so that run() writes it like any other failure. The notice goes
    // out first and does not change the status.
    if (!end.message.empty()) throw CommandFailure{end.status, end.message};
    return end.status;
}

// A command word counts only as the very first argument. "--help export" is read as a trainer line
// with the operand "export", which showHelp then refuses as unexpected.
int runCommandLine(const std::vector<std::string>& arguments, const Streams& streams) {
    if (!arguments.empty() && arguments[0] == "export") return runExport(arguments, streams);
    if (!arguments.empty() && arguments[0] == "import") return runImport(arguments, streams);
    if (!arguments.empty() && arguments[0] == "stats") return runStats(arguments, streams);
    if (!arguments.empty() && arguments[0] == "voices") return runVoices(arguments, streams);
    const ParsedLine parsed = parseArguments(arguments, 0, std::begin(TRAINER_OPTIONS), std::end(TRAINER_OPTIONS));
    // Help wins over --version when both are given, and both return before the data file name or
    // the voices are examined.
    if (parsed.has("help")) return showHelp(parsed, streams);
    if (parsed.has("version")) return showVersion(parsed, streams);
    limitOperands(parsed, 1);
    return runTrainer(dataFileOperand(parsed), requestedVoices(parsed), streams);
}

}  // namespace

int run(const std::vector<std::string>& arguments, const Streams& streams) {
    try {
        // By the time the handler below runs, unwinding has destroyed the guards of the failed
        // command, so complain() can set up its own for standard error.
        return runCommandLine(arguments, streams);
    } catch (const CommandFailure& failure) {
        // An empty message ends the command silently with its status alone.
        if (!failure.message.empty()) complain(streams.error, failure.message);
        return failure.status;
    }
}

}  // namespace cli
