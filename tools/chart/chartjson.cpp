// Log entries as JSON: texts as strings (null when the entry lacks them), the results rows
// as objects with the CSV's column names and the log's own decimals.
#include "tools/chart/chartjson.h"

#include <cstdio>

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

const char *const MemoryNames[7] = {"physical_mb",        "max_load_percent",        "min_free_physical_mb",
                                    "paging_file_mb",     "min_free_paging_file_mb", "virtual_mb",
                                    "min_free_virtual_mb"};

// The decimals of the results line's columns, so that each value reads as the log has it.
const int ColumnDecimals[8] = {1, 2, 2, 2, 1, 1, 2, 0};

std::string Memory(const long long figures[7])
{
    std::string out = "{";
    for (int k = 0; k < 7; ++k) {
        out += std::string(k ? ", " : "") + "\"" + MemoryNames[k] + "\": ";
        out += figures[k] < 0 ? "null" : std::to_string(figures[k]);
    }
    return out + "}";
}

std::string Row(const ChartRow &row)
{
    std::string out = "{";
    for (int v = 0; v < 8; ++v) {
        char number[64];
        std::snprintf(number, sizeof number, "%.*f", ColumnDecimals[v], row.values[v]);
        out += std::string(v ? ", " : "") + "\"" + ResultColumnNames[v] + "\": " + number;
    }
    return out + "}";
}

std::string Entry(const ChartEntry &entry)
{
    std::string out = "    {\n";
    out += "      \"file\": " + JsonString(entry.file) + ",\n";
    out += "      \"entry\": " + std::to_string(entry.number) + ",\n";
    out += "      \"date\": " + StringOrNull(entry.date) + ",\n";
    out += "      \"end\": " + StringOrNull(entry.endTime) + ",\n";
    out += std::string("      \"finished\": ") + (entry.finished ? "true" : "false") + ",\n";
    out += "      \"batch_commands\": " + StringOrNull(entry.batchCommands) + ",\n";
    out += "      \"os\": " + StringOrNull(entry.osLine) + ",\n";
    out += "      \"cpu\": " + StringOrNull(entry.cpuLine) + ",\n";
    out += "      \"screen\": " + StringOrNull(entry.screen) + ",\n";
    out += "      \"memory\": " + Memory(entry.memory) + ",\n";
    out += "      \"results\": [";
    for (size_t r = 0; r < entry.rows.size(); ++r)
        out += std::string(r ? ",\n" : "\n") + "        " + Row(entry.rows[r]);
    out += entry.rows.empty() ? "],\n" : "\n      ],\n";
    out += "      \"error\": " + StringOrNull(entry.error) + "\n";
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
