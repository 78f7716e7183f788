#pragma once
// The one shared preview window: an image through QImageReader, a text file as text, anything else its
// type's description and an "Open" button. The application installs it as the previewer's presenter.
// The file is read on a worker: the window comes up at once and fills in when the read is done.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <sorvane/services/PreviewPresenter.h>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace sorvane {

struct PreviewContent;

class PreviewWindow final : public QWidget, public PreviewPresenter {
    Q_OBJECT

public:
    enum class Content { none, loading, image, text, description };

    explicit PreviewWindow(QWidget* parent = nullptr);

    // Shows the data source's first item (the previewer serves exactly one) and comes to the front.
    void present(const PreviewDataSource& source) override;

    // What "Open" does with the shown file (the raw bytes of its path). The application installs its
    // safe open (which never runs a program); until then the button is hidden.
    void setOpenAction(std::function<void(const std::string& path)> open);

    [[nodiscard]] Content content() const noexcept { return content_; }
    [[nodiscard]] const std::string& shownPath() const noexcept { return path_; }
    [[nodiscard]] QString shownDescription() const;

Q_SIGNALS:
    // The shown file's content has been read and is on screen.
    void contentShown();

private:
    void apply(std::uint64_t request, const PreviewContent& content);
    void showPage(QWidget* page, Content content);

    QStackedWidget* pages_;
    QLabel* image_;
    QPlainTextEdit* text_;
    QLabel* description_;
    QPushButton* open_;
    std::function<void(const std::string& path)> openAction_;
    std::string path_;
    std::uint64_t request_ = 0; // the newest read; an older one that ends late is dropped
    Content content_ = Content::none;
};

} // namespace sorvane
