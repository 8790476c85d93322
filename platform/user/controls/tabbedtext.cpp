// Expanding the TAB characters of a list box item to its tab stops.
#include "platform/user/controls/controls.h"

namespace layer::controls {

namespace {

constexpr int kDefaultTabStop = 32;  // dialog units, when a list box was given no stops

// Dialog units across to pixels: four units make one average character width, rounded to
// the nearest pixel.
int PixelsFromDialogUnits(int units, int baseUnitX) { return (units * baseUnitX + 2) / 4; }

// The first stop strictly right of x, in pixels.
int NextStop(int x, const std::vector<int> &stops, int baseUnitX)
{
    for (int stop : stops) {
        int px = PixelsFromDialogUnits(stop, baseUnitX);
        if (px > x) return px;
    }
    // Past the explicit stops (or with one or none given) the stops repeat at an even
    // interval: the last step between the stops, the single stop, or the default.
    int last = stops.empty() ? 0 : stops.back();
    int interval = kDefaultTabStop;
    if (stops.size() == 1)
        interval = stops[0];
    else if (stops.size() > 1)
        interval = stops.back() - stops[stops.size() - 2];
    if (interval <= 0) interval = kDefaultTabStop;
    int lastPx = PixelsFromDialogUnits(last, baseUnitX);
    int intervalPx = PixelsFromDialogUnits(interval, baseUnitX);
    if (intervalPx <= 0) intervalPx = 1;
    return lastPx + ((x - lastPx) / intervalPx + 1) * intervalPx;
}

}  // namespace

std::vector<TextColumn> LayOutTabbedText(std::string_view text, const std::vector<int> &tabStops, int baseUnitX,
                                         const TextWidth &textWidth)
{
    std::vector<TextColumn> columns;
    int x = 0;
    size_t start = 0;
    for (;;) {
        size_t tab = text.find('\t', start);
        std::string_view piece = text.substr(start, tab == std::string_view::npos ? tab : tab - start);
        if (!piece.empty()) columns.push_back({x, std::string(piece)});
        x += textWidth(piece);
        if (tab == std::string_view::npos) break;
        x = NextStop(x, tabStops, baseUnitX);
        start = tab + 1;
    }
    return columns;
}

}  // namespace layer::controls
