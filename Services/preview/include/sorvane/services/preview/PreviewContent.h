#pragma once
// What the preview window shows of one file, read where waiting on the disk harms no one (a worker).

#include <QImage>
#include <QString>
#include <string>

namespace sorvane {

struct PreviewContent {
    enum class Kind { image, text, description };

    Kind kind = Kind::description;
    QImage image; // for `image`
    QString text; // the file's text for `text`, its kind ("PNG image", "pipe") for `description`
};

// Reads the file at `path` (the raw bytes of its name) for the preview: an image, a text file's first
// mebibyte, else the description of its type. A FIFO, socket, device or folder is never opened (opening
// a FIFO waits for a writer, a device may act on being opened): its kind is described. A regular file is
// opened without blocking and checked again after opening, before anything is read. May block on a
// slow disk: never call it on the GUI thread.
[[nodiscard]] PreviewContent loadPreview(const std::string& path);

} // namespace sorvane
