#pragma once
// The colours of the cleanup screens' semantic tones, on the dark workspace.

#include <QColor>
#include <sorvane/views/cleanup/CleanupModel.h>

namespace sorvane::CleanupTones {

[[nodiscard]] QColor color(CleanupTone tone);

} // namespace sorvane::CleanupTones
