#pragma once
// The platform's status colours the sidebar uses beside the workspace's own (WorkspaceStyle).

#include <QColor>

namespace sorvane::SystemColors {

inline const QColor orange{255, 149, 0}; // warnings
inline const QColor red{255, 59, 48};    // failures
inline const QColor green{52, 199, 89};  // exFAT volumes

} // namespace sorvane::SystemColors
