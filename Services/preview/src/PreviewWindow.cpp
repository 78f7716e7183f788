#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QThreadPool>
#include <QVBoxLayout>
#include <sorvane/core/DisplayText.h>
#include <sorvane/core/Paths.h>
#include <sorvane/services/preview/PreviewContent.h>
#include <sorvane/services/preview/PreviewWindow.h>

namespace sorvane {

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
    description_->setTextFormat(Qt::PlainText);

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

void PreviewWindow::setOpenAction(std::function<void(const std::string& path)> open) {
    openAction_ = std::move(open);
    open_->setVisible(static_cast<bool>(openAction_));
}

QString PreviewWindow::shownDescription() const {
    return description_->text();
}

void PreviewWindow::present(const PreviewDataSource& source) {
    const auto item = source.numberOfPreviewItems() > 0 ? source.previewItem(0) : std::nullopt;
    ++request_;
    if (!item) {
        path_.clear();
        content_ = Content::none;
        hide();
        return;
    }
    path_ = *item;
    // The name as the lists show it: bytes that are not UTF-8 as "\xHH", invisible characters visible.
    setWindowTitle(
        QString::fromStdString(text::visibleName(paths::escapedPath(paths::lastComponent(path_)))));

    // The read waits on the disk (a slow or network drive, a huge file), so it runs on a worker; its
    // result is handed back through the application object, which waits for the pool's workers when
    // it ends, so it outlives every read.
    description_->clear();
    showPage(description_->parentWidget(), Content::loading);
    QThreadPool::globalInstance()->start(
        [window = QPointer<PreviewWindow>{this}, request = request_, path = path_] {
            PreviewContent content = loadPreview(path);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [window, request, content = std::move(content)] {
                    if (window) {
                        window->apply(request, content);
                    }
                },
                Qt::QueuedConnection);
        });
    show();
    raise();
    activateWindow();
}

void PreviewWindow::apply(std::uint64_t request, const PreviewContent& content) {
    if (request != request_) {
        return;
    }
    switch (content.kind) {
    case PreviewContent::Kind::image:
        image_->setPixmap(QPixmap::fromImage(content.image));
        showPage(image_, Content::image);
        break;
    case PreviewContent::Kind::text:
        text_->setPlainText(content.text);
        showPage(text_, Content::text);
        break;
    case PreviewContent::Kind::description:
        description_->setText(content.text);
        showPage(description_->parentWidget(), Content::description);
        break;
    }
    Q_EMIT contentShown();
}

void PreviewWindow::showPage(QWidget* page, Content content) {
    pages_->setCurrentWidget(page);
    content_ = content;
}

} // namespace sorvane
