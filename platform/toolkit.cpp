#include "toolkit.h"

#include "desktop_look.h"
#include "image_box.h"
#include "picture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace platform {

namespace {

QString toQString(const nupo::Text &text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

} // namespace

nupo::Text text(const QLineEdit &box)
{
    return box.text().toStdU16String();
}

void setCaption(QLabel &label, const nupo::Text &caption)
{
    label.setText(toQString(caption));
}

void setPanelVisible(QWidget &panel, bool visible)
{
    panel.setVisible(visible);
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
    return picture ? picture->handle() : 0;
}

void showWarning(QWidget &window, const nupo::Text &warning)
{
    // The warning goes in the main text, shown as plain text, so that typed
    // markup is shown as typed and never loads or draws anything.
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(title), toQString(warning), QMessageBox::Ok, &window);
    box.setTextFormat(Qt::PlainText);
    yieldFixedSizeWhenMaximised(box);
    box.exec();
}

} // namespace platform
