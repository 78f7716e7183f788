/*
 * Lays out the strip at the top of a workspace: title, subtitle and a free row for actions, from
 * left to right, with a thin line painted along the bottom. The labels keep the texts themselves,
 * so title() and subtitle() read back what the setters stored. Construction builds the row first
 * and then runs both texts through the setters, so the rule for an empty subtitle lives in
 * setSubtitle alone.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceHeader.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {

WorkspaceHeader::WorkspaceHeader(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
    , title_(new QLabel)
    , subtitle_(new ElidedLabel)
    , actions_(new QHBoxLayout) {
    setObjectName(QStringLiteral("workspaceHeader"));
    setFixedHeight(WorkspaceStyle::headerHeight);
    title_->setObjectName(QStringLiteral("workspaceHeaderTitle"));
    // Without this QLabel guesses the format, and a title that holds tags would be rendered as
    // rich text.
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(workspaceFont(14, QFont::Bold));
    subtitle_->setObjectName(QStringLiteral("workspaceHeaderSubtitle"));
    subtitle_->setFont(workspaceFont(12));
    subtitle_->setTextColor(WorkspaceStyle::muted());
    actions_->setContentsMargins(0, 0, 0, 0);
    actions_->setSpacing(8);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(WorkspaceStyle::headerHorizontalPadding, 0,
                            WorkspaceStyle::headerHorizontalPadding, 0);
    // The gaps belong to the elements, so that a hidden subtitle takes its gap with it.
    row->setSpacing(0);
    subtitle_->setContentsMargins(WorkspaceStyle::headerSpacing, 0, 0, 0);
    row->addWidget(title_);
    row->addWidget(subtitle_);
    // The expanding spacer takes up spare width, which keeps the actions at the right end.
    row->addSpacerItem(new QSpacerItem(WorkspaceStyle::headerSpacing, 0, QSizePolicy::Expanding));
    row->addLayout(actions_);
    // The setters run after the labels have joined the row. setSubtitle may call setVisible(true),
    // and on a label that has no parent yet that would open it as a window of its own.
    setTitle(title);
    setSubtitle(subtitle);
}

void WorkspaceHeader::setTitle(const QString& title) {
    title_->setText(title);
}

void WorkspaceHeader::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    // An empty subtitle leaves no element and no gap.
    subtitle_->setVisible(!subtitle.isEmpty());
}

QString WorkspaceHeader::title() const {
    return title_->text();
}

QString WorkspaceHeader::subtitle() const {
    return subtitle_->text();
}

void WorkspaceHeader::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    // The last pixel row, for example y = 51 at a height of 52. The colour is translucent, so it
    // blends with the background already there.
    painter.fillRect(QRect{0, height() - 1, width(), 1}, WorkspaceStyle::border());
}

} // namespace sorvane
