#pragma once
// The one-line editor of the store's scan filter: search box, extension, minimum size in megabytes,
// and a "Filters" menu with the date, hidden and package choices and an owner id. Every keystroke and
// choice writes the store's filter at once. While the filter is in force it shows the match count
// and "Clear".
//
// The two number fields keep what was typed even when the store resets the filter; the other
// controls always show the filter's own values.

#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QToolButton;
class QActionGroup;

namespace sorvane {

class ScanStore;

class SearchFilterBar final : public QWidget {
    Q_OBJECT

public:
    // Non-owning: the application owns the store.
    explicit SearchFilterBar(ScanStore& store, QWidget* parent = nullptr);

    // The host's count of matches and whether the filter is in force.
    void setMatches(std::int64_t matchCount, bool isFiltered);
    // Whether the host is still applying the filter (on a worker); a busy bar shows meanwhile.
    void setBusy(bool busy);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFilter();
    void clear();
    template <class Choice> QActionGroup* addPicker(QMenu& menu, const QString& title, const char* name);

    ScanStore& store_;
    QLineEdit* query_;
    QLineEdit* extension_;
    QLineEdit* minimumSize_;
    QLineEdit* owner_;
    QToolButton* filters_;
    QActionGroup* modified_;
    QActionGroup* hidden_;
    QActionGroup* packages_;
    QProgressBar* busy_;
    QLabel* matches_;
    QToolButton* clear_;
};

} // namespace sorvane
