#pragma once
// The one shared preview window: an image through QImageReader, a text file as text, anything else its
// type's description and an "Open" button. The application installs it as the previewer's presenter.

#include <QWidget>
#include <functional>
#include <sorvane/services/PreviewPresenter.h>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace sorvane {

class PreviewWindow final : public QWidget, public PreviewPresenter {
    Q_OBJECT

public:
    enum class Content { none, image, text, description };

    explicit PreviewWindow(QWidget* parent = nullptr);

    // Shows the data source's first item (the previewer serves exactly one) and comes to the front.
    void present(const PreviewDataSource& source) override;

    // What "Open" does with the shown file. The application installs its safe open (which never runs
    // a program); until then the button is hidden.
    void setOpenAction(std::function<void(const QString& path)> open);

    [[nodiscard]] Content content() const noexcept { return content_; }
    [[nodiscard]] QString shownPath() const { return path_; }

private:
    void showImage(const QImage& image);
    void showText(const QString& text);
    void showDescription(const QString& description);

    QStackedWidget* pages_;
    QLabel* image_;
    QPlainTextEdit* text_;
    QLabel* description_;
    QPushButton* open_;
    std::function<void(const QString& path)> openAction_;
    QString path_;
    Content content_ = Content::none;
};

} // namespace sorvane
