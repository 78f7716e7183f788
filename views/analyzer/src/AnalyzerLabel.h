#pragma once
// The Analyzer's text pieces: plain-text labels (from the kit), link-style buttons and scroll areas over
// the panel behind them.

#include <QPushButton>
#include <QScrollArea>
#include <sorvane/views/kit/PlainTextLabel.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {

// `text` may come from the disk: it is shown as it is, with no mnemonic.
inline void setAnalyzerLinkText(QPushButton& link, const QString& text) {
    link.setText(UntrustedText::actionText(text));
    link.setAccessibleName(text);
}

// A link-style button: accent text without chrome.
[[nodiscard]] inline QPushButton* analyzerLink(const QString& text, const QFont& font,
                                               const char* objectName) {
    auto* link = new QPushButton;
    setAnalyzerLinkText(*link, text);
    link->setObjectName(QLatin1String(objectName));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(font);
    link->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; text-align: left; padding: 0; }")
            .arg(WorkspaceStyle::blue().name()));
    return link;
}

// Puts `content` into `scroll` over the panel behind it (a scroll area fills its content by default).
inline void setTransparentWidget(QScrollArea& scroll, QWidget* content) {
    scroll.setWidget(content);
    content->setAutoFillBackground(false);
    scroll.viewport()->setAutoFillBackground(false);
}

} // namespace sorvane
