#pragma once
// The Old & Large screen: the large files of the store's scan that nobody modified for a chosen number
// of days, gathered by application or project, with a summary of what may be reviewed and what stays.
// A group's files are queued in the store for the review sheet, which the screen asks for with
// `reviewRequested`. It keeps only its own choices (age, grouping, expanded cards); every job runs in
// the store.

#include <QWidget>
#include <map>
#include <set>
#include <sorvane/views/old-large-and-duplicates/OldFileGroup.h>
#include <sorvane/views/old-large-and-duplicates/OldFileGrouping.h>
#include <string>
#include <vector>

class QButtonGroup;
class QVBoxLayout;

namespace sorvane {

class OldFileGroupCard;
class ScanStore;
class WorkspaceHeader;

class OldLargeView final : public QWidget {
    Q_OBJECT

public:
    explicit OldLargeView(ScanStore& store, QWidget* parent = nullptr);

    [[nodiscard]] int minimumAgeDays() const noexcept { return minimumAgeDays_; }
    [[nodiscard]] OldFileGrouping grouping() const noexcept { return grouping_; }
    [[nodiscard]] const std::set<std::string>& expandedGroups() const noexcept { return expandedGroups_; }
    [[nodiscard]] bool showingCleanup() const noexcept { return showingCleanup_; }

    // Queues every file of `group`, with its risks, for the review sheet, and asks for the sheet.
    void review(const OldFileGroup& group);
    // The review sheet was dismissed.
    void reviewDismissed();

Q_SIGNALS:
    // The review sheet should be presented over the store's whole deletion queue.
    void reviewRequested();

private:
    void addPickers();
    // The subtitle and the content of the current state, built anew.
    void rebuild();
    [[nodiscard]] QWidget* makeNoScan();
    [[nodiscard]] QWidget* makeResult();
    [[nodiscard]] QWidget* makeSummary(std::size_t fileCount, std::size_t groupCount,
                                       std::uint64_t totalBytes, std::uint64_t keptBytes,
                                       std::uint64_t reviewBytes);
    [[nodiscard]] QWidget* makeColumnHeader();
    [[nodiscard]] QWidget* makeFooter(std::size_t oldCount);
    [[nodiscard]] OldFileGroupCard* makeCard(const OldFileGroup& group);
    // Adds the next cards to the list; the rest wait until the list is scrolled near its end.
    void buildMoreCards();
    void toggleExpansion(const QString& path);
    // Takes a widget out of the screen at once; it is deleted later, since the click being handled
    // may have come from inside it.
    void retire(QWidget* widget);

    ScanStore& store_;
    int minimumAgeDays_;
    OldFileGrouping grouping_ = OldFileGrouping::byProject;
    std::set<std::string> expandedGroups_;
    bool showingCleanup_ = false;

    WorkspaceHeader* header_;
    QButtonGroup* agePicker_;
    QButtonGroup* groupingPicker_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    QVBoxLayout* cardList_ = nullptr;
    // The groups of the shown content, of which the first `builtCards_` have their cards.
    std::vector<OldFileGroup> groups_;
    std::size_t builtCards_ = 0;
    std::map<std::string, OldFileGroupCard*> cards_;
    // Never shown: holds retired widgets until their deletion, out of the screen's tree.
    QWidget retired_;
};

} // namespace sorvane
