#pragma once

#include <QWidget>

#include <cstddef>
#include <optional>

class QLabel;

// The floor the program is measured against: a Qt Widgets window of the
// program's size and frame that shows one label and nothing else, or for the
// idle CPU one focused line edit, whose caret blinks as the program's does.
class FloorWindow final : public QWidget {
    Q_OBJECT

public:
    enum class Content { Label, LineEdit };

    explicit FloorWindow(Content content = Content::Label);

    // From then on, a click anywhere on the window puts the next of the
    // verdicts of choices that long on the label, or takes it off again: the
    // screen change the floor has.
    void judgeOnClick(std::size_t length);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *text = nullptr;
    std::optional<std::size_t> verdictLength;
    std::size_t next = 0;
};
