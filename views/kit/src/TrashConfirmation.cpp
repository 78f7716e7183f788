#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <sorvane/views/kit/TrashConfirmation.h>

namespace sorvane {

QMessageBox* confirmMoveToTrash(QWidget* parent, const QString& question, const QString& details,
                                std::function<void()> onMove) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("moveConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(question);
    box->setTextFormat(Qt::PlainText);
    box->setText(question);
    box->setInformativeText(details);
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
    }
    auto* move = box->addButton(QStringLiteral("Move to Trash"), QMessageBox::DestructiveRole);
    move->setObjectName(QStringLiteral("confirmMove"));
    move->setAccessibleName(QStringLiteral("Move to Trash"));
    auto* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("confirmCancel"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [move, onMove = std::move(onMove)](QAbstractButton* clicked) {
                         if (clicked == move) {
                             onMove();
                         }
                     });
    box->open();
    return box;
}

} // namespace sorvane
