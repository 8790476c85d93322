// Log entries as JSON: texts as strings (null when the entry lacks them), the results rows
// as objects with the CSV's column names and the log's own decimals.
#include "tools/chart/chartjson.h"

#include <cstdio>
#include <optional>

namespace {

// Length of the well-formed UTF-8 sequence at text (NUL-terminated), 0 when it is none:
// no overlong forms, no surrogates, nothing above U+10FFFF.
int Utf8Length(const unsigned char *text)
{
    unsigned char lead = text[0];
    int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
    for (int i = 1; i < length; ++i)
        if ((text[i] & 0xC0) != 0x80) return 0;
    unsigned char second = text[1];
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

// A log written on Windows holds texts in its ANSI code page: bytes that are no UTF-8 are
// taken as Latin-1, so that the output stays valid JSON.
std::string JsonString(const std::string &text)
{
    std::string out = "\"";
    const unsigned char *bytes = (const unsigned char *)text.c_str();
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = bytes[i];
        char escape[8];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else if (c < 0x80) {
            out += (char)c;
        } else if (int length = Utf8Length(bytes + i)) {
            out.append(text, i, length);
            i += length - 1;
        } else {
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        }
    }
    return out + '"';
}

std::string StringOrNull(const std::string &text) { return text.empty() ? "null" : JsonString(text); }

std::string NumberOrNull(const std::optional<long long> &figure) { return figure ? std::to_string(*figure) : "null"; }

const char *const MemoryNames[MemoryLineCount] = {
    "physical_mb", "max_load_percent",   "min_free_physical_mb", "paging_file_mb", "min_free_paging_file_mb",
    "virtual_mb",  "min_free_virtual_mb"};

std::string Memory(const LogEntry &log)
{
    std::string out = "{";
    for (int k = 0; k < MemoryLineCount; ++k)
        out += std::string(k ? ", " : "") + "\"" + MemoryNames[k] + "\": " + NumberOrNull(log.memory[k]);
    return out + "}";
}

// The page file the run asked for with PAGEFILE (0 for none) and the two memory lines that
// report the paging file.
std::string PageFile(const LogEntry &log)
{
    return "{\"requested_mb\": " + NumberOrNull(BatchValue(log.batchCommands, "PAGEFILE")) +
           ", \"total_mb\": " + NumberOrNull(log.memory[PagingFileLine]) +
           ", \"min_free_mb\": " + NumberOrNull(log.memory[FreePagingFileLine]) + "}";
}

// Each value with the decimals of its column, so that it reads as the log has it.
std::string Row(const LogRow &row)
{
    std::string out = "{";
    for (int column = 0; column < ResultColumnCount; ++column) {
        char number[400];
        std::snprintf(number, sizeof number, "%.*f", ResultColumns[column].decimals, row.values[column]);
        out += std::string(column ? ", " : "") + "\"" + ResultColumnNames[column] + "\": " + number;
    }
    return out + "}";
}

std::string Lines(const std::vector<std::string> &lines)
{
    std::string out = "[";
    for (size_t i = 0; i < lines.size(); ++i)
        out += std::string(i ? ",\n" : "\n") + "        " + JsonString(lines[i]);
    return out + (lines.empty() ? "]" : "\n      ]");
}

std::string Entry(const ChartEntry &entry)
{
    const LogEntry &log = entry.log;
    std::string out = "    {\n";
    out += "      \"file\": " + JsonString(entry.file) + ",\n";
    out += "      \"entry\": " + std::to_string(entry.number) + ",\n";
    out += "      \"version\": " + StringOrNull(log.version) + ",\n";
    out += "      \"date\": " + StringOrNull(log.date) + ",\n";
    out += "      \"start_time\": " + StringOrNull(IsoDateTime(log.date)) + ",\n";
    out += "      \"end\": " + StringOrNull(log.endTime) + ",\n";
    out += "      \"end_time\": " + StringOrNull(IsoDateTime(log.endTime)) + ",\n";
    out += std::string("      \"finished\": ") + (log.finished ? "true" : "false") + ",\n";
    out += "      \"batch_commands\": " + StringOrNull(log.batchCommands) + ",\n";
    out += "      \"os\": " + StringOrNull(log.os) + ",\n";
    out += "      \"cpu\": " + StringOrNull(log.cpu) + ",\n";
    out += "      \"screen\": " + StringOrNull(log.screen) + ",\n";
    out += std::string("      \"write_through\": ") +
           (log.writeThrough ? (*log.writeThrough ? "true" : "false") : "null") + ",\n";
    out += "      \"memory\": " + Memory(log) + ",\n";
    out += "      \"page_file\": " + PageFile(log) + ",\n";
    out += "      \"results\": [";
    for (size_t r = 0; r < log.rows.size(); ++r)
        out += std::string(r ? ",\n" : "\n") + "        " + Row(log.rows[r]);
    out += log.rows.empty() ? "],\n" : "\n      ],\n";
    out += "      \"error\": " + StringOrNull(log.error) + ",\n";
    out += "      \"display_report\": " + Lines(log.displayReport) + "\n";
    return out + "    }";
}

}  // namespace

std::string ChartJson(const std::vector<ChartEntry> &entries)
{
    std::string out = "{\n  \"entries\": [";
    for (size_t e = 0; e < entries.size(); ++e)
        out += std::string(e ? ",\n" : "\n") + Entry(entries[e]);
    out += entries.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}
