#include <sorvane/views/cleanup/CleanupTones.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane::CleanupTones {

QColor color(CleanupTone tone) {
    switch (tone) {
    case CleanupTone::secondary:
        return WorkspaceStyle::muted();
    case CleanupTone::green:
        return WorkspaceStyle::green();
    case CleanupTone::orange:
        return WorkspaceStyle::orange();
    case CleanupTone::red:
        // The desktop's dark-mode red: the kit has no red, and only these screens need one.
        return QColor::fromRgbF(1.0F, 0.27F, 0.23F);
    }
    return WorkspaceStyle::muted();
}

} // namespace sorvane::CleanupTones
