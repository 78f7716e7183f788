#pragma once
// The Smart Scan screen: start and follow the store's Smart Scan, read its result as a summary and two
// groups of category cards, change the selection and move it to the Trash after a confirmation.
// It draws the store's state and keeps only what is its own: which cards are open and which list every
// item. Every job runs in the store.

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <set>
#include <sorvane/services/SmartScanResult.h>
#include <string>

class QVBoxLayout;

namespace sorvane {

class ScanStore;
class SmartScanCategoryCard;
class MoveToTrashBar;
class SmartScanSummaryCard;
class WorkspaceButton;
class WorkspaceHeader;

class SmartScanView final : public QWidget {
    Q_OBJECT

public:
    // Shows an item in the file manager, given its path in the escaped form scans report.
    using RevealAction = std::function<void(const std::string& reportedPath)>;

    explicit SmartScanView(ScanStore& store, QWidget* parent = nullptr);
    SmartScanView(ScanStore& store, RevealAction reveal, QWidget* parent = nullptr);

    [[nodiscard]] const std::set<std::string>& expandedCategories() const noexcept {
        return expandedCategories_;
    }
    [[nodiscard]] const std::set<std::string>& allItemsCategories() const noexcept {
        return allItemsCategories_;
    }
    [[nodiscard]] bool showingTrashConfirmation() const noexcept { return confirmation_ != nullptr; }

private:
    // The header and the content of the current state, built anew.
    void rebuild();
    // The figures, checkboxes and bar after a change of the selection, volumes or report.
    void refreshSelection();
    void updateHeader();
    [[nodiscard]] QWidget* makeProgress();
    [[nodiscard]] QWidget* makeResult(const SmartScanResult& result);
    [[nodiscard]] QWidget* makeStart();
    [[nodiscard]] QWidget* makeSection(const QString& title, const QString& detail, bool safe,
                                       const SmartScanResult& result);
    [[nodiscard]] SmartScanCategoryCard* makeCard(const SmartScanCategory& category);
    // Replaces one card after its expansion or list length changed, leaving the scroll position alone.
    void replaceCard(const std::string& key);
    void toggle(std::set<std::string>& keys, const QString& key);
    void confirmMove();
    // Takes a widget out of the screen at once; it is deleted later, since the click being handled
    // may have come from inside it.
    void retire(QWidget* widget);

    ScanStore& store_;
    RevealAction reveal_;
    std::set<std::string> expandedCategories_{"userCaches"};
    std::set<std::string> allItemsCategories_;

    WorkspaceHeader* header_;
    WorkspaceButton* startButton_;
    WorkspaceButton* cancelButton_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    MoveToTrashBar* bar_;
    SmartScanSummaryCard* summary_ = nullptr;
    std::map<std::string, SmartScanCategoryCard*> cards_;
    QPointer<QMessageBox> confirmation_;
    // Never shown: holds retired widgets until their deletion, out of the screen's tree.
    QWidget retired_;
};

} // namespace sorvane
