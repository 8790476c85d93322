// pelrx-chart: reads entries of results logs and writes their throughput chart as SVG and
// the numbers behind it as CSV (and a PNG on request).
#include "results/chartcsv.h"
#include "results/chartdata.h"
#include "results/svgchart.h"
#include "tools/chart/pngexport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char Usage[] =
    "Usage: pelrx-chart [-o PREFIX] [--png] [LOG[:N[,M...]]]...\n"
    "Charts the MB per second of Pelorix log entries against the image size: one panel per\n"
    "measured column (enlarge and display, save, load and display, scroll, rotate), one line\n"
    "per entry, so that machines or runs with and without a memory limit compare at a glance.\n"
    "\n"
    "  LOG         a results log; default ROROdod.txt in the current directory\n"
    "  LOG:N,M     only entries N, M ... of LOG, counted from 1; N-M is a range.\n"
    "              Without a list every entry of LOG is charted.\n"
    "  -o PREFIX   write PREFIX.svg and PREFIX.csv (default pelorix-chart)\n"
    "  --png       also write PREFIX.png with rsvg-convert or ImageMagick's convert\n"
    "  -h, --help  show this text\n"
    "\n"
    "Timed columns are charted as image MB / seconds; a time logged as 0.00 gives no point.\n";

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
    if (!written)
        message = name + ": " + std::strerror(error);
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
    bool png = false;
    std::vector<LogRequest> requests;
    std::string message;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (!optionsEnd && (argument == "-h" || argument == "--help")) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (!optionsEnd && argument == "-o") {
            if (i + 1 == argc || argv[i + 1][0] == 0)
                return Fail("-o needs a PREFIX for the output files");
            prefix = argv[++i];
        } else if (!optionsEnd && argument == "--png") {
            png = true;
        } else if (!optionsEnd && argument == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && argument.size() > 1 && argument[0] == '-') {
            std::fputs(Usage, stderr);
            return Fail("unknown option " + argument);
        } else {
            requests.emplace_back();
            if (!ParseLogArgument(argument, requests.back(), message))
                return Fail(message);
        }
    }
    if (requests.empty())
        requests.push_back({"ROROdod.txt", {}});

    std::vector<ChartEntry> entries;
    for (const LogRequest &request : requests)
        if (!ReadChartEntries(request, entries, message))
            return Fail(message);

    const std::string svgFile = prefix + ".svg", csvFile = prefix + ".csv";
    if (!WriteText(svgFile, ChartSvg(entries), message) || !WriteText(csvFile, ChartCsv(entries), message))
        return Fail(message);
    std::printf("%s, %s: %zu %s\n", svgFile.c_str(), csvFile.c_str(), entries.size(),
                entries.size() == 1 ? "entry" : "entries");
    if (png) {
        const std::string pngFile = prefix + ".png";
        if (!ExportPng(svgFile, pngFile, message))
            return Fail(message);
        std::printf("%s\n", pngFile.c_str());
    }
    return 0;
}
