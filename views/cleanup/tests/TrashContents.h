#pragma once
// What the cleanup screens' tests check in the temporary home's Trash: which original paths it holds,
// read back from the .trashinfo files the Trash writes for every item.

#include <QUrl>
#include <TrashHome.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace sorvane::testsupport {

// The original path of every item in the Trash, from its "Path=" line.
inline std::set<std::string> trashedOriginals() {
    std::set<std::string> originals;
    const auto info = TrashHome::instance().trashFiles().parent_path() / "info";
    std::error_code ignored;
    for (std::filesystem::directory_iterator it{info, ignored}, end; !ignored && it != end;
         it.increment(ignored)) {
        std::ifstream in{it->path()};
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("Path=")) {
                const QByteArray encoded = QByteArray::fromStdString(line.substr(5));
                originals.insert(QByteArray::fromPercentEncoding(encoded).toStdString());
            }
        }
    }
    return originals;
}

} // namespace sorvane::testsupport
