#include "accessibility/accessible_factory.h"

#include "controls/caption_label.h"
#include "controls/caption_label_accessible.h"
#include "controls/image_box.h"
#include "controls/image_box_accessible.h"
#include "controls/text_box_accessible.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

constexpr char announcedProperty[] = "platformAnnouncedWhenShown";

// The text of a warning box, static text that labels the box's button.
class WarningTextAccessible final : public QAccessibleWidget {
public:
    explicit WarningTextAccessible(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<QLabel *>(widget())->text() : QAccessibleWidget::text(t);
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto result = QAccessibleWidget::relations(match);
        auto *ok = static_cast<QMessageBox *>(widget()->parentWidget())->button(QMessageBox::Ok);
        if (ok && (match & QAccessible::Labelled))
            result.append({QAccessible::queryAccessibleInterface(ok), QAccessible::Labelled});
        return result;
    }
};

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

void keepGtkBridgeOut()
{
    qputenv("NO_AT_BRIDGE", "1");
}

void announceWhenShown(CaptionLabel &label)
{
    label.setProperty(announcedProperty, true);
}

bool isAnnouncedWhenShown(const CaptionLabel &label)
{
    return label.property(announcedProperty).toBool();
}

} // namespace platform
