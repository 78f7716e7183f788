#pragma once
// The Analyzer's right-hand panel: what the selected item is, its share of the scan, advice by kind,
// its files, and the actions that fit it (show in the file manager, preview, open Docker Desktop,
// browse the folders). It reads its inputs only; it changes nothing in the store.

#include <QWidget>
#include <cstdint>
#include <optional>
#include <sorvane/views/analyzer/AnalyzerItem.h>
#include <string>

class QLabel;
class QVBoxLayout;

namespace sorvane {

class AnalyzerInspector final : public QWidget {
    Q_OBJECT

public:
    explicit AnalyzerInspector(QWidget* parent = nullptr);

    // Shows `item` (none: the hint to select one) against `total`; `rootPath` is revealed for an item
    // without files. The panel is made again only for another item or root; a new total only changes
    // the share. Docker Desktop is looked for once per making, for a Docker item only.
    void setContent(std::optional<AnalyzerItem> item, std::uint64_t total, std::string rootPath);

Q_SIGNALS:
    void browseFoldersRequested();

private:
    void showHint();
    void showItem(const AnalyzerItem& item);
    [[nodiscard]] QWidget* guidance(const AnalyzerItem& item) const;
    [[nodiscard]] QWidget* fileList(const AnalyzerItem& item) const;
    [[nodiscard]] QWidget* buttons(const AnalyzerItem& item);
    void showShare();

    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QLabel* share_ = nullptr;
    std::optional<AnalyzerItem> item_;
    std::uint64_t total_ = 0;
    std::string rootPath_;
};

} // namespace sorvane
