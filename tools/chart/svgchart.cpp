// The throughput chart as SVG: five panels in a grid of three columns, a legend below that
// names each entry by its log, number, date, OS and CPU lines.
#include "tools/chart/svgchart.h"

#include "tools/chart/charttext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ChartWidth = 1140;
constexpr int GridTop = 64;
constexpr int PanelWidth = 360;
constexpr int PanelHeight = 260;
constexpr int PanelGap = 10;
constexpr int GridColumns = 3;
constexpr int GridLeft = 15;
// The plot area inside a panel.
constexpr int PlotLeft = 58;
constexpr int PlotRight = 12;
constexpr int PlotTop = 30;
constexpr int PlotBottom = 42;
constexpr int LegendLineHeight = 15;

// Colours and marker shapes that stay apart on screen and on a grey print.
const char *const SeriesColours[] = {"#0b5cad", "#d1495b", "#2e933c", "#e08e0b",
                                     "#6a4c93", "#00838f", "#8d6e63", "#37474f"};
constexpr int SeriesColourCount = (int)(sizeof SeriesColours / sizeof SeriesColours[0]);
constexpr int MarkerShapeCount = 4;

struct Point {
    double mb;
    double rate;
};

std::vector<Point> PanelPoints(const ChartPanel &panel, const ChartEntry &entry)
{
    std::vector<Point> points;
    for (const LogRow &row : entry.log.rows) {
        double rate;
        if (PanelRate(panel, row, rate)) points.push_back({row.values[ImageMBColumn], rate});
    }
    std::sort(points.begin(), points.end(), [](const Point &a, const Point &b) { return a.mb < b.mb; });
    return points;
}

// Whole powers of two around every image size charted; the ladder doubles, so each
// size sits on or near a tick.
void SizeRange(const std::vector<ChartEntry> &entries, int &low, int &high)
{
    double smallest = 0, largest = 0;
    for (const ChartEntry &entry : entries)
        for (const LogRow &row : entry.log.rows) {
            double mb = row.values[ImageMBColumn];
            if (smallest == 0 || mb < smallest) smallest = mb;
            largest = std::max(largest, mb);
        }
    if (smallest == 0) {
        low = -1, high = 9;
        return;
    }
    low = (int)std::floor(std::log2(smallest));
    high = (int)std::ceil(std::log2(largest));
    if (high == low) --low, ++high;
}

// A step of 1, 2 or 5 times a power of ten that splits max into about five parts.
double NiceStep(double max)
{
    double raw = max / 5;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    double fraction = raw / power;
    double factor = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return factor * power;
}

std::string SizeLabel(int exponent)
{
    return exponent < 0 ? FormatText("%g", std::ldexp(1.0, exponent)) : FormatText("%.0f", std::ldexp(1.0, exponent));
}

std::string EntryLabel(const ChartEntry &entry)
{
    return entry.file + " #" + std::to_string(entry.number) + "  " + entry.log.date +
           (entry.memoryLegend.empty() ? "" : "  " + entry.memoryLegend);
}

std::string Marker(int series, double x, double y, const std::string &tip)
{
    const char *element = "polygon";
    std::string shape;
    switch (series % MarkerShapeCount) {
    case 0:
        element = "circle";
        shape = FormatText("cx=\"%.1f\" cy=\"%.1f\" r=\"3.5\"", x, y);
        break;
    case 1:
        element = "rect";
        shape = FormatText("x=\"%.1f\" y=\"%.1f\" width=\"7\" height=\"7\"", x - 3.5, y - 3.5);
        break;
    case 2:
        shape = FormatText("points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f\"", x, y - 4.5, x + 4, y + 3, x - 4, y + 3);
        break;
    default:
        shape = FormatText("points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\"", x, y - 4.5, x + 4.5, y, x, y + 4.5,
                           x - 4.5, y);
        break;
    }
    std::string svg = FormatText("<%s class=\"marker\" %s fill=\"%s\"", element, shape.c_str(),
                                 SeriesColours[series % SeriesColourCount]);
    if (tip.empty()) return svg + "/>\n";
    return svg + "><title>" + XmlText(tip) + "</title></" + element + ">\n";
}

std::string Panel(const ChartPanel &panel, int index, const std::vector<ChartEntry> &entries, int low, int high)
{
    int left = GridLeft + (index % GridColumns) * (PanelWidth + PanelGap);
    int top = GridTop + (index / GridColumns) * (PanelHeight + PanelGap);
    double plotX = left + PlotLeft, plotY = top + PlotTop;
    double plotW = PanelWidth - PlotLeft - PlotRight, plotH = PanelHeight - PlotTop - PlotBottom;

    std::vector<std::vector<Point>> series;
    double maxRate = 0;
    for (const ChartEntry &entry : entries) {
        series.push_back(PanelPoints(panel, entry));
        for (const Point &p : series.back())
            maxRate = std::max(maxRate, p.rate);
    }
    double step = maxRate > 0 ? NiceStep(maxRate) : 1;
    double topRate = maxRate > 0 ? std::ceil(maxRate / step) * step : 5;
    auto xAt = [&](double mb) { return plotX + (std::log2(mb) - low) / (high - low) * plotW; };
    auto yAt = [&](double rate) { return plotY + plotH - rate / topRate * plotH; };

    std::string svg = FormatText(
        "<g class=\"panel\">\n<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#ffffff\" "
        "stroke=\"#c8c8c8\"/>\n",
        left, top, PanelWidth, PanelHeight);
    svg += FormatText("<text x=\"%d\" y=\"%d\" font-size=\"14\" font-weight=\"bold\">%s</text>\n", left + 10, top + 19,
                      XmlText(panel.title).c_str());
    svg += FormatText("<text x=\"%d\" y=\"%d\" font-size=\"11\" text-anchor=\"end\" fill=\"#555555\">MB/s</text>\n",
                      left + PanelWidth - PlotRight, top + 19);
    // Grid lines and tick labels.
    int ticks = (int)std::lround(topRate / step);
    for (int t = 0; t <= ticks; ++t) {
        double rate = t * step;
        double y = yAt(rate);
        svg += FormatText("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#e4e4e4\"/>\n", plotX, y,
                          plotX + plotW, y);
        svg += FormatText("<text x=\"%.1f\" y=\"%.1f\" font-size=\"10\" text-anchor=\"end\">%g</text>\n", plotX - 5,
                          y + 3.5, rate);
    }
    int labelEvery = high - low > 11 ? 2 : 1;
    for (int e = low; e <= high; ++e) {
        double x = plotX + (double)(e - low) / (high - low) * plotW;
        svg += FormatText("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#e4e4e4\"/>\n", x, plotY, x,
                          plotY + plotH);
        if ((e - low) % labelEvery == 0)
            svg += FormatText("<text x=\"%.1f\" y=\"%.1f\" font-size=\"10\" text-anchor=\"middle\">%s</text>\n", x,
                              plotY + plotH + 14, SizeLabel(e).c_str());
    }
    svg += FormatText(
        "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" text-anchor=\"middle\" fill=\"#555555\">image MB "
        "(log scale)</text>\n",
        plotX + plotW / 2, plotY + plotH + 31);
    svg += FormatText("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" stroke=\"#888888\"/>\n",
                      plotX, plotY, plotW, plotH);
    if (maxRate == 0)
        svg += FormatText(
            "<text x=\"%.1f\" y=\"%.1f\" font-size=\"12\" text-anchor=\"middle\" fill=\"#888888\">no "
            "measured times</text>\n",
            plotX + plotW / 2, plotY + plotH / 2);

    for (size_t s = 0; s < series.size(); ++s) {
        if (series[s].empty()) continue;
        const char *colour = SeriesColours[s % SeriesColourCount];
        std::string points;
        for (const Point &p : series[s])
            points += FormatText("%s%.1f,%.1f", points.empty() ? "" : " ", xAt(p.mb), yAt(p.rate));
        svg += FormatText("<polyline class=\"series\" points=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\"/>\n",
                          points.c_str(), colour);
        for (const Point &p : series[s])
            svg += Marker((int)s, xAt(p.mb), yAt(p.rate),
                          EntryLabel(entries[s]) + ": " + FormatText("%g MB, %.1f MB/s", p.mb, p.rate));
    }
    return svg + "</g>\n";
}

// How to read the chart, in the grid's free cell.
std::string ReadingNote(int cell)
{
    static const char *const lines[] = {
        "How to read it",
        "Each line is one log entry, named in the legend.",
        "Timed columns are shown as image MB / seconds.",
        "The log keeps times to 0.01 s: small sizes read",
        "coarse, and a time of 0.00 gives no point.",
        "Where a line falls as the images grow, they no",
        "longer fit in memory and the system pages.",
    };
    int left = GridLeft + (cell % GridColumns) * (PanelWidth + PanelGap) + 10;
    int top = GridTop + (cell / GridColumns) * (PanelHeight + PanelGap) + 19;
    std::string svg = "<g class=\"note\" font-size=\"12\" fill=\"#444444\">\n";
    for (int i = 0; i < (int)(sizeof lines / sizeof lines[0]); ++i)
        svg += FormatText("<text x=\"%d\" y=\"%d\"%s>%s</text>\n", left, top + i * 18,
                          i == 0 ? " font-size=\"14\" font-weight=\"bold\"" : "", lines[i]);
    return svg + "</g>\n";
}

int LegendLines(const ChartEntry &entry)
{
    const LogEntry &log = entry.log;
    return 3 + (!log.error.empty() || !log.finished || log.rows.empty() ? 1 : 0);
}

std::string Legend(const std::vector<ChartEntry> &entries, int top)
{
    std::string svg = "<g class=\"legend\">\n";
    int y = top;
    for (size_t s = 0; s < entries.size(); ++s) {
        const ChartEntry &entry = entries[s];
        const LogEntry &log = entry.log;
        const char *colour = SeriesColours[s % SeriesColourCount];
        svg += FormatText("<line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"%s\" stroke-width=\"2\"/>\n",
                          GridLeft + 4, y - 4, GridLeft + 40, y - 4, colour);
        svg += Marker((int)s, GridLeft + 22, y - 4, "");
        int x = GridLeft + 52;
        svg += FormatText("<text x=\"%d\" y=\"%d\" font-size=\"12\" font-weight=\"bold\">%s</text>\n", x, y,
                          XmlText(EntryLabel(entry)).c_str());
        svg += FormatText("<text x=\"%d\" y=\"%d\" font-size=\"11\">%s</text>\n", x, y + LegendLineHeight,
                          XmlText(log.os).c_str());
        svg += FormatText("<text x=\"%d\" y=\"%d\" font-size=\"11\">%s</text>\n", x, y + 2 * LegendLineHeight,
                          XmlText(log.cpu).c_str());
        if (!log.error.empty())
            svg += FormatText("<text x=\"%d\" y=\"%d\" font-size=\"11\" fill=\"#b00020\">ended in error: %s</text>\n",
                              x, y + 3 * LegendLineHeight, XmlText(log.error).c_str());
        else if (!log.finished)
            svg += FormatText(
                "<text x=\"%d\" y=\"%d\" font-size=\"11\" fill=\"#b00020\">cut off: the entry has no "
                "end-of-run block</text>\n",
                x, y + 3 * LegendLineHeight);
        else if (log.rows.empty())
            svg += FormatText("<text x=\"%d\" y=\"%d\" font-size=\"11\" fill=\"#b00020\">no results lines</text>\n", x,
                              y + 3 * LegendLineHeight);
        y += LegendLines(entry) * LegendLineHeight + 10;
    }
    return svg + "</g>\n";
}

// Length of the UTF-8 sequence that starts text, 0 when it is not a valid one.
int Utf8Length(const unsigned char *text, size_t available)
{
    int length = text[0] < 0xC2 ? 0 : text[0] < 0xE0 ? 2 : text[0] < 0xF0 ? 3 : text[0] < 0xF5 ? 4 : 0;
    if (length == 0 || (size_t)length > available) return 0;
    for (int i = 1; i < length; ++i)
        if ((text[i] & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((text[0] == 0xE0 && text[1] < 0xA0) || (text[0] == 0xED && text[1] >= 0xA0) ||
        (text[0] == 0xF0 && text[1] < 0x90) || (text[0] == 0xF4 && text[1] >= 0x90))
        return 0;
    return length;
}

}  // namespace

std::string XmlText(const std::string &text)
{
    std::string safe;
    const unsigned char *bytes = (const unsigned char *)text.data();
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = bytes[i];
        switch (c) {
        case '&': safe += "&amp;"; continue;
        case '<': safe += "&lt;"; continue;
        case '>': safe += "&gt;"; continue;
        case '"': safe += "&quot;"; continue;
        case '\'': safe += "&apos;"; continue;
        default: break;
        }
        if (c < 0x80) {
            safe += (c < 0x20 && c != '\t') || c == 0x7F ? '?' : (char)c;
            continue;
        }
        int length = Utf8Length(bytes + i, text.size() - i);
        if (length == 0) {
            safe += '?';
            continue;
        }
        safe.append(text, i, length);
        i += length - 1;
    }
    return safe;
}

std::string ChartSvg(const std::vector<ChartEntry> &entries)
{
    int low, high;
    SizeRange(entries, low, high);
    int gridRows = (ChartPanelCount + GridColumns - 1) / GridColumns;
    int legendTop = GridTop + gridRows * (PanelHeight + PanelGap) + 20;
    int legendHeight = 0;
    for (const ChartEntry &entry : entries)
        legendHeight += LegendLines(entry) * LegendLineHeight + 10;
    int height = legendTop + legendHeight + 10;

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += FormatText(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
        "font-family=\"sans-serif\">\n",
        ChartWidth, height, ChartWidth, height);
    svg += "<title>Pelorix throughput by image size</title>\n";
    svg += FormatText("<rect width=\"%d\" height=\"%d\" fill=\"#f7f7f7\"/>\n", ChartWidth, height);
    svg += FormatText(
        "<text x=\"%d\" y=\"28\" font-size=\"18\" font-weight=\"bold\">Pelorix throughput by image "
        "size</text>\n",
        GridLeft);
    svg += FormatText(
        "<text x=\"%d\" y=\"48\" font-size=\"12\" fill=\"#444444\">MB per second that each time implies "
        "(image MB / seconds; scroll as logged), higher is faster</text>\n",
        GridLeft);
    for (int p = 0; p < ChartPanelCount; ++p)
        svg += Panel(ChartPanels[p], p, entries, low, high);
    if (ChartPanelCount % GridColumns != 0) svg += ReadingNote(ChartPanelCount);
    svg += Legend(entries, legendTop);
    return svg + "</svg>\n";
}
