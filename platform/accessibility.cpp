/*
 * Connects the controls to Qt's accessibility: a factory picks an interface by the object's class,
 * a dynamic property marks the labels to announce, and an event filter on the application
 * completes message boxes as they open.
 */
#include "accessibility.h"

#include "caption_label.h"
#include "caption_label_accessible.h"
#include "image_box.h"
#include "image_box_accessible.h"
#include "text_box_accessible.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

constexpr char announcedProperty[] = "platformAnnouncedWhenShown";

QAccessibleInterface *accessibleInterface(const QString &, QObject *object)
{
    // A plain widget made a window is otherwise offered as a filler, which
    // screen readers do not present as a window.
    auto *widget = qobject_cast<QWidget *>(object);
    // Comparing the superclass limits this to classes derived directly from QWidget; a dialog made
    // a window goes on to the tests below.
    if (widget && widget->isWindow() && widget->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (auto *box = qobject_cast<ImageBox *>(object))
        return new ImageBoxAccessible(box);
    if (auto *label = qobject_cast<CaptionLabel *>(object))
        return new CaptionLabelAccessible(label);
    if (auto *box = qobject_cast<QLineEdit *>(object))
        return new TextBoxAccessible(box);
    // Null hands the object on to the factories installed earlier.
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    QAccessible::installFactory(accessibleInterface);
}

void keepGtkBridgeOut()
{
    qputenv("NO_AT_BRIDGE", "1");
}

void announceWhenShown(CaptionLabel &label)
{
    // Kept as a dynamic property, so the label's class needs no member for it; where it was never
    // set, it reads as false.
    label.setProperty(announcedProperty, true);
}

bool isAnnouncedWhenShown(const CaptionLabel &label)
{
    return label.property(announcedProperty).toBool();
}

WarningReadWithButton::WarningReadWithButton()
{
    // The application object must exist by now. A filter on it sees events meant for other
    // objects, so no message box has to be registered.
    qApp->installEventFilter(this);
}

bool WarningReadWithButton::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QMessageBox *>(watched);
    // The filter runs before the box handles the event, so the description is in place when the
    // box is up.
    if (box && event->type() == QEvent::Show)
        box->button(QMessageBox::Ok)->setAccessibleDescription(box->text());
    return false;
}

} // namespace platform
