#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <sorvane/services/preview/PreviewWindow.h>

namespace sorvane {
namespace {

// Enough to read; a log of gigabytes must not be loaded whole to show its first screens.
constexpr qint64 maximumTextBytes = qint64{1} << 20;
constexpr QSize largestImage{1600, 1200};

// Null when the file is not an image Qt can read; a large one is scaled down as it is read.
QImage readImage(const QString& path) {
    QImageReader reader{path};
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

} // namespace

PreviewWindow::PreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool)
    , pages_(new QStackedWidget)
    , image_(new QLabel)
    , text_(new QPlainTextEdit)
    , description_(new QLabel)
    , open_(new QPushButton(tr("Open"))) {
    image_->setAlignment(Qt::AlignCenter);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    description_->setAlignment(Qt::AlignCenter);
    description_->setWordWrap(true);

    auto* other = new QWidget;
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->addStretch();
    otherLayout->addWidget(description_);
    otherLayout->addWidget(open_, 0, Qt::AlignHCenter);
    otherLayout->addStretch();

    pages_->addWidget(image_);
    pages_->addWidget(text_);
    pages_->addWidget(other);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
    resize(720, 540);

    open_->setObjectName(QStringLiteral("previewOpen"));
    open_->setVisible(false);
    connect(open_, &QPushButton::clicked, this, [this] {
        if (openAction_) {
            openAction_(path_);
        }
    });
}

void PreviewWindow::setOpenAction(std::function<void(const QString& path)> open) {
    openAction_ = std::move(open);
    open_->setVisible(static_cast<bool>(openAction_));
}

void PreviewWindow::present(const PreviewDataSource& source) {
    const auto item = source.numberOfPreviewItems() > 0 ? source.previewItem(0) : std::nullopt;
    if (!item) {
        path_.clear();
        content_ = Content::none;
        hide();
        return;
    }
    path_ = QString::fromStdString(*item);
    setWindowTitle(QFileInfo(path_).fileName());

    if (const QImage image = readImage(path_); !image.isNull()) {
        showImage(image);
    } else if (const QMimeType type = QMimeDatabase{}.mimeTypeForFile(path_); type.inherits("text/plain")) {
        QFile file{path_};
        showText(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.read(maximumTextBytes)) : QString{});
    } else {
        showDescription(type.comment());
    }
    show();
    raise();
    activateWindow();
}

void PreviewWindow::showImage(const QImage& image) {
    image_->setPixmap(QPixmap::fromImage(image));
    pages_->setCurrentWidget(image_);
    content_ = Content::image;
}

void PreviewWindow::showText(const QString& text) {
    text_->setPlainText(text);
    pages_->setCurrentWidget(text_);
    content_ = Content::text;
}

void PreviewWindow::showDescription(const QString& description) {
    description_->setText(description);
    pages_->setCurrentWidget(description_->parentWidget());
    content_ = Content::description;
}

} // namespace sorvane
