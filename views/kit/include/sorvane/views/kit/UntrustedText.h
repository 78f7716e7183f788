#pragma once
// How text from the disk is put into places that would otherwise read markup or mnemonics.

#include <QString>

namespace sorvane::UntrustedText {

// For QAction and button texts: every "&" doubled, so none becomes a mnemonic.
[[nodiscard]] QString actionText(const QString& text);
// For tooltips, which Qt reads as rich text when the text looks like markup: the text escaped, with
// its line breaks kept, so it always shows literally.
[[nodiscard]] QString toolTip(const QString& text);

} // namespace sorvane::UntrustedText
