#pragma once
// The one table of type sizes: every label's font comes from here, in the desktop's UI family, sized
// in device-independent pixels.

#include <QFont>

namespace sorvane {

enum class TextStyle {
    caption2,   // 11, small badges and footnotes
    caption,    // 12, captions and secondary lines
    body,       // 13, the default text
    headline,   // 13 semibold
    title3,     // 15
    title2,     // 17
    title,      // 22
    largeTitle, // 26 bold
};

struct TypeSize {
    int pixelSize;
    QFont::Weight weight;

    friend bool operator==(const TypeSize&, const TypeSize&) = default;
};

[[nodiscard]] TypeSize typeSize(TextStyle style);

// The desktop's UI font at `pixelSize` and `weight`. (Qt 6.4 cannot ask for tabular figures; the
// desktop fonts' digits are mostly of one width anyway.)
[[nodiscard]] QFont workspaceFont(int pixelSize, QFont::Weight weight = QFont::Normal);
[[nodiscard]] QFont workspaceFont(TextStyle style);

} // namespace sorvane
