#pragma once
// A row that scrolls sideways when it does not fit, with no scroll bars and no background of its
// own, and a row layout in it to fill.

#include <QHBoxLayout>
#include <QScrollArea>

namespace sorvane {

struct ScrollStrip {
    QScrollArea* area;
    QHBoxLayout* row;
};

[[nodiscard]] inline ScrollStrip makeScrollStrip(int spacing) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    area->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turned it on
    return {area, row};
}

} // namespace sorvane
