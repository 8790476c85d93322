// The throughput chart's numbers as CSV: one line per results row of every charted entry.
#pragma once

#include "tools/chart/chartdata.h"

#include <string>
#include <vector>

// Header line and rows; fields holding a comma, a quote or a line end are quoted as RFC 4180
// has it. A rate the row does not imply (no time measured) is an empty field.
std::string ChartCsv(const std::vector<ChartEntry> &entries);
