#pragma once
// Empties a layout whose rows are rebuilt, safely even from a click on one of those rows.

class QLayout;

namespace sorvane {

// Takes every item out of `layout`. Each widget leaves the widget tree at once (hidden, no parent, so
// no search finds it) and is deleted later: the widget may be the one whose click or signal is
// running now, or the button of a modal panel still open.
void removeLayoutItems(QLayout& layout);

} // namespace sorvane
