// Export: every counted record of the data file becomes one line of trimmed fields.
#include "cli/vocable_export.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/progress_line.h"
#include "cli/text_table.h"
#include "data/vocable_record.h"
#include "platform/code_page.h"
#include "platform/command_io.h"

namespace cli {

namespace {

constexpr const char* TSV_HEADER = "#separator:tab\n#html:false\n#columns:Vocable 1\tAffix 1\tVocable 2\tAffix 2";

// A field as UTF-8 without the blanks around it (a stored 0 shows as a blank too).
std::string exportedField(const std::array<char, data::FIELD_WIDTH>& field) {
    return data::trimBlanks(platform::toUtf8(data::trimmedField(field)));
}

std::vector<std::string> exportedFields(const data::VocableRecord& vocable, bool withStatus) {
    std::vector<std::string> fields = {exportedField(vocable.vocable1), exportedField(vocable.affix1),
                                       exportedField(vocable.vocable2), exportedField(vocable.affix2)};
    if (withStatus) fields.push_back(std::to_string(vocable.status));
    return fields;
}

std::string headerLines(const ExportRequest& request) {
    if (request.format == Format::CSV) return "";
    return std::string(TSV_HEADER) + (request.withStatus ? "\tStatus\n" : "\n");
}

}  // namespace

int exportVocables(const ExportRequest& request, const Streams& streams) {
    std::string bytes;
    {
        ConditionsEndCommand guard(platform::toUtf8(request.dataFile));
        bytes = platform::readDataFile(request.dataFile);
    }
    const long stored = static_cast<long>(bytes.size()) / data::RECORD_SIZE;
    const long count = std::min(stored, data::MAX_RECORDS);
    const char separator = request.format == Format::CSV ? ',' : '\t';
    const std::string_view lineEnd = request.format == Format::CSV ? "\r\n" : "\n";
    std::string text = headerLines(request);
    text.reserve(text.size() + static_cast<std::size_t>(count) * 64);
    ProgressLine progress = startProgress(streams.error, "exporting", count);
    for (long k = 0; k < count; ++k) {
        const auto* at = reinterpret_cast<const std::uint8_t*>(bytes.data()) + k * data::RECORD_SIZE;
        appendTextLine(text, exportedFields(data::VocableRecord::fromBytes(at), request.withStatus), separator,
                       lineEnd);
        showProgress(progress, k + 1);
    }
    {
        ConditionsEndCommand guard("standard output");
        platform::writeStream(streams.output, text);
    }
    endProgress(progress, count);
    if (stored > count)
        complain(streams.error, platform::toUtf8(request.dataFile) + ": the vocables after number " +
                                    std::to_string(data::MAX_RECORDS) + " were not exported");
    return EXIT_OK;
}

}  // namespace cli
