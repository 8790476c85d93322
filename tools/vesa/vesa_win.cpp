// The Windows display survey: the adapter, its current mode and the modes it offers.
#include "tools/vesa/displayreport.h"

#include <windows.h>

namespace {

void ReportMode(FILE *report, const char *what, const DEVMODEA &mode)
{
    WriteFact(report, "%s %lu x %lu x %lu bits, %lu Hz", what, (unsigned long)mode.dmPelsWidth,
              (unsigned long)mode.dmPelsHeight, (unsigned long)mode.dmBitsPerPel,
              (unsigned long)mode.dmDisplayFrequency);
}

}  // namespace

// Only administrators make links on Windows (unless a machine is set up otherwise), and a
// folder holds no FIFOs: the report is written as any file.
FILE *CreateReportFile(const char *name) { return std::fopen(name, "w"); }

void ReportDisplays(FILE *report)
{
    DISPLAY_DEVICEA device = {};
    device.cb = sizeof device;
    for (DWORD i = 0; EnumDisplayDevicesA(nullptr, i, &device, 0); ++i) {
        if (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE)
            WriteFact(report, "Display adapter %s", device.DeviceString);
        device.cb = sizeof device;
    }

    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
        WriteFact(report, "No display found: EnumDisplaySettingsA gives no current mode");
        return;
    }
    ReportMode(report, "Current mode", mode);
    for (DWORD i = 0;; ++i) {
        mode = DEVMODEA{};
        mode.dmSize = sizeof mode;
        if (!EnumDisplaySettingsA(nullptr, i, &mode)) break;
        ReportMode(report, "  offered mode", mode);
    }
}
