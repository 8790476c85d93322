// The POSIX display survey: DRM connectors and framebuffers as the kernel lists them in sysfs.
#include "tools/vesa/displayreport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The entries of a folder whose names begin with prefix, sorted; none when it is missing.
std::vector<std::string> EntriesOf(const std::string &folder, const std::string &prefix)
{
    std::vector<std::string> names;
    if (DIR *directory = opendir(folder.c_str())) {
        while (dirent *entry = readdir(directory)) {
            std::string name = entry->d_name;
            if (name.compare(0, prefix.size(), prefix) == 0 && name != "." && name != "..") names.push_back(name);
        }
        closedir(directory);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> LinesOf(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string FirstLineOf(const std::string &path)
{
    std::vector<std::string> lines = LinesOf(path);
    return lines.empty() ? std::string() : lines.front();
}

// Connectors have a status file ("connected", "disconnected"); the cards themselves do not.
int ReportDrmConnectors(FILE *report)
{
    const std::string root = "/sys/class/drm/";
    int found = 0;
    for (const std::string &name : EntriesOf(root, "card")) {
        std::string status = FirstLineOf(root + name + "/status");
        if (status.empty()) continue;
        ++found;
        std::string enabled = FirstLineOf(root + name + "/enabled");
        WriteFact(report, "Connector %s: %s%s%s", name.c_str(), status.c_str(), enabled.empty() ? "" : ", ",
                  enabled.c_str());
        std::vector<std::string> modes = LinesOf(root + name + "/modes");
        // The kernel repeats a size once per refresh rate; one line per size is enough.
        modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
        for (size_t i = 0; i < modes.size(); ++i)
            WriteFact(report, "  %s mode %s", i == 0 ? "preferred" : "offered", modes[i].c_str());
    }
    return found;
}

int ReportFramebuffers(FILE *report)
{
    const std::string root = "/sys/class/graphics/";
    int found = 0;
    for (const std::string &name : EntriesOf(root, "fb")) {
        const std::string folder = root + name + "/";
        std::string size = FirstLineOf(folder + "virtual_size");
        if (size.empty()) continue;
        ++found;
        std::replace(size.begin(), size.end(), ',', 'x');
        std::string driver = FirstLineOf(folder + "name");
        WriteFact(report, "Framebuffer %s (%s)", name.c_str(), driver.empty() ? "unnamed" : driver.c_str());
        WriteFact(report, "  current mode %s, %s bits per pixel", size.c_str(),
                  FirstLineOf(folder + "bits_per_pixel").c_str());
        for (const std::string &mode : LinesOf(folder + "modes"))
            WriteFact(report, "  offered mode %s", mode.c_str());
    }
    return found;
}

}  // namespace

// The report lands in whatever folder the benchmark runs in, a shared one perhaps: never through
// a link, never into a FIFO (opened without waiting for a reader) or anything but a file of its
// own, which is emptied only once it is known to be one.
FILE *CreateReportFile(const char *name)
{
    const int fd = open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat facts {};
    if (fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode) || ftruncate(fd, 0) != 0) {
        const int err = S_ISREG(facts.st_mode) ? errno : EINVAL;
        close(fd);
        errno = err;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fdopen(fd, "w");
}

void ReportDisplays(FILE *report)
{
    int connectors = ReportDrmConnectors(report);
    int framebuffers = ReportFramebuffers(report);
    if (const char *display = std::getenv("DISPLAY"))
        WriteFact(report, "X display %s is set; its modes are not read by this report", display);
    if (connectors == 0 && framebuffers == 0)
        WriteFact(report, "No display found: no DRM connector and no framebuffer in sysfs");
}
