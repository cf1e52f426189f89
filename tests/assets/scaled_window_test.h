#pragma once

#include "platform/random/clock_seeded_generator.h"

#include <QObject>

// The window's pictures at the desktop scale the test runs at
// (QT_SCALE_FACTOR), against their sources drawn at that scale, and the live
// controls' lines beside them.
class ScaledWindowTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void backgroundIsItsSourceAtTheScale_data();
    void backgroundIsItsSourceAtTheScale();
    void mascotIsItsDrawingAtTheScale();
    void windowIconIsTheToolkitsIconOfEveryFrame1_data();
    void windowIconIsTheToolkitsIconOfEveryFrame1();
    void choiceBoxLineIsEvenOnEverySide();
    void choiceTextKeepsItsSizeClearOfTheBorders();
    void caretBlinksWholeOnThePlacedLine();

private:
    qreal scale = 1;
    platform::ClockSeededGenerator generator;
};
