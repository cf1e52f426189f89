#pragma once

#include <QAccessibleWidget>

namespace platform {

class PicturePanel;

// A picture panel as assistive technology sees it: a plain container, which
// it finds showing only where a sighted user could see some of it.
class PicturePanelAccessible final : public QAccessibleWidget {
public:
    explicit PicturePanelAccessible(PicturePanel *panel);

    QAccessible::State state() const override;
};

} // namespace platform
