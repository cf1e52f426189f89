#include "controls/caption_label.h"

#include <QPainter>
#include <QTextLayout>

namespace platform {

CaptionLabel::CaptionLabel(QWidget *parent, Qt::Alignment alignment)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(alignment | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
}

void CaptionLabel::setAnnouncedWhenShown(bool announced)
{
    this->announced = announced;
}

bool CaptionLabel::announcedWhenShown() const
{
    return announced;
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(text(), font());
    layout.setTextOption(option);

    // Lines below the label's height are never laid out: a caption may be
    // far longer than what fits.
    layout.beginLayout();
    qreal y = 0;
    while (y < height()) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();

    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    layout.draw(&painter, QPointF(0, 0));
}

} // namespace platform
