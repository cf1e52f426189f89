#pragma once

#include <QPushButton>

namespace platform {

// A push button whose release is painted in the pass after its click, not at
// once before the click's handlers run, as the toolkit paints it: a button
// that its click hides (もういちど under the result panel) never has its
// released face drawn and sent to the display for nothing, which the return
// to the input screen would wait behind.
class PushButton final : public QPushButton {
    Q_OBJECT

public:
    explicit PushButton(QWidget *parent);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    template <class Release>
    void releaseUnpainted(Release release);
};

} // namespace platform
