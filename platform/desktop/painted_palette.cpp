#include "platform/desktop/painted_palette.h"

namespace platform {

QPalette paintedPalette()
{
    // Light grey buttons, the shades derived from them; not the style's
    // standard palette, which follows the desktop's scheme.
    QPalette palette(QColor(0xEF, 0xEF, 0xEF), Qt::white);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
    }
    // Every role counts as set, so a desktop scheme that changes while the
    // window is open reaches none of them.
    palette.setResolveMask(~QPalette::ResolveMask(0));
    return palette;
}

} // namespace platform
