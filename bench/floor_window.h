#pragma once

#include <QWidget>

class QLabel;

// The floor the program is measured against: a Qt Widgets window of the
// program's size and frame that shows one label and nothing else, or for the
// idle CPU one focused line edit, whose caret blinks as the program's does.
class FloorWindow final : public QWidget {
    Q_OBJECT

public:
    enum class Content { Label, LineEdit };

    explicit FloorWindow(Content content = Content::Label);

    // Null in a window of a line edit.
    QLabel *label() const { return text; }

private:
    QLabel *text = nullptr;
};
