// pelrx-chart: reads entries of results logs and writes their throughput chart as SVG and
// the numbers behind it as CSV (and a PNG on request).
#include "tools/chart/chartcsv.h"
#include "tools/chart/chartdata.h"
#include "tools/chart/chartjson.h"
#include "tools/chart/svgchart.h"
#include "tools/chart/pngexport.h"

#include <getopt.h>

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

// A log that cannot be read or a file that cannot be written.
int Fail(const std::string &message)
{
    std::fprintf(stderr, "pelrx-chart: %s\n", message.c_str());
    return 1;
}

// A command line that asks for nothing this tool does: the usage follows the message.
int UsageError(const std::string &message)
{
    std::fprintf(stderr, "pelrx-chart: %s\n", message.c_str());
    std::fputs(ChartUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    enum { PngOption = 256, JsonOption, VersionOption };
    static const option options[] = {
        {"output", required_argument, nullptr, 'o'},      {"png", no_argument, nullptr, PngOption},
        {"json", no_argument, nullptr, JsonOption},       {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, VersionOption}, {nullptr, 0, nullptr, 0},
    };
    std::string prefix = "pelorix-chart";
    bool prefixGiven = false;
    bool png = false;
    bool json = false;
    opterr = 0;  // the messages below name the option as typed
    for (int option; (option = getopt_long(argc, argv, ":o:h", options, nullptr)) != -1;) {
        switch (option) {
        case 'o':
            if (optarg[0] == 0) return UsageError("-o needs a PREFIX for the output files");
            prefix = optarg;
            prefixGiven = true;
            break;
        case PngOption: png = true; break;
        case JsonOption: json = true; break;
        case 'h': std::fputs(ChartUsage, stdout); return 0;
        case VersionOption: std::puts("pelrx-chart (Pelorix) " PELORIX_VERSION); return 0;
        case ':': return UsageError("-o needs a PREFIX for the output files");
        default: return UsageError(std::string("unknown option ") + argv[optind - 1]);
        }
    }
    if (json && png) return UsageError("--json and --png do not go together");
    std::vector<LogRequest> requests;
    std::string message;
    for (int i = optind; i < argc; ++i) {
        requests.emplace_back();
        if (!ParseLogArgument(argv[i], requests.back(), message)) return UsageError(message);
    }
    if (requests.empty()) requests.push_back({"ROROdod.txt", {}});

    std::vector<ChartEntry> entries;
    for (const LogRequest &request : requests)
        if (!ReadChartEntries(request, entries, message)) return Fail(message);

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
