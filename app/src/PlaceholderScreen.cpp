#include <QVBoxLayout>
#include <sorvane/app/PlaceholderScreen.h>
#include <sorvane/views/kit/WorkspaceHeader.h>

namespace sorvane {

PlaceholderScreen::PlaceholderScreen(const QString& title, QWidget* parent)
    : QWidget(parent)
    , header_(new WorkspaceHeader(title, {})) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    column->addStretch();
}

void PlaceholderScreen::setTitle(const QString& title) {
    header_->setTitle(title);
}

QString PlaceholderScreen::title() const {
    return header_->title();
}

} // namespace sorvane
