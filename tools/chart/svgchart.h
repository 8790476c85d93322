// The throughput chart as a self-contained SVG document: one panel per measured column of
// the log, MB per second against the image size on a logarithmic axis, one line per entry.
#pragma once

#include "tools/chart/chartdata.h"

#include <string>
#include <vector>

std::string ChartSvg(const std::vector<ChartEntry> &entries);

// Text made safe for XML character data and quoted attributes: the markup characters
// escaped, control characters and bytes that are not UTF-8 replaced by '?'.
std::string XmlText(const std::string &text);
