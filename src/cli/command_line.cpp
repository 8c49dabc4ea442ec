// Parsing the command line and running its command. Options may stand anywhere
// after the command word, as --name, --name=value or --name value; "--" ends them.
#include "cli/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "cli/vocable_export.h"
#include "cli/vocable_import.h"
#include "data/vocable_record.h"
#include "platform/code_page.h"
#include "platform/command_io.h"
#include "platform/console.h"
#include "platform/sound/speech_synthesis.h"
#include "platform/terminal/terminal_host.h"
#include "shell/shell.h"

namespace cli {

namespace {

constexpr const char* VERSION = "1.0";

constexpr const char* USAGE =
    "Usage: lingotraxer [--speak VOICE1,VOICE2] [FILE.DAT]\n"
    "       lingotraxer export [--format tsv|csv] [--status] [FILE.DAT]\n"
    "       lingotraxer import [--format tsv|csv] [--into FILE.DAT] [--skip-duplicates] INPUT\n"
    "       lingotraxer voices\n"
    "       lingotraxer --help | --version\n";

constexpr const char* HELP_DETAILS =
    "\n"
    "Without a command the vocabulary trainer starts on the data file FILE.DAT, or on\n"
    "VOCABLE.DAT in the current directory. Data file names follow the trainer's own\n"
    "rules: a name of up to 8 characters ending in .DAT, with an optional drive\n"
    "letter A: to H: and directories; case does not matter.\n"
    "\n"
    "  export             write the vocables of the data file (default VOCABLE.DAT)\n"
    "                     to standard output as UTF-8 text, one line per vocable\n"
    "  import             append the vocables of the UTF-8 text INPUT (\"-\" for\n"
    "                     standard input) to the data file; when any line is faulty,\n"
    "                     every faulty line is reported and nothing is written\n"
    "  voices             list the voices --speak takes, one a line: the name, a\n"
    "                     tab, the language, a tab, the gender\n"
    "  --speak V1,V2      speak the vocables in a test run and in Show and modify:\n"
    "                     language 1 in voice V1, language 2 in voice V2 (\"-\" for\n"
    "                     a language not spoken); LINGOTRAXER_SPEAK=V1,V2 does the\n"
    "                     same, the option winning\n"
    "  --format tsv|csv   tab-separated text with Anki's header lines (the default),\n"
    "                     or comma-separated values quoted as RFC 4180 quotes them\n"
    "  --status           export the status level as a fifth column\n"
    "  --into FILE.DAT    the data file to import into (default VOCABLE.DAT)\n"
    "  --skip-duplicates  leave out lines whose vocable 1 and vocable 2 equal those\n"
    "                     of one vocable already in the data file\n"
    "  -h, --help         show this help\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 done, 1 failed, 2 wrong command line.\n";

// An option a command takes.
struct OptionSpec {
    const char* name;
    bool takesValue;
};

constexpr OptionSpec TRAINER_OPTIONS[] = {{"help", false}, {"version", false}, {"speak", true}};
constexpr OptionSpec EXPORT_OPTIONS[] = {{"help", false}, {"format", true}, {"status", false}};
constexpr OptionSpec VOICES_OPTIONS[] = {{"help", false}};
constexpr OptionSpec IMPORT_OPTIONS[] = {
    {"help", false}, {"format", true}, {"into", true}, {"skip-duplicates", false}};

// The options given (by name, with their values) and the operands.
struct ParsedLine {
    std::map<std::string, std::string> options;
    std::vector<std::string> operands;
    bool has(const std::string& name) const { return options.count(name) != 0; }
};

[[noreturn]] void usageError(const std::string& message) {
    throw CommandFailure{EXIT_USAGE, message + "\nTry 'lingotraxer --help' for more information."};
}

const OptionSpec* findOption(const std::string& name, const OptionSpec* first, const OptionSpec* last) {
    const OptionSpec* found = std::find_if(first, last, [&name](const OptionSpec& spec) { return name == spec.name; });
    return found == last ? nullptr : found;
}

// One "--name[=value]" argument; the value may be the next argument.
void parseLongOption(const std::vector<std::string>& arguments, std::size_t& i, ParsedLine& parsed,
                     const OptionSpec* first, const OptionSpec* last) {
    const std::string& argument = arguments[i];
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const OptionSpec* spec = findOption(name, first, last);
    if (spec == nullptr) usageError("unknown option '--" + name + "'");
    if (!spec->takesValue) {
        if (equals != std::string::npos) usageError("option '--" + name + "' takes no value");
        parsed.options[name] = "";
    } else if (equals != std::string::npos) {
        parsed.options[name] = argument.substr(equals + 1);
    } else {
        if (i + 1 >= arguments.size()) usageError("option '--" + name + "' needs a value");
        parsed.options[name] = arguments[++i];
    }
}

ParsedLine parseArguments(const std::vector<std::string>& arguments, std::size_t from, const OptionSpec* first,
                          const OptionSpec* last) {
    ParsedLine parsed;
    for (std::size_t i = from; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            parsed.operands.insert(parsed.operands.end(), arguments.begin() + static_cast<long>(i) + 1,
                                   arguments.end());
            break;
        }
        if (argument.starts_with("--")) {
            parseLongOption(arguments, i, parsed, first, last);
        } else if (argument == "-h") {
            parsed.options["help"] = "";
        } else if (argument.size() > 1 && argument[0] == '-') {
            usageError("unknown option '" + argument + "'");
        } else {
            parsed.operands.push_back(argument);
        }
    }
    return parsed;
}

Format formatOption(const ParsedLine& parsed) {
    if (!parsed.has("format")) return Format::TSV;
    const std::string& value = parsed.options.at("format");
    if (value == "tsv") return Format::TSV;
    if (value == "csv") return Format::CSV;
    usageError("unknown format '" + value + "' (tsv or csv)");
}

void limitOperands(const ParsedLine& parsed, std::size_t most) {
    if (parsed.operands.size() > most) usageError("unexpected argument '" + parsed.operands[most] + "'");
}

std::string dataFileOperand(const ParsedLine& parsed) {
    return parsed.operands.empty() ? std::string(data::DEFAULT_DATA_FILE) : dataFileArgument(parsed.operands[0]);
}

int showHelp(const Streams& streams) {
    ConditionsEndCommand guard("standard output");
    platform::writeStream(streams.output, std::string(USAGE) + HELP_DETAILS);
    return EXIT_OK;
}

int showVersion(const Streams& streams) {
    ConditionsEndCommand guard("standard output");
    platform::writeStream(streams.output, std::string(PROGRAM) + " " + VERSION + "\n");
    return EXIT_OK;
}

int runExport(const std::vector<std::string>& arguments, const Streams& streams) {
    const ParsedLine parsed = parseArguments(arguments, 1, std::begin(EXPORT_OPTIONS), std::end(EXPORT_OPTIONS));
    if (parsed.has("help")) return showHelp(streams);
    limitOperands(parsed, 1);
    ExportRequest request;
    request.format = formatOption(parsed);
    request.withStatus = parsed.has("status");
    request.dataFile = dataFileOperand(parsed);
    return exportVocables(request, streams);
}

int runImport(const std::vector<std::string>& arguments, const Streams& streams) {
    const ParsedLine parsed = parseArguments(arguments, 1, std::begin(IMPORT_OPTIONS), std::end(IMPORT_OPTIONS));
    if (parsed.has("help")) return showHelp(streams);
    if (parsed.operands.empty()) usageError("import needs the INPUT to read (\"-\" for standard input)");
    limitOperands(parsed, 1);
    ImportRequest request;
    request.format = formatOption(parsed);
    request.skipDuplicates = parsed.has("skip-duplicates");
    request.input = parsed.operands[0];
    request.dataFile = parsed.has("into") ? dataFileArgument(parsed.options.at("into")) : data::DEFAULT_DATA_FILE;
    return importVocables(request, streams);
}

// A voice name as a message quotes it: control characters shown as \xNN.
std::string quotedName(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code != 127) {
            shown += c;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
        shown += escaped;
    }
    return "\"" + shown + "\"";
}

// The voices of "VOICE1,VOICE2" from `source` (the option or the variable), "-"
// standing for a language not spoken.
platform::SpeechVoices speechVoices(const std::string& setting, const std::string& source) {
    const std::size_t comma = setting.find(',');
    const std::string first = setting.substr(0, comma);
    const std::string second = comma == std::string::npos ? "" : setting.substr(comma + 1);
    if (comma == std::string::npos || first.empty() || second.empty() || second.find(',') != std::string::npos)
        usageError(source + " needs two voices as VOICE1,VOICE2 (\"-\" for a language not spoken), not " +
                   quotedName(setting));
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
    if (!engine) throw CommandFailure{EXIT_USAGE, "no voice " + quotedName(missing) + " (see lingotraxer voices)"};
    return engine;
}

int runVoices(const std::vector<std::string>& arguments, const Streams& streams) {
    const ParsedLine parsed = parseArguments(arguments, 1, std::begin(VOICES_OPTIONS), std::end(VOICES_OPTIONS));
    if (parsed.has("help")) return showHelp(streams);
    limitOperands(parsed, 0);
    const std::optional<std::vector<platform::VoiceInfo>> voices = platform::listVoices();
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
    ConditionsEndCommand guard(platform::toUtf8(dataFile));
    platform::HeldDataFile file = platform::holdDataFile(dataFile);
    platform::releaseDataFile(file);
}

int runTrainer(const std::string& dataFile, const platform::SpeechVoices& voices) {
    std::unique_ptr<platform::SpeechEngine> speech = openSpeech(voices);
    if (dataFile != data::DEFAULT_DATA_FILE) checkOpens(dataFile);
    std::string problem;
    std::unique_ptr<platform::TerminalHost> terminal = platform::TerminalHost::open(problem);
    if (!terminal) throw CommandFailure{EXIT_FAILED, problem};
    if (speech) terminal->startSpeech(std::move(speech));
    platform::installHost(terminal.get());
    const shell::RunEnd end = shell::startUp(dataFile);
    platform::installHost(nullptr);
    terminal.reset();  // the terminal is restored before anything is said on stderr
    if (!end.message.empty()) throw CommandFailure{end.status, end.message};
    return end.status;
}

int runCommandLine(const std::vector<std::string>& arguments, const Streams& streams) {
    if (!arguments.empty() && arguments[0] == "export") return runExport(arguments, streams);
    if (!arguments.empty() && arguments[0] == "import") return runImport(arguments, streams);
    if (!arguments.empty() && arguments[0] == "voices") return runVoices(arguments, streams);
    const ParsedLine parsed = parseArguments(arguments, 0, std::begin(TRAINER_OPTIONS), std::end(TRAINER_OPTIONS));
    if (parsed.has("help")) return showHelp(streams);
    if (parsed.has("version")) return showVersion(streams);
    limitOperands(parsed, 1);
    return runTrainer(dataFileOperand(parsed), requestedVoices(parsed));
}

}  // namespace

int run(const std::vector<std::string>& arguments, const Streams& streams) {
    try {
        return runCommandLine(arguments, streams);
    } catch (const CommandFailure& failure) {
        if (!failure.message.empty()) complain(streams.error, failure.message);
        return failure.status;
    }
}

}  // namespace cli
