// pelrx-chart: reads entries of results logs and writes their throughput chart as SVG and
// the numbers behind it as CSV (and a PNG on request).
#include "tools/chart/chartcsv.h"
#include "tools/chart/chartdata.h"
#include "tools/chart/chartjson.h"
#include "tools/chart/svgchart.h"
#include "tools/chart/pngexport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Made from doc/pelrx-chart.txt at build time, as the manual page is.
extern const char ChartUsage[];

namespace {

bool WriteText(const std::string &name, const std::string &text, std::string &message)
{
    std::FILE *file = std::fopen(name.c_str(), "wb");
    if (!file) {
        message = name + ": " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    int error = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) message = name + ": " + std::strerror(error);
    return written;
}

int Fail(const std::string &message)
{
    std::fprintf(stderr, "pelrx-chart: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string prefix = "pelorix-chart";
    bool prefixGiven = false;
    bool png = false;
    bool json = false;
    std::vector<LogRequest> requests;
    std::string message;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (!optionsEnd && (argument == "-h" || argument == "--help")) {
            std::fputs(ChartUsage, stdout);
            return 0;
        }
        if (!optionsEnd && argument == "-o") {
            if (i + 1 == argc || argv[i + 1][0] == 0) return Fail("-o needs a PREFIX for the output files");
            prefix = argv[++i];
            prefixGiven = true;
        } else if (!optionsEnd && argument == "--png") {
            png = true;
        } else if (!optionsEnd && argument == "--json") {
            json = true;
        } else if (!optionsEnd && argument == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && argument.size() > 1 && argument[0] == '-') {
            std::fputs(ChartUsage, stderr);
            return Fail("unknown option " + argument);
        } else {
            requests.emplace_back();
            if (!ParseLogArgument(argument, requests.back(), message)) return Fail(message);
        }
    }
    if (requests.empty()) requests.push_back({"ROROdod.txt", {}});

    std::vector<ChartEntry> entries;
    for (const LogRequest &request : requests)
        if (!ReadChartEntries(request, entries, message)) return Fail(message);

    if (json && png) return Fail("--json and --png do not go together");
    if (json) {
        // To standard output unless a file is named: pipelines read it from there.
        std::string text = ChartJson(entries);
        if (!prefixGiven) {
            if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
                return Fail(std::string("standard output: ") + std::strerror(errno));
            return 0;
        }
        if (!WriteText(prefix, text, message)) return Fail(message);
        std::printf("%s: %zu %s\n", prefix.c_str(), entries.size(), entries.size() == 1 ? "entry" : "entries");
        return 0;
    }

    const std::string svgFile = prefix + ".svg", csvFile = prefix + ".csv";
    if (!WriteText(svgFile, ChartSvg(entries), message) || !WriteText(csvFile, ChartCsv(entries), message))
        return Fail(message);
    std::printf("%s, %s: %zu %s\n", svgFile.c_str(), csvFile.c_str(), entries.size(),
                entries.size() == 1 ? "entry" : "entries");
    if (png) {
        const std::string pngFile = prefix + ".png";
        if (!ExportPng(svgFile, pngFile, message)) return Fail(message);
        std::printf("%s\n", pngFile.c_str());
    }
    return 0;
}
