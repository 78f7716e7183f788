#pragma once
// How the Old & Large screen gathers old files into groups (its "Group by" picker).

namespace sorvane {

enum class OldFileGrouping {
    // By application, photo library, library folder or top-level project folder: few groups, each
    // one thing the user recognises and decides on as a whole.
    byProject,
    // One group per file: every file is judged on its own; files inside applications are still kept.
    byFile,
};

} // namespace sorvane
