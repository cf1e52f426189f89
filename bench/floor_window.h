#pragma once

#include <QWidget>

class QLabel;

// The floor the program is measured against: a Qt Widgets window of the
// program's size and frame that shows one label and nothing else.
class FloorWindow final : public QWidget {
    Q_OBJECT

public:
    FloorWindow();

    QLabel *label() const { return text; }

private:
    QLabel *text;
};
