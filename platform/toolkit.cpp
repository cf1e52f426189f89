/*
 * Carries the window handlers' requests to Qt widgets without keeping state, turning the core's
 * UTF-16 text into QString on the way in and back on the way out.
 */
#include "platform/toolkit.h"

#include "platform/controls/caption_label.h"
#include "platform/controls/covered_controls.h"
#include "platform/controls/image_box.h"
#include "platform/desktop/warning_box.h"
#include "platform/pictures/picture.h"

#include <QLabel>
#include <QLineEdit>

namespace platform {

namespace {

QString toQString(const core::Text &text)
{
    // Passing the length keeps a null character inside the text from ending it early.
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

} // namespace

core::Text text(const QLineEdit &box)
{
    return box.text().toStdU16String();
}

void setCaption(QLabel &label, const core::Text &caption, const std::vector<core::Quote> &quotes)
{
    // A plain QLabel fails the cast, and the quotes are then dropped.
    if (auto *captionLabel = qobject_cast<CaptionLabel *>(&label))
        captionLabel->setCaption(toQString(caption), quotes);
    else
        label.setText(toQString(caption));
}

void setPanelVisible(QWidget &panel, bool visible)
{
    panel.setVisible(visible);
    announceCoverChange(panel);
}

const Picture *picture(const ImageBox &image)
{
    return image.picture();
}

void setPicture(ImageBox &image, const Picture *picture)
{
    image.setPicture(picture);
}

std::uint32_t handle(const Picture *picture)
{
    // Handles count up from 1, which leaves 0 free.
    return picture ? picture->handle() : 0;
}

void showWarning(QWidget &window, const core::Text &warning, const std::vector<core::Quote> &quotes)
{
    showWarningBox(window, QString::fromUtf16(title), toQString(warning), quotes);
}

const QWidget *focusedControl(const QWidget &window)
{
    return window.focusWidget();
}

void giveFocus(QWidget &control)
{
    // Unlike a Tab reason, this one does not make a line edit select all its text.
    control.setFocus(Qt::OtherFocusReason);
}

} // namespace platform
