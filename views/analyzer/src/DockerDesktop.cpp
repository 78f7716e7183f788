#include "DockerDesktop.h"

// Before Qt: GIO's headers use "signals" as a name, which Qt defines as a keyword.
#include <gio/gdesktopappinfo.h>

#include <QLoggingCategory>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/views/analyzer/AnalyzerInspectorModel.h>
#include <sstream>
#include <vector>

Q_LOGGING_CATEGORY(dockerDesktopLog, "sorvane.analyzer.docker")

namespace sorvane::DockerDesktop {
namespace {

constexpr const char* entryName = "docker-desktop.desktop";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::vector<std::string> dataDirs() {
    std::string listed = environment("XDG_DATA_DIRS");
    if (listed.empty()) {
        listed = "/usr/local/share/:/usr/share/";
    }
    std::vector<std::string> folders;
    std::istringstream stream{listed};
    for (std::string folder; std::getline(stream, folder, ':');) {
        folders.push_back(folder);
    }
    return folders;
}

std::string dataHome() {
    const std::string set = environment("XDG_DATA_HOME");
    return !set.empty() && set.front() == '/' ? set : realHomeDirectoryURL() + "/.local/share";
}

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

} // namespace

std::optional<std::string> find() {
    return AnalyzerInspectorModel::firstExisting(
        AnalyzerInspectorModel::dockerDesktopCandidates(dataHome(), dataDirs()), [](const std::string& path) {
            std::error_code ignored;
            return std::filesystem::exists(path, ignored);
        });
}

void launch(const std::string& found) {
    // The installation folder has no entry of its own: the desktop's copy of the entry starts it.
    std::unique_ptr<GDesktopAppInfo, ObjectUnref> app{
        found.ends_with(".desktop") ? g_desktop_app_info_new_from_filename(found.c_str())
                                    : g_desktop_app_info_new(entryName)};
    if (!app) {
        qCWarning(dockerDesktopLog, "no usable desktop entry for Docker Desktop at %s", found.c_str());
        return;
    }
    GError* error = nullptr;
    if (!g_app_info_launch(G_APP_INFO(app.get()), nullptr, nullptr, &error)) {
        qCWarning(dockerDesktopLog, "Docker Desktop did not start: %s",
                  error != nullptr ? error->message : "");
        g_clear_error(&error);
    }
}

} // namespace sorvane::DockerDesktop
