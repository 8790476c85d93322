// Log entries as JSON, for pipelines that gather results from many machines. The schema is
// described in the README: one object per entry with its texts, memory figures and rows.
#pragma once

#include "tools/chart/chartdata.h"

#include <string>
#include <vector>

std::string ChartJson(const std::vector<ChartEntry> &entries);
