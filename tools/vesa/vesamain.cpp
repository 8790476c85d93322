// vesa.exe: writes "whatvesa.txt" in the current directory describing the display in use.
#include "tools/vesa/displayreport.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

void WriteFact(FILE *report, const char *format, ...)
{
    char line[80];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    line[std::strcspn(line, "\r\n")] = 0;  // a fact read from the system may carry its own line end
    std::fprintf(report, "%s\n", line);
}

int main()
{
    FILE *report = CreateReportFile("whatvesa.txt");
    if (!report) {
        std::fprintf(stderr, "vesa.exe: cannot create whatvesa.txt: %s\n", std::strerror(errno));
        return 1;
    }
    WriteFact(report, "Display report (vesa.exe)");
    ReportDisplays(report);
    bool written = std::ferror(report) == 0;
    if (std::fclose(report) != 0 || !written) {
        std::fprintf(stderr, "vesa.exe: cannot write whatvesa.txt\n");
        return 1;
    }
    return 0;
}
