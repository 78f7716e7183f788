#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>
#include <sorvane/core/Paths.h>
#include <sorvane/core/StoredFile.h>
#include <sorvane/services/preview/PreviewContent.h>

#include <sys/stat.h>

#include <cstdint>

namespace sorvane {
namespace {

// Enough to read; a log of gigabytes must not be loaded whole to show its first screens.
constexpr std::size_t maximumTextBytes = std::size_t{1} << 20;
// A larger picture is described rather than read into memory whole.
constexpr std::uint64_t maximumImageBytes = std::uint64_t{256} << 20;
constexpr QSize largestImage{1600, 1200};

PreviewContent described(const QMimeType& type) {
    return {PreviewContent::Kind::description, {}, type.comment()};
}

// The file's name as the MIME database matches it.
QString fileName(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(std::string{paths::lastComponent(path)}));
}

// The type a file that is not read has by its name alone.
PreviewContent describedByName(const std::string& path) {
    return described(QMimeDatabase{}.mimeTypeForFile(fileName(path), QMimeDatabase::MatchExtension));
}

// The kind of what is not a regular file, from its mode alone.
PreviewContent describedKind(mode_t mode) {
    const char* type = S_ISDIR(mode)    ? "inode/directory"
                       : S_ISFIFO(mode) ? "inode/fifo"
                       : S_ISSOCK(mode) ? "inode/socket"
                       : S_ISCHR(mode)  ? "inode/chardevice"
                       : S_ISBLK(mode)  ? "inode/blockdevice"
                                        : "application/octet-stream";
    return described(QMimeDatabase{}.mimeTypeForName(QLatin1String(type)));
}

// Up to `wanted` more bytes appended to `bytes`; fewer only at the end of the file.
void readMore(StoredFile& file, QByteArray& bytes, std::size_t wanted) {
    const auto start = static_cast<std::size_t>(bytes.size());
    bytes.resize(static_cast<qsizetype>(start + wanted));
    std::size_t filled = start;
    while (filled < start + wanted) {
        const std::size_t count = file.read(bytes.data() + filled, start + wanted - filled);
        if (count == 0) {
            break;
        }
        filled += count;
    }
    bytes.resize(static_cast<qsizetype>(filled));
}

// Null when the bytes are no image Qt can read; a large one is scaled down as it is read.
QImage readImage(QByteArray bytes) {
    QBuffer buffer{&bytes};
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader{&buffer};
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        return {};
    }
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > largestImage.width() || size.height() > largestImage.height())) {
        reader.setScaledSize(size.scaled(largestImage, Qt::KeepAspectRatio));
    }
    return reader.read();
}

bool looksLikeImage(QByteArray head) {
    QBuffer buffer{&head};
    buffer.open(QIODevice::ReadOnly);
    return !QImageReader::imageFormat(&buffer).isEmpty();
}

PreviewContent readRegularFile(const std::string& path, StoredFile& file) {
    QByteArray bytes;
    readMore(file, bytes, maximumTextBytes);
    if (file.size() <= maximumImageBytes && looksLikeImage(bytes)) {
        // The rest of the picture, as large as the file was when opened (never the whole bound at once).
        const auto read = static_cast<std::uint64_t>(bytes.size());
        if (read == maximumTextBytes && file.size() > read) {
            readMore(file, bytes, static_cast<std::size_t>(file.size() - read));
        }
        if (QImage image = readImage(bytes); !image.isNull()) {
            return {PreviewContent::Kind::image, std::move(image), {}};
        }
        bytes.truncate(static_cast<qsizetype>(maximumTextBytes));
    }
    const QMimeType type = QMimeDatabase{}.mimeTypeForFileNameAndData(fileName(path), bytes);
    if (type.inherits(QStringLiteral("text/plain"))) {
        return {PreviewContent::Kind::text, {}, QString::fromUtf8(bytes)};
    }
    return described(type);
}

} // namespace

PreviewContent loadPreview(const std::string& path) {
    // The kind is asked before anything is opened, so a FIFO or a device is never opened at all.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return describedByName(path);
    }
    if (!S_ISREG(status.st_mode)) {
        return describedKind(status.st_mode);
    }
    try {
        // Opened without blocking and checked as a regular file once open: something else may have taken
        // the path since it was looked at.
        std::optional<StoredFile> file = StoredFile::open(path, StoredFile::anySize);
        if (!file) {
            return describedByName(path);
        }
        return readRegularFile(path, *file);
    } catch (const StoredFileError& error) {
        if (error.reason() == StoredFileError::Reason::notRegularFile && ::stat(path.c_str(), &status) == 0) {
            return describedKind(status.st_mode);
        }
        return describedByName(path);
    }
}

} // namespace sorvane
