#include "platform/accessibility/accessible_factory.h"

#include "platform/accessibility/warning_text_accessible.h"
#include "platform/controls/caption_label.h"
#include "platform/controls/caption_label_accessible.h"
#include "platform/controls/image_box.h"
#include "platform/controls/image_box_accessible.h"
#include "platform/controls/picture_panel.h"
#include "platform/controls/picture_panel_accessible.h"
#include "platform/controls/push_button_accessible.h"
#include "platform/controls/text_box_accessible.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

QAccessibleInterface *accessibleInterface(const QString &, QObject *object)
{
    // A plain widget made a window is otherwise offered as a filler, which
    // screen readers do not present as a window.
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->isWindow() && widget->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (auto *box = qobject_cast<ImageBox *>(object))
        return new ImageBoxAccessible(box);
    if (auto *label = qobject_cast<CaptionLabel *>(object))
        return new CaptionLabelAccessible(label);
    if (auto *box = qobject_cast<QLineEdit *>(object))
        return new TextBoxAccessible(box);
    if (auto *panel = qobject_cast<PicturePanel *>(object))
        return new PicturePanelAccessible(panel);
    // The window's buttons; a message box's stay the toolkit's.
    auto *button = qobject_cast<QPushButton *>(object);
    if (button && qobject_cast<PicturePanel *>(button->parentWidget()))
        return new PushButtonAccessible(button);
    // The toolkit's name for a message box's main text.
    auto *label = qobject_cast<QLabel *>(object);
    if (label && label->objectName() == QLatin1String("qt_msgbox_label") && qobject_cast<QMessageBox *>(label->parentWidget()))
        return new WarningTextAccessible(label);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    QAccessible::installFactory(accessibleInterface);
}

} // namespace platform
