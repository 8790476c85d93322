// Turns the chart's SVG into a PNG with a converter found on the PATH.
#pragma once

#include <string>

// Tries rsvg-convert, then ImageMagick's convert. False with a message when neither is
// present or the converter fails.
bool ExportPng(const std::string &svgFile, const std::string &pngFile, std::string &message);
